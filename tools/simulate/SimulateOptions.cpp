/*
 * Turns the words after `simulate` into a SimulateOptions and rule values into the option indexes
 * that the settings store keeps. The parser starts from the defaults, looks for a help word, then
 * takes the options in turn, checking each value as it comes. Rules that involve two options are
 * checked after the loop, because options may come in any order. Player names are reduced to
 * "computer" or "winbot" on the way in, and playsToWin relies on that.
 */
#include "SimulateOptions.h"

#include <cctype>

#include "ToolArgs.h"
#include "settings/GameSettings.h"

// The defaults in brackets repeat the initial values in SimulateOptions, and the value lists are
// written out by hand, while error messages take theirs from GameSettings. A change to either must
// be made here too.
const char* kSimulateUsage =
    "usage: farkle-cli simulate --games N [--seats K] [--goal G] [--min-bank N] [--penalty N]\n"
    "                           [--three-pairs N] [--straight N] [--doubling] [--seed S] [--json]\n"
    "                           [--jobs N | --table] [--players P1,P2,...]\n"
    "\n"
    "Plays N games of K computer seats (default 2) on the game model, on every core, and reports\n"
    "wins per seat, rounds per game, points per turn, the farkle rate by the number of dice\n"
    "rolled and games per second. The player's stored settings are never read or written.\n"
    "\n"
    "rules (each one of the game's own options; defaults in brackets):\n"
    "  --goal G          1000, 3000, 5000, 10000, 20000 [10000]\n"
    "  --min-bank N      0, 100, 300 [0]\n"
    "  --penalty N       three-farkles penalty: 0, 500, 1000 [500]\n"
    "  --three-pairs N   500, 600, 750, 1000, 1500 [750]\n"
    "  --straight N      1000, 1200, 1500, 2500 [1500]\n"
    "  --doubling        four to six of a kind double instead of adding\n"
    "\n"
    "  --players LIST    each seat's player, comma-separated: computer (or any of its names:\n"
    "                    megabot, superbot, dreambot, spiderbot) or winbot, which plays to win\n"
    "                    from the two-seat table of chances (two seats only; read from the data\n"
    "                    folder's cache, else computed and cached); sets the seat count\n"
    "  --seed S          seed of the dice (0 or more; default: the time), so a run repeats;\n"
    "                    each game rolls from its own seed, made of S and the game's number\n"
    "  --jobs N          N threads (1 to 1024); 0, the default, is one per core. The figures\n"
    "                    do not depend on N\n"
    "  --table           play through the real play table, one game after the other, as a\n"
    "                    player's screen would (slower; the same games as on the model)\n"
    "  --json            one JSON object: games, wins, rounds, pointsPerTurn, farkleRate,\n"
    "                    rolls, gamesPerSecond\n"
    "  --verbose         the log's information and debug lines on standard error too\n"
    "Bad input prints one line on standard error and exits with status 2.\n";

namespace {

// Scoring variation numbers, as GameSettings numbers them.
enum Variation { kGoal = 0, kMinBank = 1, kThreePairs = 2, kStraight = 3, kKind = 4, kPenalty = 5 };

// The option index of `value` in variation k's list, or -1.
int optionIndex(int k, int value) {
    // The lists hold text, so the number is compared in its decimal form.
    const std::string* list = GameSettings::listOf(k);
    for (int i = 0; i < GameSettings::sizes[k]; ++i)
        if (list[i] == std::to_string(value)) return i;
    return -1;
}

// Joins variation k's options for an error message, as in "0, 100, 300".
std::string optionList(int k) {
    std::string out;
    const std::string* list = GameSettings::listOf(k);
    for (int i = 0; i < GameSettings::sizes[k]; ++i) out += (i ? ", " : "") + list[i];
    return out;
}

}  // namespace

// A seat beyond the list, or any seat when no list was given, counts as a computer player.
bool SimulateOptions::playsToWin(int seat) const {
    return seat >= 0 && seat < int(players.size()) && players[size_t(seat)] == "winbot";
}

// Goes by the seat count, not the length of the list, as a --seats after --players can make the
// two differ.
bool SimulateOptions::anyPlaysToWin() const {
    for (int seat = 0; seat < seats; ++seat)
        if (playsToWin(seat)) return true;
    return false;
}

std::vector<int> SimulateOptions::variationIndexes() const {
    // The order must be that of the Variation numbers, as storeTournamentRules looks values up by
    // number; three pairs and straight therefore come before the penalty. Doubling is an off/on
    // pair and needs no lookup. A value that isn't an option would give -1, which the parser rules
    // out for the values it reads.
    return {optionIndex(kGoal, goal),
            optionIndex(kMinBank, minBank),
            optionIndex(kThreePairs, threePairs),
            optionIndex(kStraight, straight),
            doubling ? 1 : 0,
            optionIndex(kPenalty, penalty)};
}

