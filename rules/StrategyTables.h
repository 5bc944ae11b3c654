#pragma once

#include <cstdint>

// The computer player's two constant tables, indexed by (prevFarkles 0..2,
// score band = total / 50 in 0..328, diceLeft 1..6). The data is generated at
// build time from the scoring rules (rules/strategygen).
namespace strategy {

constexpr int farkleGroups = 3;
constexpr int bands = 329;
constexpr int columns = 6;
constexpr int groupSize = bands * columns;         // 1974
constexpr int entries = farkleGroups * groupSize;  // 5922
constexpr int bandWidth = 50;
constexpr int lastTotal = (bands - 1) * bandWidth;  // 16400, first total of the last band

// How good a position is, 0 to 724; 0 marks a position that cannot arise.
extern const int32_t valueTable[entries];
// 1 bank, 0 roll on.
extern const uint8_t decisionTable[entries];

// Lowest total at which the computer banks, by prevFarkles and dice left.
constexpr int bankThreshold[farkleGroups][columns] = {
    {300, 300, 400, 1000, 3050, 16400},
    {300, 300, 350, 950, 3000, 16350},
    {300, 300, 300, 550, 2550, 15900},
};

constexpr int flatIndex(int prevFarkles, int band, int diceLeft) {
    return groupSize * prevFarkles + columns * band + (diceLeft - 1);
}

// The flat index of a position, kept inside the tables: prevFarkles clamped to
// 0..2, totals below 0 read band 0 and totals of 16,450 and more the last band,
// diceLeft clamped to 1..6.
constexpr int clampedIndex(int prevFarkles, int total, int diceLeft) {
    int pf = prevFarkles < 0 ? 0 : (prevFarkles >= farkleGroups ? farkleGroups - 1 : prevFarkles);
    int band = total < 0 ? 0 : total / bandWidth;
    if (band >= bands) band = bands - 1;
    int d = diceLeft < 1 ? 1 : (diceLeft > columns ? columns : diceLeft);
    return flatIndex(pf, band, d);
}

}  // namespace strategy
