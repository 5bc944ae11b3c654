/*
 * Prices a Farkle turn by working backwards from totals high enough that banking is best. The
 * constructor reduces the rolls of one to six dice to their useful keeps and chances, then fills a
 * table of roll values from the highest band down to zero. Queries read that table, or a closed
 * formula above it, and the coaching options are built on those queries. Solvers are shared
 * through a locked cache and are not changed after construction.
 */
#include "rules/TurnSolver.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "rules/DistinctRolls.h"

// Divisibility matters because points are stored as whole steps: a straight of 1525 would be cut
// to 30 steps, or 1500 points.
bool TurnSolver::supports(const ScoringRules& scoring) {
    return scoring.threePairs > 0 && scoring.threePairs % step == 0 && scoring.straight > 0 &&
           scoring.straight % step == 0;
}

TurnSolver::TurnSolver(const TurnRules& rules) : rules_(rules) {
    assert(supports(rules.scoring) && rules.minBank <= maxMinBank);
    // With asserts compiled out this still bounds the table: a minimum of 100000 alone asks for
    // 2000 bands of six values.
    rules_.minBank = std::min(rules_.minBank, maxMinBank);
    // The value of a position only grows with its total (the same play gains the difference
    // or farkles alike), so of the keeps that use the same number of dice only the one with the
    // most points matters.
    for (int n = 1; n <= 6; ++n) {
        const double all = std::pow(6.0, n);
        forEachDistinctRoll(n, [&](const int* counts, double ways) {
            Outcome outcome{ways / all, {}};
            int bestPoints[7] = {0, 0, 0, 0, 0, 0, 0};
            forEachScoringHold(counts, rules_.scoring, [&](const int*, int dice, int points) {
                bestPoints[dice] = std::max(bestPoints[dice], points);
            });
            int top = 0;
            for (int used = 1; used <= n; ++used) {
                // Scoring keeps are worth more than 0, so 0 means that no keep uses this many
                // dice.
                if (bestPoints[used] == 0) continue;
                outcome.keeps.push_back({bestPoints[used] / step, used});
                top = std::max(top, bestPoints[used]);
            }
            // The mean is weighted by chance over all rolls, not divided by the chance to score,
            // so rollValue adds it as it is.
            if (outcome.keeps.empty())
                farkleChance_[n] += outcome.probability;
            else
                meanBestPoints_[n] += outcome.probability * top;
            outcomes_[n].push_back(std::move(outcome));
        });
    }

    // Once every position a roll can lead to banks, rolling n dice at total T is worth
    // (1 - farkle) T + meanBest + farkle * farklePoints, below T from
    // meanBest / farkle + farklePoints on. From the first band past that for every n (and
    // past the bank floor), every position banks; below it values come from the band up,
    // since every keep raises the total.
    double top = std::max(rules_.minBank, 1);
    for (int n = 1; n <= 6; ++n)
        top = std::max(top, meanBestPoints_[n] / farkleChance_[n] + rules_.farklePoints);
    // Rounding up keeps the first untabled total at or past the limit: 310 gives 6.2, so band 7,
    // which is 350.
    topBand_ = static_cast<int>(std::ceil(top / step));

    roll_.assign(static_cast<size_t>(topBand_) * 6, 0.0);
    for (int band = topBand_ - 1; band >= 0; --band) {
        for (int n = 1; n <= 6; ++n) {
            double expected = 0;
            for (const Outcome& o : outcomes_[n]) {
                if (o.keeps.empty()) {
                    expected += o.probability * rules_.farklePoints;
                    continue;
                }
                // Starts far below zero because a negative farklePoints can make every reachable
                // value negative.
                double best = -1e300;
                // From band 6 with three dice, a keep of 2 steps using one die reads band 8 with
                // two dice, a row already filled.
                for (const Keep& k : o.keeps)
                    best = std::max(best, valueAt(band + k.steps, k.used == n ? 6 : n - k.used));
                expected += o.probability * best;
            }
            roll_[static_cast<size_t>(band) * 6 + n - 1] = expected;
        }
    }
}