bool parseSimulateOptions(const std::vector<std::string>& words, SimulateOptions* o,
                          std::string* error) {
    *o = SimulateOptions();
    // Help is looked for first, so it wins wherever it stands: `--games x --help` shows the help
    // instead of an error about x, and --games isn't required.
    for (const std::string& w : words)
        if (w == "--help" || w == "-h") {
            o->help = true;
            return true;
        }
    bool gamesGiven = false;
    // Needed because 0 is both the default and a valid value: `--jobs 0` must still be told from
    // no --jobs at all.
    bool jobsGiven = false;
    for (size_t i = 0; i < words.size(); ++i) {
        // Stays bound to the option's own word when `i` moves on to its value, so messages built
        // later still name the option.
        const std::string& w = words[i];
        if (w == "--json") {
            o->json = true;
            continue;
        }
        if (w == "--doubling") {
            o->doubling = true;
            continue;
        }
        if (w == "--table") {
            o->table = true;
            continue;
        }
        if (w == "--verbose") {
            o->verbose = true;
            continue;
        }
        long n = 0;
        auto number = [&](long low, long high) {
            return takeRangedNumber(words, &i, low, high, &n, error);
        };
        // Checks in two steps: the wide range makes the cast to int lossless, then the value must
        // be in the variation's list. `--min-bank 200` passes the first and fails the second, with
        // an error that lists the options and ends in ": 200". The field is written only on
        // success.
        auto variation = [&](int k, int* field) {
            if (!number(-1000000000, 1000000000)) return false;
            if (optionIndex(k, int(n)) < 0) {
                *error = w + " must be one of " + optionList(k) + ": " + std::to_string(n);
                return false;
            }
            *field = int(n);
            return true;
        };
        bool ok = true;
        if (w == "--games") {
            ok = number(1, 100000000);
            // Stored before `ok` is looked at; a failed value ends the parse below, so after a
            // false return the options are only partly filled and must not be used.
            o->games = n;
            gamesGiven = true;
        } else if (w == "--seats") {
            ok = number(1, 4);
            o->seats = int(n);
        } else if (w == "--jobs") {
            ok = number(0, 1024);
            o->jobs = int(n);
            jobsGiven = true;
        } else if (w == "--seed") {
            // Below 2^31, so GameDice can shift the seed up by 32 bits without losing any of it.
            ok = number(0, 2147483647);
            o->seed = n;
            // Seed 0 is valid, so a flag and not the value tells whether one was given.
            o->seedGiven = true;
        } else if (w == "--players") {
            // The next word is taken as the list whatever it looks like: in `--players --json`,
            // "--json" is then refused as a player name.
            if (i + 1 >= words.size() || words[i + 1].empty()) {
                *error = "missing value for --players";
                return false;
            }
            // A repeated --players replaces the earlier list instead of adding to it.
            o->players.clear();
            const std::string list = words[++i];
            // Splits at the commas: in "winbot,megabot" the first comma is at 6, so the second
            // name starts at 7 and runs to the end. A trailing or doubled comma gives an empty
            // name, which is refused below.
            for (size_t start = 0;;) {
                const size_t comma = list.find(',', start);
                std::string name =
                    list.substr(start, comma == std::string::npos ? comma : comma - start);
                // The cast matters: tolower is undefined for negative values, which a plain char
                // can hold for non-ASCII bytes.
                for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
                if (name == "megabot" || name == "superbot" || name == "dreambot" ||
                    name == "spiderbot")
                    name = "computer";
                if (name != "computer" && name != "winbot") {
                    *error =
                        "a player must be computer, megabot, superbot, dreambot, spiderbot "
                        "or winbot: '" +
                        oneLine(name) + "'";
                    return false;
                }
                o->players.push_back(name);
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            if (o->players.size() > 4) {
                *error = "at most four players";
                return false;
            }
            // Of --players and --seats, the later one sets the count. `--players winbot --seats 2`
            // therefore gives winbot against a computer player.
            o->seats = int(o->players.size());
        } else if (w == "--goal") {
            ok = variation(kGoal, &o->goal);
        } else if (w == "--min-bank") {
            ok = variation(kMinBank, &o->minBank);
        } else if (w == "--penalty") {
            ok = variation(kPenalty, &o->penalty);
        } else if (w == "--three-pairs") {
            ok = variation(kThreePairs, &o->threePairs);
        } else if (w == "--straight") {
            ok = variation(kStraight, &o->straight);
        } else if (w.rfind("-", 0) == 0) {
            *error = "unknown option '" + w + "' for simulate";
            return false;
        } else {
            *error = "simulate takes no arguments: '" + w + "'";
            return false;
        }
        // Reached by the options that take a number; `error` was already set where the value was
        // refused.
        if (!ok) return false;
    }
    if (!gamesGiven) {
        *error = "simulate needs --games N";
        return false;
    }
    // The seat count is final only here, after the last word has been read.
    if (o->anyPlaysToWin() && o->seats != 2) {
        *error = "winbot plays two-seat games only";
        return false;
    }
    if (o->anyPlaysToWin() && o->table) {
        *error = "winbot plays on the game model, not with --table";
        return false;
    }
    // Refuses even `--jobs 0`, since it goes by the option being present and not by its value.
    if (jobsGiven && o->table) {
        *error = "--jobs is for the game model; --table plays one game after the other";
        return false;
    }
    return true;
}
