// The two-seat chances to win against a brute force over every ordered roll and every set of
// dice set aside, at small goals and for every position; the table's independence from the
// thread count; its stored form and what a damaged or foreign file gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "rules/FarkleAI.h"
#include "rules/WinSolver.h"

namespace {

constexpr int kStep = WinTable::step;

// One Bellman step of the two-seat game for every position, worked out from first principles:
// each ordered roll of n dice, each subset of its dice in which every die scores, the turn
// played on by plain recursion over (turn total, dice), the last turn by its own recursion
// over the points still needed, ties to seat 0. Only the chances of the positions the turn
// leads to are taken from the table under test.
class BruteForce {
  public:
    explicit BruteForce(const WinRules& rules) : r_(rules) {
        for (int n = 1; n <= 6; ++n) {
            int rolls = 1;
            for (int k = 0; k < n; ++k) rolls *= 6;
            std::map<std::set<std::pair<int, int>>, int> seen;  // choices -> ordered rolls
            for (int code = 0; code < rolls; ++code) {
                int faces[6];
                for (int k = 0, c = code; k < n; ++k, c /= 6) faces[k] = c % 6 + 1;
                std::set<std::pair<int, int>> choices;  // (points, dice to roll next)
                for (int mask = 1; mask < (1 << n); ++mask) {
                    int counts[7] = {0, 0, 0, 0, 0, 0, 0};
                    int used = 0;
                    for (int k = 0; k < n; ++k)
                        if (mask & (1 << k)) ++counts[faces[k]], ++used;
                    bool straight = false, threePairs = false;
                    const int points = scoreCounts(counts, rules.scoring, &straight, &threePairs);
                    bool every = true;
                    for (int f = 1; f <= 6; ++f)
                        if (counts[f] && !FarkleAI::dieScores(f, counts, straight, threePairs))
                            every = false;
                    if (points > 0 && every) choices.insert({points, used == n ? 6 : n - used});
                }
                ++seen[choices];
            }
            for (const auto& s : seen) {
                if (s.first.empty())
                    farkle_[n] = double(s.second) / rolls;
                else
                    rolls_[n].push_back(
                        {double(s.second) / rolls, {s.first.begin(), s.first.end()}});
            }
            leastFarkle_ = std::min(leastFarkle_, farkle_[n]);
        }
    }

    // The backup of every position of `table`, in the table's index order.
    std::vector<double> backup(const WinTable& table) {
        const int floor = r_.floor, goal = r_.goal;
        std::vector<double> out(table.size(), -1);
        for (int seat = 0; seat < 2; ++seat)
            for (int a = floor; a < goal; a += kStep)
                for (int b = floor; b < goal; b += kStep)
                    for (int ca = 0; ca <= 2; ++ca)
                        for (int cb = 0; cb <= 2; ++cb)
                            out[table.indexOf(seat, a, b, ca, cb)] =
                                turnStart(table, seat, a, b, ca, cb);
        return out;
    }

    // The chance to reach at least `need` more points in one turn when rolling `dice` now.
    double lastTurn(int need, int dice) {
        auto key = std::make_pair(need, dice);
        auto known = lastMemo_.find(key);
        if (known != lastMemo_.end()) return known->second;
        double sum = 0;
        for (const Roll& roll : rolls_[dice]) {
            double best = 0;
            for (const auto& c : roll.choices)
                best =
                    std::max(best, need - c.first <= 0 ? 1.0 : lastTurn(need - c.first, c.second));
            sum += roll.probability * best;
        }
        return lastMemo_[key] = sum;
    }

  private:
    struct Roll {
        double probability;
        std::vector<std::pair<int, int>> choices;
    };

