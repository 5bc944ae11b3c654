// Builds the computer player's strategy tables from the scoring rules and
// writes them as a C++ source file: strategygen OUTPUT.cpp
//
// Decision: bank exactly at totals at or above the threshold of (prevFarkles,
// dice left). Value of a bank position: the bank curve at its total, the same
// for every dice count. Value of a roll-on position: the expectation, over
// every outcome of rolling the dice left, of the best value a keep-set of that
// outcome leads to (a farkle counts 0, holding every die leads to six dice at
// the same total), rounded, and never below the bank value + 1. Values are
// computed from the top band down, since every keep-set raises the total.
// A handful of rows are fixed as the game has always played them; the other
// farkle groups keep their computed distance from those rows. Positions that
// no sequence of keep-sets reaches from a turn start, while following the
// decision table, hold 0.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "rules/DistinctRolls.h"
#include "rules/FarkleAI.h"
#include "rules/StrategyTables.h"

using namespace strategy;

namespace {

// Every distinct roll of n dice, after checking that each keep-set moves the
// total by whole bands.
std::vector<DistinctRoll> checkedRolls(int n) {
    std::vector<DistinctRoll> rolls = distinctRolls(n);
    for (const DistinctRoll& roll : rolls)
        for (const KeepSet& keep : roll.keepSets)
            if (keep.points % bandWidth != 0 || keep.points <= 0) {
                std::fprintf(stderr, "strategygen: keep-set scoring %d points\n", keep.points);
                std::exit(1);
            }
    return rolls;
}

// Bank curve: piecewise linear through these (total, value) points. No
// threshold lies below 300, so lower totals are never banked; they count 0.
const int curve[][2] = {{300, 8},    {350, 12},   {400, 15},   {500, 18},    {1000, 55},
                        {2000, 119}, {3000, 181}, {5000, 263}, {10000, 465}, {16400, 724}};

int bankValue(int total) {
    if (total < curve[0][0]) return 0;
    const int n = sizeof curve / sizeof curve[0];
    int seg = 0;
    while (seg + 2 < n && total > curve[seg + 1][0]) ++seg;
    double x0 = curve[seg][0], y0 = curve[seg][1], x1 = curve[seg + 1][0], y1 = curve[seg + 1][1];
    double y = y0 + (y1 - y0) * (total - x0) / (x1 - x0);
    if (total >= curve[n - 1][0]) y = curve[n - 1][1];
    return std::max(0, static_cast<int>(std::floor(y + 0.5)));
}

// Rows for prevFarkles 0 as the game has always played them: total, then 1 to 6 dice left.
const int tellingRows[][7] = {
    {0, 0, 0, 0, 0, 0, 20},
    {50, 0, 0, 0, 0, 13, 0},
    {100, 0, 0, 0, 6, 14, 0},
    {150, 0, 0, 2, 9, 0, 0},
    {200, 0, 1, 4, 11, 0, 0},
    {250, 5, 3, 7, 0, 0, 0},
    {300, 8, 8, 10, 0, 0, 38},
    {350, 12, 12, 0, 0, 23, 41},
    {400, 15, 15, 15, 17, 26, 45},
    {500, 18, 18, 18, 22, 32, 53},
    {1000, 55, 55, 55, 55, 66, 82},
    {2000, 119, 119, 119, 119, 123, 142},
    {5000, 263, 263, 263, 263, 263, 274},
    {10000, 465, 465, 465, 465, 465, 472},
    {16400, 724, 724, 724, 724, 724, 724},
};

int clampBand(int band) {
    return band >= bands ? bands - 1 : band;
}

bool fail(const char* what, int pf, int band, int d) {
    std::fprintf(stderr, "strategygen: %s at prevFarkles %d, total %d, %d dice\n", what, pf,
                 band * bandWidth, d);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: strategygen OUTPUT.cpp\n");
        return 2;
    }
    FarkleAI::useDefaultRules();

    std::vector<std::vector<DistinctRoll>> outcomes(7);
    for (int n = 1; n <= 6; ++n) outcomes[n] = checkedRolls(n);

    std::vector<uint8_t> decision(entries);
    std::vector<int32_t> value(entries, 0);
    for (int pf = 0; pf < farkleGroups; ++pf)
        for (int band = 0; band < bands; ++band)
            for (int d = 1; d <= columns; ++d)
                decision[flatIndex(pf, band, d)] =
                    band * bandWidth >= bankThreshold[pf][d - 1] ? 1 : 0;

    auto nextColumn = [](int d, int used) { return d - used == 0 ? columns : d - used; };

