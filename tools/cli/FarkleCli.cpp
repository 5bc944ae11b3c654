// farkle-cli: scores dice, lists keep-sets, asks the computer player for its
// move and dumps the strategy tables. See usage() for the commands.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "rules/FarkleAI.h"
#include "rules/StrategyTables.h"

namespace {

const char* kUsage =
    "usage: farkle-cli COMMAND [OPTIONS] ARGS...\n"
    "\n"
    "commands:\n"
    "  score [RULES] [--json] FACE...        points of the dice set aside (0 to 6 faces, 1-6)\n"
    "  candidates [--json] FACE...           keep-sets the computer weighs, in its order\n"
    "  decide [--base N] [--prev-farkles N] [--deficit N] [RULES] [--json] INDEX:FACE...\n"
    "                                        the computer's move for the free dice (index 0-5)\n"
    "  strategy [--csv]                      the strategy tables (5922 entries)\n"
    "  simulate --games N [OPTIONS]          bot tournaments through the play table\n"
    "                                        (farkle-cli simulate --help lists its options)\n"
    "  dice-stats [--data-dir DIR] [--json]  farkle rate of the game's recorded rolls by dice\n"
    "                                        rolled, beside the chance for fair dice\n"
    "\n"
    "rule options (defaults: three pairs 750, straight 1500, adding):\n"
    "  --three-pairs N   points for three pairs\n"
    "  --straight N      points for a straight\n"
    "  --doubling        four to six of a kind double instead of adding\n"
    "\n"
    "  --help            this text\n"
    "Bad input prints one line on standard error and exits with status 2.\n";

struct Options {
    std::string command;
    bool json = false;
    bool csv = false;
    int base = 0;
    int prevFarkles = 0;
    int deficit = 0;
    std::vector<std::string> args;
};

// The message quotes the user's words; a control character in them is shown as
// '?' so that the error stays on one line.
[[noreturn]] void fail(std::string message) {
    for (char& c : message)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    std::fprintf(stderr, "farkle-cli: %s (try --help)\n", message.c_str());
    std::exit(2);
}

int parseNumber(const std::string& text, const char* what, int low, int high) {
    if (text.empty()) fail(std::string("missing value for ") + what);
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(text.c_str(), &end, 10);
    // strtol would also take leading white space and a plus sign.
    bool plain = text[0] == '-' || (text[0] >= '0' && text[0] <= '9');
    if (!plain || *end != '\0' || errno == ERANGE)
        fail(std::string("not a number for ") + what + ": '" + text + "'");
    if (n < low || n > high)
        fail(std::string(what) + " must be " + std::to_string(low) + " to " + std::to_string(high) +
             ": " + text);
    return static_cast<int>(n);
}

int parseFace(const std::string& text) {
    if (text.size() != 1 || text[0] < '1' || text[0] > '6')
        fail("a face must be 1 to 6: '" + text + "'");
    return text[0] - '0';
}

std::vector<int> parseFaces(const std::vector<std::string>& args) {
    if (args.size() > 6) fail("at most six dice, got " + std::to_string(args.size()));
    std::vector<int> faces;
    for (const std::string& a : args) faces.push_back(parseFace(a));
    return faces;
}

std::vector<IndexedValue> parseIndexedDice(const std::vector<std::string>& args) {
    if (args.empty()) fail("decide needs the free dice as INDEX:FACE");
    if (args.size() > 6) fail("at most six dice, got " + std::to_string(args.size()));
    std::vector<IndexedValue> dice;
    bool seen[6] = {false, false, false, false, false, false};
    for (const std::string& a : args) {
        size_t colon = a.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == a.size())
            fail("a die must be INDEX:FACE: '" + a + "'");
        std::string indexText = a.substr(0, colon);
        if (indexText.size() != 1 || indexText[0] < '0' || indexText[0] > '9')
            fail("a die must be INDEX:FACE: '" + a + "'");
        int index = indexText[0] - '0';
        if (index > 5) fail("a die index must be 0 to 5: '" + a + "'");
        if (seen[index]) fail("die " + indexText + " given twice");
        seen[index] = true;
        dice.emplace_back(index, parseFace(a.substr(colon + 1)));
    }
    return dice;
}

const char* boolText(bool b) {
    return b ? "true" : "false";
}

std::string joinFaces(const std::vector<int>& faces, const char* separator) {
    std::string out;
    for (size_t i = 0; i < faces.size(); ++i) {
        if (i) out += separator;
        out += std::to_string(faces[i]);
    }
    return out;
}

int score(const Options& o) {
    std::vector<int> faces = parseFaces(o.args);
    int counts[7];
    bool straight = false, threePairs = false;
    int points = FarkleAI::getFarkleScore(counts, faces, straight, threePairs);
    if (o.json) {
        std::printf("{\"points\":%d,\"straight\":%s,\"threePairs\":%s,\"counts\":[", points,
                    boolText(straight), boolText(threePairs));
        for (int f = 0; f <= 6; ++f) std::printf("%s%d", f ? "," : "", counts[f]);
        std::printf("]}\n");
    } else {
        std::printf("%d points%s%s\n", points, straight ? " (straight)" : "",
                    threePairs ? " (three pairs)" : "");
    }
    return 0;
}