    double turnStart(const WinTable& table, int seat, int a, int b, int ca, int cb) {
        const int minBank = std::max(r_.minBank, 1);
        // After a farkle: the other seat's turn, this one's chain grown or, as its third, the
        // penalty paid (not below the floor) and the chain over.
        double afterFarkle;
        if (ca == 2 && r_.penalty > 0)
            afterFarkle = 1 - table.values()[table.indexOf(
                                  1 - seat, b, std::max(r_.floor, a - r_.penalty), cb, 0)];
        else
            afterFarkle =
                1 - table.values()[table.indexOf(1 - seat, b, a, cb, std::min(ca + 1, 2))];
        auto bank = [&](int t) {
            const int own = a + t;
            if (own < r_.goal) return 1 - table.values()[table.indexOf(1 - seat, b, own, cb, 0)];
            // The other seat's last turn: it wins with more, or as much as seat 0.
            int need = own - b + (seat == 1 ? 0 : kStep);
            while (need < minBank) need += kStep;
            return 1 - lastTurn(need, 6);
        };
        std::vector<double> memo;  // by turn total / step * 8 + dice; negative: not known yet
        auto value = [&](auto&& self, int t, int dice) -> double {
            const size_t key = static_cast<size_t>(t / kStep) * 8 + dice;
            if (key >= memo.size()) memo.resize(key + 64 * 8, -1);
            if (memo[key] >= 0) return memo[key];
            const bool mayBank = t >= minBank;
            const double banked = mayBank ? bank(t) : 0;
            double v;
            // Far enough past the goal that no roll on can beat banking: it is worth at most
            // 1 - farkle * (1 - afterFarkle).
            if (mayBank && a + t >= r_.goal && 1 - banked <= leastFarkle_ * (1 - afterFarkle)) {
                v = banked;
            } else {
                double roll = farkle_[dice] * afterFarkle;
                for (const Roll& r : rolls_[dice]) {
                    double best = -1;
                    for (const auto& c : r.choices)
                        best = std::max(best, self(self, t + c.first, c.second));
                    roll += r.probability * best;
                }
                v = mayBank ? std::max(roll, banked) : roll;
            }
            memo[key] = v;
            return v;
        };
        return value(value, 0, 6);
    }

    WinRules r_;
    std::vector<Roll> rolls_[7];
    double farkle_[7] = {};
    double leastFarkle_ = 1;
    std::map<std::pair<int, int>, double> lastMemo_;
};

WinRules rulesOf(int goal, int floor, int minBank, int penalty, ScoringRules scoring = {}) {
    WinRules r;
    r.scoring = scoring;
    r.goal = goal;
    r.floor = floor;
    r.minBank = minBank;
    r.penalty = penalty;
    return r;
}

// The default rules' table at goal 1,000, solved once for the tests that read it.
const WinTable& goal1000() {
    static const std::unique_ptr<WinTable> table = WinTable::solve(rulesOf(1000, -1000, 0, 500), 4);
    return *table;
}

TEST(WinSolverTest, EveryPositionAgreesWithTheBruteForceAtSmallGoals) {
    const WinRules cases[] = {
        rulesOf(500, -500, 0, 500),
        rulesOf(1000, -500, 0, 500),
        rulesOf(1000, -500, 300, 0, {500, 1000, true}),
        rulesOf(500, -250, 0, 250, {1000, 2500, false}),
    };
    for (const WinRules& rules : cases) {
        SCOPED_TRACE(WinTable::fileName(rules));
        ASSERT_TRUE(WinTable::supports(rules));
        const auto table = WinTable::solve(rules, 4);
        ASSERT_TRUE(table);
        EXPECT_LE(table->lastChange(), 1e-12);
        BruteForce brute(rules);
        const std::vector<double> expected = brute.backup(*table);
        double worst = 0;
        size_t at = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            const double d = std::fabs(expected[i] - table->values()[i]);
            if (d > worst) worst = d, at = i;
        }
        EXPECT_LT(worst, 1e-10) << "at index " << at;
        // The last turn from the brute force's recursion: seat 1 at 0 must pass the goal.
        const WinPosition last{1, 0, rules.goal, 0, 0};
        EXPECT_NEAR(table->chance(last), brute.lastTurn(rules.goal + kStep, 6), 1e-12);
    }
}

TEST(WinSolverTest, TheTableIsTheSameWhateverTheThreadCount) {
    const WinRules rules = rulesOf(500, -500, 0, 500);
    const auto one = WinTable::solve(rules, 1);
    const auto five = WinTable::solve(rules, 5);
    ASSERT_TRUE(one && five);
    EXPECT_EQ(one->sweeps(), five->sweeps());
    EXPECT_TRUE(one->values() == five->values());
}

TEST(WinSolverTest, ChancesOfBothSeatsAtTheStartAndOnTheLastTurn) {
    const WinTable* table = &goal1000();
    const double first = table->chance({0, 0, 0, 0, 0});
    EXPECT_GT(first, 0.5);
    EXPECT_LT(first, 0.7);
    // On the last turn seat 0 wins a tie, seat 1 needs more: needing 50 points less is better.
    const double seat0 = table->chance({0, 500, 1000, 0, 0});
    const double seat1 = table->chance({1, 500, 1000, 0, 0});
    EXPECT_GT(seat0, seat1);
    const WinTurn turn = table->turn({0, 500, 1000, 0, 0});
    EXPECT_NEAR(turn.rollChance(0, 6), seat0, 1e-15);
    EXPECT_EQ(turn.bankChance(450), 0.0);
    EXPECT_EQ(turn.bankChance(500), 1.0);
    // The turn's own start is the table's chance.
    const WinTurn start = table->turn({1, 300, 600, 1, 2});
    EXPECT_NEAR(start.rollChance(0, 6), table->chance({1, 300, 600, 1, 2}), 1e-11);
}

