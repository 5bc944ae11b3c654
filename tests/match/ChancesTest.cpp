// Chances to win from rollouts on the model: a probability per seat, rising with a seat's
// score, repeatable from a seed, played as the computer player plays.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "match/ChanceWorker.h"
#include "match/Chances.h"

namespace {

const bool kComputers[Match::kMaxSeats] = {true, true, true, true};

Match position(const std::vector<int>& totals, int seat) {
    return positionFromTotals(MatchRules{}, totals, seat, 5);
}

Match freshGame(int seats) {
    Match game(MatchRules{}, seats, kComputers);
    game.newGame();
    game.endTurn(false);
    return game;
}

class Chances : public ::testing::Test {
  protected:
    void SetUp() override { FarkleAI::useDefaultRules(); }
    const ComputerMoves moves{ScoringRules{}};
};

}  // namespace

TEST_F(Chances, AreOneProbabilityPerSeatSummingToOne) {
    for (int seats = 1; seats <= 4; ++seats) {
        ChanceEstimate e = estimateChances(freshGame(seats), moves, 2000, 7);
        ASSERT_EQ(static_cast<size_t>(seats), e.chances.size());
        EXPECT_EQ(2000, e.rollouts);
        EXPECT_NEAR(1.0, std::accumulate(e.chances.begin(), e.chances.end(), 0.0), 1e-12);
        for (double c : e.chances) {
            EXPECT_GE(c, 0.0);
            EXPECT_LE(c, 1.0);
        }
    }
    // One seat always wins its own game.
    EXPECT_EQ(1.0, estimateChances(freshGame(1), moves, 100, 7).chances[0]);
}

TEST_F(Chances, RiseWithASeatsScore) {
    double last = -1;
    for (int score : {0, 1000, 3000, 6000, 9000}) {
        ChanceEstimate e = estimateChances(position({score, 2000, 2000}, 1), moves, 10000, 3);
        EXPECT_GT(e.chances[0], last + 0.02) << score;
        last = e.chances[0];
    }
    // In the last-chance round the last seat to play wins only by passing the leader in this
    // one turn: seldom, and the more seldom the more it lacks.
    ChanceEstimate near = estimateChances(position({10500, 9000}, 1), moves, 10000, 3);
    ChanceEstimate far = estimateChances(position({10500, 7500}, 1), moves, 10000, 3);
    EXPECT_LT(far.chances[1], near.chances[1]);
    EXPECT_LT(near.chances[1], 0.5);
    EXPECT_GT(far.chances[1], 0.0);
}

TEST_F(Chances, RepeatFromTheirSeed) {
    const Match start = position({1500, 700}, 0);
    ChanceEstimate a = estimateChances(start, moves, 3000, 11);
    ChanceEstimate b = estimateChances(start, moves, 3000, 11);
    ChanceEstimate c = estimateChances(start, moves, 3000, 12);
    EXPECT_EQ(a.chances, b.chances);
    EXPECT_NE(a.chances, c.chances);
    EXPECT_NEAR(a.chances[0], c.chances[0], 0.05);
}

// The rollouts play as the model's own computer seats do: the same dice give the same game.
TEST_F(Chances, PlayAsTheComputerPlayerDoesOnTheModel) {
    for (int game = 0; game < 200; ++game) {
        Match fast = freshGame(3);
        Match model = fast;
        RolloutDice fastDice(game), modelDice(game);
        const int winner = playOut(fast, moves, fastDice);

        FarkleAI ai;
        while (true) {
            int faces[Match::kDice];
            for (int die = 0; die < Match::kDice; ++die)
                faces[die] = model.isHeld(die) ? 1 : modelDice.face();
            model.roll(faces);
            bool over = model.judgeRoll().farkle;
            if (!over) {
                // The computer's own choice, worked out from the free dice each time.
                const std::vector<IndexedValue> free = model.freeDice();
                Match::ComputerMove move;
                move.bank = ai.chooseMove(free.data(), int(free.size()), move.dice, &move.count,
                                          model.baseScore(), model.prevFarkles(), model.deficit());
                model.playComputerMove(move);
                over = move.bank;
            }
            if (over && model.endTurn().step == Match::Step::GameOver) break;
        }
        ASSERT_EQ(model.scores(), fast.scores()) << "game " << game;
        ASSERT_EQ(model.winner(), winner) << "game " << game;
    }
}