int candidates(const Options& o) {
    std::vector<int> faces = parseFaces(o.args);
    std::vector<std::vector<int>> list;
    enumerateScoring(&faces, &list);
    if (o.json) {
        std::printf("{\"candidates\":[");
        for (size_t i = 0; i < list.size(); ++i)
            std::printf("%s[%s]", i ? "," : "", joinFaces(list[i], ",").c_str());
        std::printf("]}\n");
        return 0;
    }
    if (list.empty()) std::printf("no scoring dice (farkle)\n");
    int counts[7];
    for (const std::vector<int>& c : list) {
        bool straight = false, threePairs = false;
        int points = FarkleAI::getFarkleScore(counts, c, straight, threePairs);
        std::printf("%-12s %5d points\n", joinFaces(c, " ").c_str(), points);
    }
    return 0;
}

int decide(const Options& o) {
    std::vector<IndexedValue> dice = parseIndexedDice(o.args);
    std::vector<int> hold;
    FarkleAI ai;
    bool bank = ai.evaluateNextMove(dice, &hold, o.base, o.prevFarkles, o.deficit);
    if (o.json) {
        std::printf("{\"hold\":[%s],\"bank\":%s}\n", joinFaces(hold, ",").c_str(), boolText(bank));
        return 0;
    }
    if (hold.empty()) {
        std::printf("no scoring dice (farkle)\n");
        return 0;
    }
    std::string held;
    for (int index : hold) {
        for (const IndexedValue& d : dice)
            if (d.index == index)
                held += (held.empty() ? "" : ", ") + std::string("die ") + std::to_string(index) +
                        " (" + std::to_string(d.value) + ")";
    }
    const char* then =
        bank ? (hold.size() == dice.size() ? "hot dice, roll six again" : "bank") : "roll on";
    std::printf("hold %s; %s\n", held.c_str(), then);
    return 0;
}

int strategyDump(const Options& o) {
    if (!o.args.empty()) fail("strategy takes no arguments: '" + o.args[0] + "'");
    if (o.csv) std::printf("prevFarkles,total,diceLeft,value,bank\n");
    for (int pf = 0; pf < strategy::farkleGroups; ++pf) {
        for (int band = 0; band < strategy::bands; ++band) {
            int total = band * strategy::bandWidth;
            if (!o.csv) std::printf("prevFarkles %d  total %5d:", pf, total);
            for (int d = 1; d <= strategy::columns; ++d) {
                int i = strategy::flatIndex(pf, band, d);
                if (o.csv)
                    std::printf("%d,%d,%d,%d,%d\n", pf, total, d, strategy::valueTable[i],
                                strategy::decisionTable[i]);
                else
                    std::printf(" %4d%c", strategy::valueTable[i],
                                strategy::decisionTable[i] ? 'B' : 'r');
            }
            if (!o.csv) std::printf("\n");
        }
    }
    if (!o.csv) std::printf("(value per dice left 1 to 6; B bank, r roll on)\n");
    return 0;
}

// Tournaments need the play table and the engine, and the dice record the settings store,
// none of which this program links: they run in a sibling program found in this program's own
// directory (farkle-simulate, farkle-dice-stats), with the words after the command.
[[noreturn]] void runSibling(char** argv, const char* program) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) fail("cannot find this program's own directory");
    self[n] = '\0';
    std::string path(self);
    path = path.substr(0, path.rfind('/') + 1) + program;
    if (access(path.c_str(), X_OK) != 0)
        fail(std::string(argv[1]) + " needs " + path + ", which is missing");
    argv[1] = const_cast<char*>(path.c_str());
    execv(path.c_str(), argv + 1);
    fail("cannot run " + path + ": " + std::strerror(errno));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "simulate") == 0) runSibling(argv, "farkle-simulate");
    if (argc > 1 && std::strcmp(argv[1], "dice-stats") == 0) runSibling(argv, "farkle-dice-stats");
    Options o;
    std::vector<std::string> words(argv + 1, argv + argc);
    for (const std::string& w : words) {
        if (w == "--help" || w == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    if (words.empty()) fail("no command given");
    o.command = words[0];
    bool isDecide = o.command == "decide";
    bool takesRules = o.command == "score" || o.command == "candidates" || isDecide;
    if (!takesRules && o.command != "strategy") fail("unknown command '" + o.command + "'");
    int threePairs = FarkleAI::defaultThreePairsScore;
    int straight = FarkleAI::defaultStraightScore;
    bool doubling = false;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= words.size()) fail(std::string("missing value for ") + what);
            return words[++i];
        };
        if (w.size() < 2 || w[0] != '-' || w[1] != '-') {
            o.args.push_back(w);
        } else if (w == "--json" && takesRules) {
            o.json = true;
        } else if (w == "--csv" && o.command == "strategy") {
            o.csv = true;
        } else if (w == "--three-pairs" && takesRules) {
            threePairs = parseNumber(value("--three-pairs"), "--three-pairs", 0, 1000000);
        } else if (w == "--straight" && takesRules) {
            straight = parseNumber(value("--straight"), "--straight", 0, 1000000);
        } else if (w == "--doubling" && takesRules) {
            doubling = true;
        } else if (w == "--base" && isDecide) {
            o.base = parseNumber(value("--base"), "--base", 0, 1000000);
        } else if (w == "--prev-farkles" && isDecide) {
            o.prevFarkles = parseNumber(value("--prev-farkles"), "--prev-farkles", 0, 2);
        } else if (w == "--deficit" && isDecide) {
            o.deficit = parseNumber(value("--deficit"), "--deficit", 0, 1000000);
        } else {
            fail("unknown option '" + w + "' for " + o.command);
        }
    }
    FarkleAI::setRules(threePairs, straight, doubling);
    if (o.command == "score") return score(o);
    if (o.command == "candidates") return candidates(o);
    if (isDecide) return decide(o);
    return strategyDump(o);
}