const TurnSolver& TurnSolver::forRules(const TurnRules& rules) {
    static std::mutex lock;
    static std::map<TurnRules, std::unique_ptr<TurnSolver>> solved;
    TurnRules bounded = rules;
    // Bounded before the lookup, so that all higher minimums share one entry.
    bounded.minBank = std::min(bounded.minBank, maxMinBank);
    std::lock_guard<std::mutex> guard(lock);
    // The map owns solvers by pointer and drops none, so returned references stay valid. The lock
    // is held while building, so two threads cannot solve the same rules twice.
    std::unique_ptr<TurnSolver>& solver = solved[bounded];
    if (!solver) solver = std::make_unique<TurnSolver>(bounded);
    return *solver;
}

bool TurnSolver::mayBank(int total) const {
    return total >= std::max(rules_.minBank, 1);
}

double TurnSolver::valueAt(int band, int dice) const {
    const int total = band * step;
    if (band >= topBand_) return total;
    const double roll = roll_[static_cast<size_t>(band) * 6 + dice - 1];
    // Below the minimum the player has to roll, even where the total is worth more.
    return mayBank(total) ? std::max<double>(total, roll) : roll;
}

double TurnSolver::rollValue(int total, int dice) const {
    assert(total >= 0 && total % step == 0 && dice >= 1 && dice <= 6);
    const int band = total / step;
    if (band < topBand_) return roll_[static_cast<size_t>(band) * 6 + dice - 1];
    // With farkle chance 0.25, mean 150 and no penalty, rolling at 1000 is worth 750 + 150 = 900,
    // less than banking.
    return (1 - farkleChance_[dice]) * total + meanBestPoints_[dice] +
           farkleChance_[dice] * rules_.farklePoints;
}

double TurnSolver::value(int total, int dice) const {
    assert(total >= 0 && total % step == 0);
    return valueAt(total / step, dice);
}

int TurnSolver::bankThreshold(int dice) const {
    int band = topBand_;
    while (band > 0) {
        const int total = (band - 1) * step;
        // Equal values count as banking. With a minimum of 320, the walk stops at 300 at the
        // latest and so returns no less than 350.
        if (!mayBank(total) || rollValue(total, dice) > total) break;
        --band;
    }
    return band * step;
}

std::vector<CoachOption> TurnSolver::options(const std::vector<int>& faces, int total) const {
    assert(faces.size() >= 1 && faces.size() <= 6);
    int counts[7] = {0, 0, 0, 0, 0, 0, 0};
    for (int face : faces) {
        assert(face >= 1 && face <= 6);
        ++counts[face];
    }
    const int rolled = static_cast<int>(faces.size());
    std::vector<CoachOption> list;
    forEachScoringHold(counts, rules_.scoring, [&](const int* hold, int dice, int points) {
        CoachOption option;
        for (int f = 1; f <= 6; ++f) option.hold.insert(option.hold.end(), hold[f], f);
        option.points = points;
        option.diceToRoll = dice == rolled ? 6 : rolled - dice;
        option.bank = total + points;
        option.mayBank = mayBank(option.bank);
        option.roll = rollValue(option.bank, option.diceToRoll);
        list.push_back(std::move(option));
    });
    // Gives 5, then 1 1, then 1 5. Since best() keeps the first of equals, ties go to the option
    // with fewer dice.
    std::sort(list.begin(), list.end(), [](const CoachOption& a, const CoachOption& b) {
        if (a.hold.size() != b.hold.size()) return a.hold.size() < b.hold.size();
        return a.hold < b.hold;
    });
    return list;
}

// The result points into the given vector, so it must not outlive or be used after changes to that
// vector.
const CoachOption* TurnSolver::best(const std::vector<CoachOption>& options) {
    const CoachOption* best = nullptr;
    for (const CoachOption& o : options)
        if (!best || o.expected() > best->expected()) best = &o;
    return best;
}

std::string CoachOption::holdText() const {
    std::string text;
    for (int face : hold) text += (text.empty() ? "" : " ") + std::to_string(face);
    return text;
}

std::string CoachOption::advice(const std::string& lead) const {
    const std::string start = lead + holdText() + " and ";
    // The bank total is exact, while the roll value is an expectation rounded to a whole point,
    // 411.6 to 412.
    if (banks()) return start + "bank " + std::to_string(bank);
    const std::string dice = diceToRoll == 1 ? "1 die" : std::to_string(diceToRoll) + " dice";
    return start + "roll " + dice + ": about " + std::to_string(std::lround(roll));
}
