#include "CliArgs.h"

#include "ToolArgs.h"
#include "rules/FarkleAI.h"
#include "rules/TurnSolver.h"

namespace {

bool fail(const std::string& message, std::string* error) {
    *error = oneLine(message);
    return false;
}

bool parseFace(const std::string& text, int* face, std::string* error) {
    if (text.size() != 1 || text[0] < '1' || text[0] > '6')
        return fail("a face must be 1 to 6: '" + text + "'", error);
    *face = text[0] - '0';
    return true;
}

bool parseFaces(const std::vector<std::string>& args, std::vector<int>* faces, std::string* error) {
    if (args.size() > 6) return fail("at most six dice, got " + std::to_string(args.size()), error);
    for (const std::string& a : args) {
        int face = 0;
        if (!parseFace(a, &face, error)) return false;
        faces->push_back(face);
    }
    return true;
}

bool parseIndexedDice(const std::vector<std::string>& args, std::vector<IndexedValue>* dice,
                      std::string* error) {
    if (args.empty()) return fail("decide needs the free dice as INDEX:FACE", error);
    if (args.size() > 6) return fail("at most six dice, got " + std::to_string(args.size()), error);
    bool seen[6] = {false, false, false, false, false, false};
    for (const std::string& a : args) {
        size_t colon = a.find(':');
        std::string indexText = colon == std::string::npos ? a : a.substr(0, colon);
        if (colon == std::string::npos || colon + 1 == a.size() || indexText.size() != 1 ||
            indexText[0] < '0' || indexText[0] > '9')
            return fail("a die must be INDEX:FACE: '" + a + "'", error);
        int index = indexText[0] - '0';
        if (index > 5) return fail("a die index must be 0 to 5: '" + a + "'", error);
        if (seen[index]) return fail("die " + indexText + " given twice", error);
        seen[index] = true;
        int face = 0;
        if (!parseFace(a.substr(colon + 1), &face, error)) return false;
        dice->emplace_back(index, face);
    }
    return true;
}

}  // namespace

bool parseCliArgs(const std::vector<std::string>& words, CliRequest* request, std::string* error) {
    CliRequest o;
    o.threePairs = FarkleAI::defaultThreePairsScore;
    o.straight = FarkleAI::defaultStraightScore;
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
    bool takesRules = o.command == "score" || o.command == "candidates" || isDecide || isCoach;
    if (!takesRules && o.command != "strategy")
        return fail("unknown command '" + o.command + "'", error);
    std::vector<std::string> args;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        auto number = [&](int low, int high, int* out) {
            long n = 0;
            if (!takeRangedNumber(words, &i, low, high, &n, error)) return false;
            *out = static_cast<int>(n);
            return true;
        };
        bool ok = true;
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
        } else if (w == "--min-bank" && isCoach) {
            ok = number(0, 1000000, &o.minBank);
        } else if (w == "--penalty" && isCoach) {
            ok = number(0, 1000000, &o.penalty);
        } else if (w == "--turn" && isCoach) {
            ok = number(0, 1000000, &o.turn);
        } else {
            return fail("unknown option '" + w + "' for " + o.command, error);
        }
        if (!ok) return false;
    }
    if (o.command == "strategy") {
        if (!args.empty()) return fail("strategy takes no arguments: '" + args[0] + "'", error);
    } else if (isDecide) {
        if (!parseIndexedDice(args, &o.dice, error)) return false;
    } else if (!parseFaces(args, &o.faces, error)) {
        return false;
    }
    if (isCoach) {
        const int step = TurnSolver::step;
        if (o.turn < 0) return fail("coach needs the turn's points so far: --turn T", error);
        if (o.turn % step != 0)
            return fail("--turn must be a multiple of " + std::to_string(step), error);
        if (!TurnSolver::supports({o.threePairs, o.straight, o.doubling}))
            return fail("coach needs --three-pairs and --straight in positive multiples of " +
                            std::to_string(step),
                        error);
        if (o.faces.empty()) return fail("coach needs the rolled faces", error);
    }
    *request = o;
    return true;
}