TEST_F(Chances, StartFromWhatTheTotalsTell) {
    MatchRules rules;
    rules.goal = 5000;
    // Seat 2 of 3 reached the goal first; seat 0 has had its last chance; seat 1 plays last.
    Match game = positionFromTotals(rules, {4000, 3000, 5200}, 1, 7);
    EXPECT_EQ(6, game.round());
    EXPECT_EQ(1, game.currentPlayer());
    EXPECT_EQ(3000, game.totalScore(1));
    EXPECT_EQ(5200, game.totalScore(2));
    EXPECT_TRUE(game.isLastChance());
    EXPECT_TRUE(game.hadLastChance(0));
    EXPECT_FALSE(game.hadLastChance(1));
    EXPECT_EQ(2200, game.deficit());
    // Round 1, seat 1 to play: only seat 0 has played.
    game = positionFromTotals(rules, {450, 0, 0}, 1, 1);
    EXPECT_EQ(0, game.round());
    EXPECT_FALSE(game.isLastChance());
    EXPECT_EQ(450, game.totalScore(0));
}

TEST_F(Chances, StopWhenAskedWithTheGamesPlayedSoFar) {
    std::atomic<bool> stop{true};
    ChanceEstimate e = estimateChances(freshGame(2), moves, 10000, 1, &stop);
    EXPECT_EQ(0, e.rollouts);
    EXPECT_EQ(std::vector<double>({0.0, 0.0}), e.chances);
}

TEST(ChanceWorker, AnswersTheLatestQuestionOnItsOwnThread) {
    FarkleAI::useDefaultRules();
    ChanceWorker worker{ScoringRules{}};
    ChanceEstimate answer;
    EXPECT_FALSE(worker.take(&answer));
    worker.wait();  // nothing asked: returns at once

    const Match ahead = position({6000, 0}, 0);
    const Match behind = position({0, 6000}, 0);
    worker.request(ahead, 20000, 5);
    const int latest = worker.request(behind, 2000, 5);
    worker.wait();
    int question = 0;
    ASSERT_TRUE(worker.take(&answer, &question));
    EXPECT_EQ(latest, question);
    EXPECT_EQ(2000, answer.rollouts);
    EXPECT_LT(answer.chances[0], 0.5);
    // Taken once; what the same question gives without a thread.
    EXPECT_FALSE(worker.take(&answer));
    EXPECT_FALSE(worker.busy());
    const ComputerMoves moves{ScoringRules{}};
    EXPECT_EQ(estimateChances(behind, moves, 2000, 5).chances, answer.chances);
}

// Seeds in a row (the table asks with the turn's number) roll unrelated dice: no seed replays
// another's faces moved by a few dice.
TEST_F(Chances, NeighbouringSeedsRollUnrelatedDice) {
    auto faces = [](uint64_t seed) {
        RolloutDice dice(seed);
        std::vector<int> f(400);
        for (int& face : f) face = dice.face();
        return f;
    };
    struct Pair {
        uint64_t a, b;
    };
    std::vector<Pair> pairs;
    for (uint64_t s : {uint64_t(1), uint64_t(2), uint64_t(41)}) {
        pairs.push_back({s, s + 1});
        pairs.push_back({rolloutSeed(s, 0), rolloutSeed(s + 1, 0)});  // two estimates in a row
        pairs.push_back({rolloutSeed(s, 3), rolloutSeed(s + 1, 3)});
        pairs.push_back({rolloutSeed(s, 0), rolloutSeed(s, 1)});  // two rollouts of one
    }
    for (const Pair& p : pairs) {
        {
            const uint64_t seed = p.a, other = p.b;
            const std::vector<int> a = faces(seed), b = faces(other);
            for (int shift = 0; shift < 8; ++shift) {
                int same = 0;
                for (size_t i = 0; i + size_t(shift) < a.size(); ++i)
                    same += a[i + size_t(shift)] == b[i];
                // One face in six agrees by chance; a shifted copy agrees everywhere.
                EXPECT_LT(same, 120) << seed << " " << other << " shifted by " << shift;
            }
        }
    }
}