TEST(WinSolverTest, OptionsWeighBankingAgainstRollingOn) {
    const WinTable* table = &goal1000();
    // 900 behind 950 with 100 in the turn: three 1s reach the goal; banking them leaves the
    // other seat one turn to pass 1,000 (as seat 0 it ties).
    const WinTurn turn = table->turn({1, 0, 950, 0, 0});
    const std::vector<WinOption> options = turn.options({1, 1, 1, 2, 3, 4}, 0);
    const WinOption* best = WinTurn::best(options);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->hold, (std::vector<int>{1, 1, 1}));
    for (const WinOption& o : options) {
        EXPECT_NEAR(o.roll, turn.rollChance(o.points, o.diceToRoll), 1e-15);
        EXPECT_LE(o.chance(), best->chance());
    }
    // A farkle roll offers nothing.
    EXPECT_TRUE(turn.options({2, 3, 4, 6, 6, 2}, 0).empty());
}

TEST(WinSolverTest, AdviceNamesTheChoiceAndTheChance) {
    WinOption roll;
    roll.hold = {1};
    roll.diceToRoll = 5;
    roll.mayBank = true;
    roll.bank = 0.4;
    roll.roll = 0.612;
    EXPECT_EQ(roll.advice(), "Set aside 1 and roll 5 dice: 61% to win");
    WinOption bank = roll;
    bank.hold = {5, 5, 5};
    bank.diceToRoll = 3;
    bank.bank = 0.999;
    EXPECT_EQ(bank.advice("Keep "), "Keep 5 5 5 and bank: >99% to win");
    EXPECT_EQ(percentText(0.001), "<1%");
    EXPECT_EQ(percentText(0.0), "0%");
    EXPECT_EQ(percentText(1.0), "100%");
}

TEST(WinSolverTest, TheStoredFormKeepsTheChancesAndRefusesDamagedOrForeignBytes) {
    const WinRules rules = rulesOf(500, -500, 0, 500);
    const auto table = WinTable::solve(rules, 4);
    ASSERT_TRUE(table);
    const std::string bytes = table->encode();
    std::string why;
    const auto back = WinTable::decode(bytes, rules, &why);
    ASSERT_TRUE(back) << why;
    ASSERT_EQ(back->size(), table->size());
    for (size_t i = 0; i < table->size(); ++i)
        ASSERT_NEAR(back->values()[i], table->values()[i], 0.5 / 65535 + 1e-12);
    EXPECT_EQ(back->sweeps(), table->sweeps());

    struct Case {
        const char* name;
        std::string bytes;
        WinRules rules;
    };
    std::string flipped = bytes;
    flipped[bytes.size() / 2] ^= 0x10;
    WinRules other = rules;
    other.minBank = 300;
    const Case cases[] = {
        {"one bit changed", flipped, rules},
        {"cut short", bytes.substr(0, bytes.size() - 100), rules},
        {"empty", "", rules},
        {"not a table", std::string(200, 'x'), rules},
        {"other rules", bytes, other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        why.clear();
        EXPECT_FALSE(WinTable::decode(c.bytes, c.rules, &why));
        EXPECT_FALSE(why.empty());
    }

    const std::string path = ::testing::TempDir() + "/" + WinTable::fileName(rules);
    ASSERT_TRUE(table->save(path, &why)) << why;
    EXPECT_TRUE(WinTable::load(path, rules, &why)) << why;
    EXPECT_FALSE(WinTable::load(path, other, &why));
    std::remove(path.c_str());
    EXPECT_FALSE(WinTable::load(path, rules, &why));
}

TEST(WinSolverTest, RulesTheTableCannotHoldAreRefusedWithAReason) {
    std::string why;
    EXPECT_FALSE(WinTable::supports(rulesOf(1025, -1000, 0, 500), &why));
    EXPECT_NE(why.find("goal"), std::string::npos);
    EXPECT_FALSE(WinTable::supports(rulesOf(1000, 100, 0, 500), &why));
    EXPECT_FALSE(WinTable::supports(rulesOf(1000, -1000, 0, 525), &why));
    EXPECT_FALSE(WinTable::supports(rulesOf(1000, -1000, 0, 500, {725, 1500, false}), &why));
    EXPECT_TRUE(WinTable::supports(rulesOf(1000, -1000, 350, 0)));
}

}  // namespace
