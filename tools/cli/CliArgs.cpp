/*
 * Turns the words of a command line into a CliRequest, or into one error message. parseCliArgs
 * takes the first word as the command, reads the options that command accepts, gathers the other
 * words as dice, and only then checks the rules that span several options, since options may come
 * in any order. The helpers report failure by returning false with the message set, mostly through
 * fail. The request is built in a local copy and handed over on success, so a failed parse leaves
 * the caller's request as it was.
 */
#include "CliArgs.h"

#include "ToolArgs.h"
#include "rules/FarkleAI.h"
#include "rules/TurnSolver.h"
#include "rules/WinSolver.h"

namespace {

// The result is false every time, so a caller can write "return fail(...)" or "condition ||
// fail(...)". Messages often quote the user's own words, hence the pass through oneLine.
bool fail(const std::string& message, std::string* error) {
    *error = oneLine(message);
    return false;
}

bool parseFace(const std::string& text, int* face, std::string* error) {
    // Exactly one character is accepted, so "", "06" and "+3" are all refused; '4' - '0' then
    // gives 4.
    if (text.size() != 1 || text[0] < '1' || text[0] > '6')
        return fail("a face must be 1 to 6: '" + text + "'", error);
    *face = text[0] - '0';
    return true;
}

// Accepts an empty list and leaves it to the caller to insist on dice. After a failure, faces
// already read remain in the output.
bool parseFaces(const std::vector<std::string>& args, std::vector<int>* faces, std::string* error) {
    if (args.size() > 6) return fail("at most six dice, got " + std::to_string(args.size()), error);
    for (const std::string& a : args) {
        int face = 0;
        if (!parseFace(a, &face, error)) return false;
        faces->push_back(face);
    }
    return true;
}

// Reads words such as "2:5" as index 2, face 5, keeping the order given. Indexes count from 0,
// while faces count from 1.
bool parseIndexedDice(const std::vector<std::string>& args, std::vector<IndexedValue>* dice,
                      std::string* error) {
    if (args.empty()) return fail("decide needs the free dice as INDEX:FACE", error);
    if (args.size() > 6) return fail("at most six dice, got " + std::to_string(args.size()), error);
    bool seen[6] = {false, false, false, false, false, false};
    for (const std::string& a : args) {
        size_t colon = a.find(':');
        std::string indexText = colon == std::string::npos ? a : a.substr(0, colon);
        // Without a colon indexText is the whole word, but the first test already refuses it. "3",
        // "3:", ":4" and "12:4" all fail here.
        if (colon == std::string::npos || colon + 1 == a.size() || indexText.size() != 1 ||
            indexText[0] < '0' || indexText[0] > '9')
            return fail("a die must be INDEX:FACE: '" + a + "'", error);
        int index = indexText[0] - '0';
        // Digits 6 to 9 pass the syntax test and get this clearer message. The check must come
        // before seen[index], which has only six entries.
        if (index > 5) return fail("a die index must be 0 to 5: '" + a + "'", error);
        if (seen[index]) return fail("die " + indexText + " given twice", error);
        seen[index] = true;
        int face = 0;
        if (!parseFace(a.substr(colon + 1), &face, error)) return false;
        dice->emplace_back(index, face);
    }
    return true;
}

// "N1,N2,...": numbers from `low` to `high`, each also passing `check` (which sets `error`
// and answers false for one that does not), appended to `out`.
template <typename Check>
bool parseNumberList(const std::string& option, const std::string& text, long low, long high,
                     Check&& check, std::vector<int>* out, std::string* error) {
    size_t start = 0;
    while (true) {
        // For "200,350" the first comma is at 3, so the part is "200" and start becomes 4; the
        // second search finds none, the part is "350" and the loop ends. An empty part, as in
        // "1,,2" or after a trailing comma, is not skipped but handed to parseRangedNumber as an
        // empty string.
        const size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? comma : comma - start);
        long n = 0;
        if (!parseRangedNumber(option, part, low, high, &n, error)) return false;
        if (!check(n, part)) return false;
        out->push_back(static_cast<int>(n));
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// "S1,S2[,S3,S4]": one to four totals, multiples of 50.
bool parseScores(const std::string& option, const std::string& text, std::vector<int>* scores,
                 std::string* error) {
    const auto multipleOf50 = [error](long n, const std::string& part) {
        // Negative totals work too: -150 % 50 is 0 in C++.
        return n % 50 == 0 || fail("a score must be a multiple of 50: '" + part + "'", error);
    };
    if (!parseNumberList(option, text, -1000000, 1000000, multipleOf50, scores, error))
        return false;
    // No check for an empty list is needed, since parseNumberList appends at least one number
    // whenever it succeeds.
    if (scores->size() > 4)
        return fail("at most four seats, got " + std::to_string(scores->size()), error);
    return true;
}

// The position must be one a game reaches at the start of a turn.
bool checkChances(CliRequest* o, std::string* error) {
    const int seats = static_cast<int>(o->scores.size());
    if (seats == 0) return fail("chances needs the seats' totals: --scores S1,S2", error);
    // The seat is zero-based here and negative when not given; messages add 1 to match what the
    // user typed.
    if (o->seat < 0) return fail("chances needs the seat whose turn starts: --seat K", error);
    if (o->seat >= seats)
        return fail("--seat " + std::to_string(o->seat + 1) + " but only " + std::to_string(seats) +
                        " seats",
                    error);
    // Only the seat about to play is tested: another seat may already have reached the goal. With
    // a single seat the test is skipped.
    if (seats > 1 && o->scores[o->seat] >= o->goal)
        return fail("seat " + std::to_string(o->seat + 1) +
                        " has reached the goal: its turn does not come again",
                    error);
    bool laterSeatsScored = false;
    // Looks at this seat and those after it, because earlier seats have already played in the
    // current round. With "--scores 500,0 --seat 2" only the 0 is examined, so the round defaults
    // to 1; with "500,300" it defaults to 2.
    for (int s = o->seat; s < seats; ++s) laterSeatsScored = laterSeatsScored || o->scores[s] != 0;
    // Zero means that no round was given, as --round starts at 1.
    if (o->round == 0) o->round = laterSeatsScored ? 2 : 1;
    if (o->round == 1 && laterSeatsScored)
        return fail("in round 1 the seats from " + std::to_string(o->seat + 1) +
                        " on have not played yet: their scores must be 0",
                    error);
    return true;
}

// "A,B": each seat's farkles in a row, 0 to 2.
bool parseFarkles(const std::string& text, std::vector<int>* farkles, std::string* error) {
    // Cleared because parseNumberList appends: a repeated --farkles replaces the earlier one. The
    // number of entries is checked later, in checkToWin.
    farkles->clear();
    return parseNumberList(
        "--farkles", text, 0, 2, [](long, const std::string&) { return true; }, farkles, error);
}

// A two-seat position at the start of the turn being coached.
bool checkToWin(CliRequest* o, std::string* error) {
    if (o->scores.size() != 2)
        return fail("coach --to-win needs both seats' totals: --scores A,B", error);
    // Left out, the seat defaults to the first and both farkle counts to 0. This has to happen
    // before the seat is used as an index below.
    if (o->seat < 0) o->seat = 0;
    if (o->seat > 1) return fail("coach --to-win: --seat must be 1 or 2", error);
    if (o->farkles.empty()) o->farkles = {0, 0};
    if (o->farkles.size() != 2)
        return fail("--farkles needs one count per seat: --farkles A,B", error);
    if (o->scores[o->seat] >= o->goal)
        return fail("seat " + std::to_string(o->seat + 1) +
                        " has reached the goal: its turn does not come again",
                    error);
    std::string why;
    if (!WinTable::supports(winRulesOf(*o), &why)) return fail(why, error);
    return true;
}

}  // namespace

// Shared by the coach --to-win and solve checks, so both ask WinTable::supports about rules built
// the same way. The scoring values are set by position, so their order must match the fields of
// the scoring type.
WinRules winRulesOf(const CliRequest& o) {
    WinRules rules;
    rules.scoring = {o.threePairs, o.straight, o.doubling};
    rules.goal = o.goal;
    rules.minBank = o.minBank;
    rules.penalty = o.penalty;
    return rules;
}

bool parseCliArgs(const std::vector<std::string>& words, CliRequest* request, std::string* error) {
    CliRequest o;
    o.threePairs = FarkleAI::defaultThreePairsScore;
    o.straight = FarkleAI::defaultStraightScore;
    // Help is looked for before anything else, so it wins wherever it stands, even after an
    // unknown command or in the place of an option's value.
    for (const std::string& w : words) {
        if (w == "--help" || w == "-h") {
            o.command = "help";
            *request = o;
            return true;
        }
    }
    if (words.empty()) return fail("no command given", error);
    o.command = words[0];
    bool isDecide = o.command == "decide";
    bool isCoach = o.command == "coach";
    bool isChances = o.command == "chances";
    bool isSolve = o.command == "solve";
    // "strategy" is the one known command outside this group: it takes no scoring options and no
    // --json, but has --csv.
    bool takesRules = o.command == "score" || o.command == "candidates" || isDecide || isCoach ||
                      isChances || isSolve;
    if (!takesRules && o.command != "strategy")
        return fail("unknown command '" + o.command + "'", error);
    std::vector<std::string> args;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        auto number = [&](int low, int high, int* out) {
            long n = 0;
            // The loop index goes in by address so that the value word can be stepped over and is
            // not read again as an argument.
            if (!takeRangedNumber(words, &i, low, high, &n, error)) return false;
            *out = static_cast<int>(n);
            return true;
        };
        bool ok = true;
        // Only two leading dashes make an option. A word such as "-5" is gathered as an argument
        // and refused later, for instance as a bad face.
        if (w.size() < 2 || w[0] != '-' || w[1] != '-') {
            args.push_back(w);
        } else if (w == "--json" && takesRules) {
            o.json = true;
        } else if (w == "--csv" && o.command == "strategy") {
            o.csv = true;
        } else if (w == "--three-pairs" && takesRules) {
            ok = number(0, 1000000, &o.threePairs);
        } else if (w == "--straight" && takesRules) {
            ok = number(0, 1000000, &o.straight);
        } else if (w == "--doubling" && takesRules) {
            o.doubling = true;
        } else if (w == "--base" && isDecide) {
            ok = number(0, 1000000, &o.base);
        } else if (w == "--prev-farkles" && (isDecide || isCoach)) {
            ok = number(0, 2, &o.prevFarkles);
        } else if (w == "--deficit" && isDecide) {
            ok = number(0, 1000000, &o.deficit);
        } else if (w == "--min-bank" && (isCoach || isChances || isSolve)) {
            // The coach's solver takes a minimum bank up to its bound; chances take one only
            // where the two-seat table answers (the rollouts' computer banks without one).
            ok = number(0, TurnSolver::maxMinBank, &o.minBank);
        } else if (w == "--penalty" && (isCoach || isChances || isSolve)) {
            ok = number(0, 1000000, &o.penalty);
        } else if (w == "--to-win" && isCoach) {
            o.toWin = true;
        } else if (w == "--farkles" && isCoach) {
            if (i + 1 >= words.size() || words[i + 1].empty())
                return fail("missing value for --farkles", error);
            ok = parseFarkles(words[++i], &o.farkles, error);
        } else if (w == "--exact" && isChances) {
            o.exact = true;
        } else if (w == "--table" && (isCoach || isChances)) {
            if (i + 1 >= words.size() || words[i + 1].empty())
                return fail("missing value for --table", error);
            o.table = words[++i];
        } else if (w == "--out" && isSolve) {
            if (i + 1 >= words.size() || words[i + 1].empty())
                return fail("missing value for --out", error);
            o.out = words[++i];
        } else if (w == "--threads" && (isSolve || isCoach || isChances)) {
            ok = number(1, 256, &o.threads);
        } else if (w == "--scores" && (isChances || isCoach)) {
            if (i + 1 >= words.size() || words[i + 1].empty())
                return fail("missing value for --scores", error);
            // A second --scores replaces the first instead of adding seats to it.
            o.scores.clear();
            ok = parseScores(w, words[++i], &o.scores, error);
        } else if (w == "--seat" && (isChances || isCoach)) {
            ok = number(1, 4, &o.seat);
            // The user counts seats from 1 and the request from 0: "--seat 2" is stored as 1. If
            // the number was refused, the changed value goes no further, because the parse ends
            // below.
            --o.seat;
        } else if (w == "--round" && isChances) {
            ok = number(1, 1000000, &o.round);
        } else if (w == "--goal" && (isChances || isCoach || isSolve)) {
            ok = number(50, 1000000, &o.goal);
        } else if (w == "--rollouts" && isChances) {
            ok = number(1, 10000000, &o.rollouts);
            // Records that the count came from the user, which the value alone cannot show; the
            // clash with --exact depends on it.
            o.rolloutsGiven = true;
        } else if (w == "--seed" && isChances) {
            // Calls takeRangedNumber directly because the seed is a long, while the number helper
            // stores an int.
            ok = takeRangedNumber(words, &i, 0, 2147483647L, &o.seed, error);
        } else if (w == "--turn" && isCoach) {
            ok = number(0, 1000000, &o.turn);
        } else {
            // Each branch also tests the command, so an option that belongs to another command
            // ends up here: "score --csv" is an unknown option for score.
            return fail("unknown option '" + w + "' for " + o.command, error);
        }
        if (!ok) return false;
    }
    if (o.command == "strategy" || isChances || isSolve) {
        if (!args.empty()) return fail(o.command + " takes no arguments: '" + args[0] + "'", error);
        if (isChances && !checkChances(&o, error)) return false;
    } else if (isDecide) {
        if (!parseIndexedDice(args, &o.dice, error)) return false;
    } else if (!parseFaces(args, &o.faces, error)) {
        return false;
    }
    if (isCoach) {
        const int step = TurnSolver::step;
        // A negative turn means the option was missing; 0 is a valid value, for a turn with no
        // points yet.
        if (o.turn < 0) return fail("coach needs the turn's points so far: --turn T", error);
        if (o.turn % step != 0)
            return fail("--turn must be a multiple of " + std::to_string(step), error);
        if (!TurnSolver::supports({o.threePairs, o.straight, o.doubling}))
            return fail("coach needs --three-pairs and --straight in positive multiples of " +
                            std::to_string(step),
                        error);
        if (o.faces.empty()) return fail("coach needs the rolled faces", error);
        if (o.toWin && !checkToWin(&o, error)) return false;
        // This waits until all options are read, because --to-win may follow them on the command
        // line. Without it they are refused instead of being silently ignored.
        if (!o.toWin &&
            (!o.scores.empty() || !o.farkles.empty() || o.seat >= 0 || !o.table.empty()))
            return fail("--scores, --seat, --farkles and --table are for coach --to-win", error);
    }
    if (isChances && o.exact && o.rolloutsGiven)
        return fail("--exact and --rollouts ask for different things: give one", error);
    if (isChances && o.exact && o.scores.size() != 2) return fail("--exact needs two seats", error);
    if (isSolve) {
        if (o.out.empty()) return fail("solve needs the file to write: --out FILE", error);
        std::string why;
        // Unsupported rules are refused during parsing, with the reason that WinTable gives.
        if (!WinTable::supports(winRulesOf(o), &why)) return fail(why, error);
    }
    *request = o;
    return true;
}
