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

#include "CliArgs.h"
#include "ContentDir.h"
#include "SimulateCommand.h"
#include "ToolArgs.h"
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
    "  simulate --games N [OPTIONS]          bot tournaments on every core\n"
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

// Bad input: one line on standard error, status 2.
int fail(const std::string& message) {
    return usageError("farkle-cli", message);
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

int score(const CliRequest& o) {
    const std::vector<int>& faces = o.faces;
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

int candidates(const CliRequest& o) {
    std::vector<int> faces = o.faces;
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

int decide(const CliRequest& o) {
    const std::vector<IndexedValue>& dice = o.dice;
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

int strategyDump(const CliRequest& o) {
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

// Everything printed must reach its reader: a full disk or a closed standard output is an
// error (status 1) with a message, never a silent success.
int finish(int status) {
    return finishOutput("farkle-cli", status);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "simulate") == 0) return simulateCommand(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "dice-stats") == 0)
        return runSibling(argv, "farkle-dice-stats");
    CliRequest o;
    std::string error;
    if (!parseCliArgs(std::vector<std::string>(argv + 1, argv + argc), &o, &error))
        return fail(error);
    if (o.command == "help") {
        std::fputs(kUsage, stdout);
        return finish(0);
    }
    FarkleAI::setRules(o.threePairs, o.straight, o.doubling);
    if (o.command == "score") return finish(score(o));
    if (o.command == "candidates") return finish(candidates(o));
    if (o.command == "decide") return finish(decide(o));
    return finish(strategyDump(o));
}