    for (int band = bands - 1; band >= 0; --band) {
        const int total = band * bandWidth;
        for (int pf = 0; pf < farkleGroups; ++pf) {
            for (int d = 1; d <= columns; ++d) {
                int idx = flatIndex(pf, band, d);
                if (decision[idx]) {
                    value[idx] = bankValue(total);
                    continue;
                }
                double expected = 0;
                for (const DistinctRoll& o : outcomes[d]) {
                    int best = 0;
                    for (const KeepSet& m : o.keepSets)
                        best = std::max(best,
                                        value[flatIndex(pf, clampBand(band + m.points / bandWidth),
                                                        nextColumn(d, m.diceUsed))]);
                    expected += o.probability * best;
                }
                value[idx] =
                    std::max(static_cast<int>(std::floor(expected + 0.5)), bankValue(total) + 1);
            }
        }
        for (const auto& row : tellingRows) {
            if (row[0] != total) continue;
            for (int d = 1; d <= columns; ++d) {
                int computed0 = value[flatIndex(0, band, d)];
                for (int pf = 1; pf < farkleGroups; ++pf) {
                    int idx = flatIndex(pf, band, d);
                    if (!decision[idx])
                        value[idx] =
                            std::max(row[d] + value[idx] - computed0, bankValue(total) + 1);
                }
                value[flatIndex(0, band, d)] = row[d];
            }
        }
    }

    // Positions reachable from a turn start (total 0, six dice).
    std::vector<bool> reached(entries, false);
    for (int pf = 0; pf < farkleGroups; ++pf) {
        std::vector<std::array<bool, columns + 1>> inHand(bands);
        for (auto& h : inHand) h.fill(false);
        reached[flatIndex(pf, 0, columns)] = true;
        inHand[0][columns] = true;
        // Every keep-set raises the total, so one sweep upwards visits all
        // (the last band only feeds itself).
        for (int pass = 0; pass < 2; ++pass) {
            for (int band = 0; band < bands; ++band) {
                for (int n = 1; n <= columns; ++n) {
                    if (!inHand[band][n]) continue;
                    for (const DistinctRoll& o : outcomes[n]) {
                        for (const KeepSet& m : o.keepSets) {
                            int nb = clampBand(band + m.points / bandWidth);
                            int nd = nextColumn(n, m.diceUsed);
                            int idx = flatIndex(pf, nb, nd);
                            reached[idx] = true;
                            if (!decision[idx]) inHand[nb][nd] = true;
                        }
                    }
                }
            }
        }
    }
    for (int i = 0; i < entries; ++i)
        if (!reached[i]) value[i] = 0;

    // The properties the computer player relies on.
    bool ok = true;
    for (int pf = 0; pf < farkleGroups; ++pf) {
        int lastBank = 0;
        for (int band = 0; band < bands; ++band) {
            int bankAt = -1;
            for (int d = 1; d <= columns; ++d) {
                int idx = flatIndex(pf, band, d);
                if (value[idx] == 0) continue;
                if (value[idx] < 0 || value[idx] > 724)
                    ok = fail("value out of range", pf, band, d);
                if (decision[idx]) {
                    if (bankAt >= 0 && value[idx] != bankAt)
                        ok = fail("bank value differs by dice", pf, band, d);
                    if (value[idx] < lastBank) ok = fail("bank value falls", pf, band, d);
                    bankAt = value[idx];
                } else if (value[idx] <= bankValue(band * bandWidth)) {
                    ok = fail("roll-on value not above bank value", pf, band, d);
                }
            }
            if (bankAt >= 0) lastBank = bankAt;
        }
    }
    if (!ok) return 1;

    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Generated by strategygen from the scoring rules. Do not edit.\n");
    std::fprintf(out, "#include \"rules/StrategyTables.h\"\n\nnamespace strategy {\n\n");
    std::fprintf(out, "const int32_t valueTable[entries] = {\n");
    for (int i = 0; i < entries; ++i)
        std::fprintf(out, "%s%d,%s", i % columns == 0 ? "    " : " ", value[i],
                     i % columns == columns - 1 ? "\n" : "");
    std::fprintf(out, "};\n\nconst uint8_t decisionTable[entries] = {\n");
    for (int i = 0; i < entries; ++i)
        std::fprintf(out, "%s%d,%s", i % columns == 0 ? "    " : " ", decision[i],
                     i % columns == columns - 1 ? "\n" : "");
    std::fprintf(out, "};\n\n}  // namespace strategy\n");
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