// A rollout's copy of its position is the position, whatever the game it reuses had been.
TEST_F(Chances, PlayingFromAPositionCopiesItWhicheverGameWasThere) {
    MatchRules rules;
    rules.goal = 3000;
    const Match positions[] = {freshGame(2), positionFromTotals(rules, {2500, 3100, 800}, 2, 9),
                               positionFromTotals(MatchRules(), {4500, 6100, 3800}, 1, 12)};
    Match game = freshGame(4);
    RolloutDice dice(3);
    for (int pass = 0; pass < 3; ++pass)
        for (const Match& position : positions) {
            game.playFrom(position);
            EXPECT_EQ(game.scores(), position.scores());
            EXPECT_EQ(game.phase(), position.phase());
            EXPECT_EQ(game.currentPlayer(), position.currentPlayer());
            EXPECT_EQ(game.round(), position.round());
            EXPECT_EQ(game.playersCount(), position.playersCount());
            EXPECT_EQ(game.isLastChance(), position.isLastChance());
            EXPECT_EQ(game.rules().goal, position.rules().goal);
            for (int seat = 0; seat < Match::kMaxSeats; ++seat) {
                EXPECT_EQ(game.totalScore(seat), position.totalScore(seat));
                EXPECT_EQ(game.hadLastChance(seat), position.hadLastChance(seat));
            }
            // And it plays on as the position itself would.
            Match copy = position;
            RolloutDice a(pass), b(pass);
            EXPECT_EQ(playOut(game, moves, a), playOut(copy, moves, b));
            EXPECT_EQ(game.scores(), copy.scores());
        }
}

// The figures for a seed are what they have always been: any change to the model's turn flow,
// the move table or the rollouts' dice that plays other games shows here. The wins were
// counted once; they are not derived from the code they check.
TEST(ChanceFigures, StayWhatTheyWereForEverySeed) {
    struct Case {
        const char* name;
        MatchRules rules;
        Match position;
        int rollouts;
        uint64_t seed;
        std::vector<int> wins;
    };
    MatchRules variant;
    variant.scoring = {750, 1500, true};
    variant.goal = 5000;
    variant.minBankScore = 350;
    variant.threeFarklesPenalty = 0;
    MatchRules defaults;
    Match twoFarklesBehind(defaults, 2, kComputers);
    twoFarklesBehind.resume(2, 0, 2, {{-1, 350, 0, 0}, {-1, -1, 0, 0}, {0, 0, 0, 0}});
    std::vector<Case> cases = {
        {"fresh two seats", defaults, freshGame(2), 3000, 1, {1673, 1327}},
        {"fresh four seats", defaults, freshGame(4), 3000, 77, {895, 774, 688, 643}},
        {"mid game",
         defaults,
         positionFromTotals(defaults, {4500, 6100, 3800}, 1, 12),
         3000,
         5,
         {541, 2141, 318}},
        {"last chance",
         defaults,
         positionFromTotals(defaults, {9200, 10350, 7600}, 2, 20),
         3000,
         12345,
         {664, 2286, 50}},
        {"two farkles behind", defaults, twoFarklesBehind, 3000, 9, {1473, 1527}},
        {"other rules",
         variant,
         positionFromTotals(variant, {1500, 2200}, 0, 6),
         3000,
         2,
         {1299, 1701}},
    };
    for (Case& c : cases) {
        const ComputerMoves moves(c.rules.scoring);
        const ChanceEstimate e = estimateChances(c.position, moves, c.rollouts, c.seed);
        std::vector<int> wins;
        for (double p : e.chances) wins.push_back(int(p * e.rollouts + 0.5));
        EXPECT_EQ(c.rollouts, e.rollouts) << c.name;
        EXPECT_EQ(c.wins, wins) << c.name;
    }
}

// Whole games for a seed are the same games: every entry of every round, the rounds and the
// winner, folded into one number.
TEST(ChanceFigures, PlayTheSameGamesForEverySeed) {
    const uint64_t kDigests[] = {17001659590018029147ULL, 11833256992051385028ULL,
                                 17918568234361657836ULL, 6465004946295062720ULL};
    for (int seats = 1; seats <= 4; ++seats) {
        MatchRules rules;
        rules.scoring.doubling = seats % 2 == 0;
        const ComputerMoves moves(rules.scoring);
        uint64_t digest = 1469598103934665603ULL;
        auto fold = [&digest](long v) { digest = (digest ^ uint64_t(v)) * 1099511628211ULL; };
        Match game(rules, seats, kComputers);
        for (int g = 0; g < 500; ++g) {
            game.newGame();
            game.endTurn(false);
            RolloutDice dice(rolloutSeed(42, g));
            fold(playOut(game, moves, dice));
            fold(game.round());
            for (const std::vector<int>& row : game.scores())
                for (int entry : row) fold(entry);
        }
        EXPECT_EQ(kDigests[seats - 1], digest) << seats << " seats";
    }
}
