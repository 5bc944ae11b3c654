// farkle-cli: scores dice, lists keep-sets, asks the computer player for its
// move and dumps the strategy tables. See usage() for the commands.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CliArgs.h"
#include "ContentDir.h"
#include "SimulateCommand.h"
#include "ToolArgs.h"
#include "match/Chances.h"
#include "rules/ComputerMoves.h"
#include "rules/FarkleAI.h"
#include "rules/StrategyTables.h"
#include "rules/TurnSolver.h"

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
    "  coach [RULES] [--min-bank N] [--penalty N] [--prev-farkles N] --turn T [--json] FACE...\n"
    "                                        every way to set scoring dice aside from the roll\n"
    "                                        with T points so far in the turn (a multiple of 50):\n"
    "                                        its worth banked and rolled on, and the best, under\n"
    "                                        expected-points play (min bank [0]; a farkle costs\n"
    "                                        the penalty [500] after --prev-farkles 2)\n"
    "  chances --scores S1,S2[,S3,S4] --seat K [--round R] [--goal G] [--penalty N]\n"
    "          [RULES] [--rollouts N] [--seed S] [--json]\n"
    "                                        each seat's chance to win from the start of seat\n"
    "                                        K's turn (1-4) with these totals, from N games\n"
    "                                        [10000] played on by the computer's decisions for\n"
    "                                        every seat (goal [10000], penalty [500], seed\n"
    "                                        [1]; a game still going after 500 rounds is won\n"
    "                                        by the leader then)\n"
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

// A number of expected points, to the hundredth.
std::string points(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

int coach(const CliRequest& o) {
    TurnRules rules;
    rules.scoring = {o.threePairs, o.straight, o.doubling};
    rules.minBank = o.minBank;
    rules.farklePoints = o.prevFarkles == 2 ? -o.penalty : 0;
    const TurnSolver& solver = TurnSolver::forRules(rules);
    const std::vector<CoachOption> options = solver.options(o.faces, o.turn);
    const CoachOption* best = TurnSolver::best(options);
    if (o.json) {
        std::printf("{\"options\":[");
        for (size_t i = 0; i < options.size(); ++i) {
            const CoachOption& c = options[i];
            std::printf("%s{\"hold\":[%s],\"points\":%d,\"bank\":%s,\"roll\":%s}", i ? "," : "",
                        joinFaces(c.hold, ",").c_str(), c.points,
                        c.mayBank ? std::to_string(c.bank).c_str() : "null",
                        points(c.roll).c_str());
        }
        std::printf("],\"best\":");
        if (best)
            std::printf("{\"hold\":[%s],\"then\":\"%s\",\"expected\":%s}",
                        joinFaces(best->hold, ",").c_str(), best->banks() ? "bank" : "roll",
                        points(best->expected()).c_str());
        else
            std::printf("null");
        std::printf("}\n");
        return 0;
    }
    if (!best) {
        std::printf("no scoring dice (farkle)\n");
        return 0;
    }
    std::printf("%-12s %6s %6s %9s %s\n", "set aside", "points", "bank", "roll on", "dice");
    for (const CoachOption& c : options)
        std::printf("%-12s %6d %6s %9s %d\n", c.holdText().c_str(), c.points,
                    c.mayBank ? std::to_string(c.bank).c_str() : "-", points(c.roll).c_str(),
                    c.diceToRoll);
    std::printf("best: %s\n", best->advice().c_str());
    return 0;
}

int chances(const CliRequest& o) {
    MatchRules rules;
    rules.goal = o.goal;
    rules.minBankScore = o.minBank;
    rules.threeFarklesPenalty = o.penalty;
    const Match position = positionFromTotals(rules, o.scores, o.seat, o.round);
    const ComputerMoves moves({o.threePairs, o.straight, o.doubling});
    // Many games take a while: a terminal sees how far they are.
    const bool showProgress = o.rollouts > kProgressStep && isatty(STDERR_FILENO);
    const auto progress = [&](int played) {
        std::fprintf(stderr, "\rfarkle-cli chances: %d of %d games", played, o.rollouts);
    };
    const ChanceEstimate e =
        estimateChances(position, moves, o.rollouts, static_cast<uint64_t>(o.seed), nullptr,
                        showProgress ? std::function<void(int)>(progress) : nullptr);
    if (showProgress) std::fprintf(stderr, "\r\033[K");
    if (o.json) {
        std::printf("{\"chances\":[");
        for (size_t s = 0; s < e.chances.size(); ++s)
            std::printf("%s%.4f", s ? "," : "", e.chances[s]);
        std::printf("],\"rollouts\":%d,\"unfinished\":%d}\n", e.rollouts, e.unfinished);
        return 0;
    }
    for (size_t s = 0; s < e.chances.size(); ++s)
        std::printf("seat %zu  %6d  %5.1f%%%s\n", s + 1, o.scores[s], 100 * e.chances[s],
                    static_cast<int>(s) == o.seat ? "  (to play)" : "");
    std::printf("from %d games played to their end\n", e.rollouts);
    if (e.unfinished > 0)
        std::printf("%d of them still going after %d rounds: won by the leader then\n",
                    e.unfinished, kRolloutRounds);
    return 0;
}

// Everything printed must reach its reader: a full disk or a closed standard output is an
// error (status 1) with a message, never a silent success.
int finish(int status) {
    return finishOutput("farkle-cli", status);
}

}  // namespace

int main(int argc, char** argv) {
    ignoreBrokenPipes();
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
    if (o.command == "coach") return finish(coach(o));
    if (o.command == "chances") return finish(chances(o));
    return finish(strategyDump(o));
}
