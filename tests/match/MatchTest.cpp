// The game model's turn flow, played turn by turn with chosen faces: no screen, no clock.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "match/Match.h"

namespace {

using Step = Match::Step;

// Turn outcomes the tests play, each from one roll of six dice.
enum Outcome { F = -1, P100 = 100, P150 = 150, P500 = 500, P1000 = 1000, P1050 = 1050 };

struct Roll {
    std::vector<int> faces;
    std::vector<int> keep;  // die numbers; empty for a farkle
};

Roll rollFor(int outcome) {
    switch (outcome) {
        case F:
            return {{2, 3, 4, 6, 6, 3}, {}};
        case P100:
            return {{1, 2, 3, 4, 6, 6}, {0}};
        case P150:
            return {{1, 5, 2, 3, 4, 6}, {0, 1}};
        case P500:
            return {{5, 5, 5, 2, 3, 4}, {0, 1, 2}};
        case P1000:
            return {{1, 1, 1, 2, 3, 4}, {0, 1, 2}};
        case P1050:
            return {{1, 1, 1, 5, 2, 3}, {0, 1, 2, 3}};
    }
    ADD_FAILURE() << "no roll for " << outcome;
    return {};
}

void rollFaces(Match& m, const std::vector<int>& faces) {
    int all[Match::kDice] = {1, 1, 1, 1, 1, 1};
    int k = 0;
    for (int die = 0; die < Match::kDice; ++die)
        if (!m.isHeld(die) && k < int(faces.size())) all[die] = faces[k++];
    m.roll(all);
}

bool devicesNone[Match::kMaxSeats] = {};

// The scoring rules of a fresh install for every test (three pairs 750, straight 1500).
class DefaultRules : public testing::Environment {
    void SetUp() override { FarkleAI::useDefaultRules(); }
};
const testing::Environment* const defaultRules =
    testing::AddGlobalTestEnvironment(new DefaultRules);

Match newMatch(int seats, MatchRules rules = MatchRules()) {
    Match m(rules, seats, devicesNone);
    m.newGame();
    EXPECT_EQ(m.endTurn(false).step, Step::NextTurn);
    return m;
}

// One human turn of one roll: a farkle, or the kept dice banked.
Match::TurnEnd play(Match& m, int outcome) {
    const Roll r = rollFor(outcome);
    rollFaces(m, r.faces);
    const Match::Judgement j = m.judgeRoll();
    EXPECT_EQ(j.farkle, r.keep.empty()) << outcome;
    for (int die : r.keep) EXPECT_TRUE(m.hold(die));
    if (!j.farkle) {
        EXPECT_EQ(m.turnScore(), outcome);
        EXPECT_TRUE(m.bank());
    }
    return m.endTurn();
}

// Plays `outcomes` seat after seat until the game ends; the seats that played, in order.
std::vector<int> playOut(Match& m, const std::vector<int>& outcomes, Match::TurnEnd* last) {
    std::vector<int> seats;
    for (int outcome : outcomes) {
        seats.push_back(m.currentPlayer());
        *last = play(m, outcome);
        if (last->step == Step::GameOver) break;
    }
    return seats;
}

TEST(MatchTurns, AFreshGameStartsSeatZeroInRoundOne) {
    Match m = newMatch(3);
    EXPECT_EQ(m.currentPlayer(), 0);
    EXPECT_EQ(m.round(), 0);
    ASSERT_EQ(m.scores().size(), 1u);
    EXPECT_EQ(m.scores()[0], std::vector<int>(4, 0));
    EXPECT_EQ(m.line(), -1);
    EXPECT_FALSE(m.isLastChance());
}

TEST(MatchTurns, BankingEntersThePointsAndPassesTheTurnRoundAfterRound) {
    Match m = newMatch(2);
    Match::TurnEnd e = play(m, P150);
    EXPECT_TRUE(e.recorded);
    EXPECT_EQ(e.seat, 0);
    EXPECT_EQ(e.round, 0);
    EXPECT_EQ(e.result, 150);
    EXPECT_FALSE(e.newRound);
    EXPECT_EQ(m.currentPlayer(), 1);
    e = play(m, F);
    EXPECT_EQ(e.result, -1);
    EXPECT_TRUE(e.newRound);
    EXPECT_EQ(m.round(), 1);
    EXPECT_EQ(m.currentPlayer(), 0);
    EXPECT_EQ(m.scores()[0], (std::vector<int>{150, -1, 0, 0}));
    EXPECT_EQ(m.totalScore(0), 150);
    EXPECT_EQ(m.totalScore(1), 0);
}

TEST(MatchTurns, RollsAreFarklesExactlyWhenNoFreeDieScores) {
    struct Case {
        std::vector<int> faces;
        unsigned scoring;  // bit per die
    } cases[] = {
        {{2, 2, 3, 3, 4, 4}, 0b111111},  // three pairs
        {{2, 2, 2, 3, 4, 6}, 0b000111},  // three of a kind
        {{2, 3, 4, 6, 6, 3}, 0},        {{1, 2, 3, 4, 5, 6}, 0b111111}, {{6, 6, 4, 4, 2, 3}, 0},
        {{5, 2, 3, 4, 6, 6}, 0b000001}, {{2, 1, 3, 4, 6, 6}, 0b000010},
    };
    for (const Case& c : cases) {
        Match m = newMatch(1);
        rollFaces(m, c.faces);
        EXPECT_EQ(m.scoringFreeDice(), c.scoring) << testing::PrintToString(c.faces);
        EXPECT_EQ(m.judgeRoll().farkle, c.scoring == 0) << testing::PrintToString(c.faces);
    }
    // Held dice are not judged again: a 1 held after the first roll does not save the second.
    Match m = newMatch(1);
    rollFaces(m, {1, 2, 3, 4, 6, 6});
    ASSERT_FALSE(m.judgeRoll().farkle);
    m.hold(0);
    rollFaces(m, {2, 3, 4, 6, 6});
    EXPECT_EQ(m.scoringFreeDice(), 0u);
    const Match::Judgement j = m.judgeRoll();
    EXPECT_TRUE(j.farkle);
    EXPECT_EQ(j.diceRolled, 5);
    EXPECT_EQ(m.turnScore(), -1);
}

TEST(MatchTurns, ThreeFarklesInARowCostThePenaltyOnTheThirdAndSixth) {
    struct Case {
        int penalty;
        std::vector<int> seat0;  // seat 0's outcomes, round after round (seat 1 banks 100)
        std::vector<int> entries;
        int total;
    } cases[] = {
        {500, {F, F, F, F, F, F}, {-1, -1, -500, -1, -1, -500}, -1000},
        {1000, {F, F, P100, F, F, F}, {-1, -1, 100, -1, -1, -1000}, -900},
        {500, {F, F, P100, F, F, F, F}, {-1, -1, 100, -1, -1, -500, -1}, -400},
        {0, {F, F, F, F, F, F}, {-1, -1, -1, -1, -1, -1}, 0},
    };
    for (const Case& c : cases) {
        MatchRules rules;
        rules.threeFarklesPenalty = c.penalty;
        Match m = newMatch(2, rules);
        for (int outcome : c.seat0) {
            play(m, outcome);
            play(m, P100);
        }
        for (size_t r = 0; r < c.entries.size(); ++r)
            EXPECT_EQ(m.scores()[r][0], c.entries[r]) << "penalty " << c.penalty << " round " << r;
        EXPECT_EQ(m.totalScore(0), c.total);
    }
}

TEST(MatchTurns, PrevFarklesLooksOnlyAtEarlierRounds) {
    Match m = newMatch(1);
    play(m, F);
    EXPECT_EQ(m.prevFarkles(), 1);
    play(m, F);
    EXPECT_EQ(m.prevFarkles(), 2);
    rollFaces(m, rollFor(F).faces);
    m.judgeRoll();  // the third: the entry of this round does not count yet
    EXPECT_EQ(m.prevFarkles(), 2);
    EXPECT_EQ(m.turnScore(), -500);
}

TEST(MatchTurns, HoldingAndReleasingRescoreTheDiceOfTheCurrentRollOnly) {
    Match m = newMatch(1);
    rollFaces(m, {5, 1, 5, 2, 3, 4});
    m.judgeRoll();
    m.hold(0);
    m.hold(1);
    m.hold(2);
    const Match::Selection& s = m.selection();
    EXPECT_EQ(s.points, 200);
    ASSERT_EQ(s.count, 3);
    // Ascending face, the later die first among equal faces.
    EXPECT_EQ((std::vector<int>(s.order, s.order + 3)), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(m.turnScore(), 200);
    EXPECT_TRUE(m.release(2));
    EXPECT_EQ(m.turnScore(), 150);
    EXPECT_FALSE(m.release(3));  // never held

    rollFaces(m, {5, 2, 2, 3});  // dice 2 to 5
    m.judgeRoll();
    EXPECT_EQ(m.baseScore(), 150);
    EXPECT_FALSE(m.release(0));  // held after the first roll: fixed
    EXPECT_FALSE(m.hold(0));
    m.hold(3);  // a 2: scores nothing
    EXPECT_TRUE(m.selection().wrongDice);
    EXPECT_TRUE(m.selection().wrong[3]);
    EXPECT_FALSE(m.mayBank());
    m.release(3);
    m.hold(2);
    EXPECT_FALSE(m.selection().wrongDice);
    EXPECT_EQ(m.turnScore(), 200);
    EXPECT_EQ(m.holdCount(), 1);
    EXPECT_EQ(m.totalHoldCount(), 3);
}

TEST(MatchTurns, HotDiceOnlyWhenAllSixAreHeldAndNoneIsWrong) {
    struct Case {
        std::vector<int> faces;
        bool hot;
    } cases[] = {
        {{2, 2, 3, 3, 6, 6}, true},                                // three pairs
        {{1, 2, 3, 4, 5, 6}, true},                                // a straight
        {{1, 1, 1, 5, 5, 1}, true},  {{1, 5, 2, 2, 2, 6}, false},  // the 6 scores nothing
        {{1, 5, 1, 5, 1, 3}, false},
    };
    for (const Case& c : cases) {
        Match m = newMatch(1);
        rollFaces(m, c.faces);
        m.judgeRoll();
        for (int die = 0; die < 6; ++die) m.hold(die);
        EXPECT_EQ(m.selection().hotDice, c.hot) << testing::PrintToString(c.faces);
        EXPECT_EQ(m.selection().wrongDice, !c.hot) << testing::PrintToString(c.faces);
    }
}

TEST(MatchTurns, HotDiceGoOnWithSixFreshDiceAndThePointsKept) {
    Match m = newMatch(2);
    rollFaces(m, {2, 2, 3, 3, 6, 6});
    m.judgeRoll();
    for (int die = 0; die < 6; ++die) m.hold(die);
    EXPECT_EQ(m.turnScore(), 750);
    Match::TurnEnd e = m.endTurn();
    EXPECT_EQ(e.step, Step::HotDice);
    EXPECT_FALSE(e.recorded);
    EXPECT_EQ(m.currentPlayer(), 0);
    EXPECT_EQ(m.line(), -1);
    EXPECT_EQ(m.baseScore(), 750);
    EXPECT_EQ(m.totalHoldCount(), 0);
    rollFaces(m, {5, 2, 3, 4, 6, 6});
    m.judgeRoll();
    m.hold(0);
    EXPECT_EQ(m.turnScore(), 800);
    EXPECT_TRUE(m.bank());
    e = m.endTurn();
    EXPECT_EQ(e.result, 800);
    EXPECT_EQ(m.currentPlayer(), 1);

    // Banked with all six held: the whole turn is banked, no continuation.
    rollFaces(m, {1, 1, 1, 1, 1, 1});
    m.judgeRoll();
    for (int die = 0; die < 6; ++die) m.hold(die);
    EXPECT_TRUE(m.bank());
    e = m.endTurn();
    EXPECT_EQ(e.step, Step::NextTurn);
    EXPECT_EQ(e.result, 4000);
}

TEST(MatchTurns, BankIsOfferedFromTheMinimumBankAndNeverAtNoPoints) {
    struct Case {
        int minBank;
        std::vector<int> faces;
        std::vector<int> hold;
        bool mayBank;
    } cases[] = {
        {0, {1, 2, 3, 4, 6, 6}, {}, false},  // nothing held: 0 points
        {0, {5, 2, 3, 4, 6, 6}, {0}, true},
        {100, {5, 2, 3, 4, 6, 6}, {0}, false},
        {300, {1, 1, 5, 2, 3, 4}, {0, 1}, false},
        {300, {1, 1, 5, 2, 3, 4}, {0, 1, 2}, false},  // 250
        {300, {1, 1, 1, 2, 3, 4}, {0}, false},
        {300, {5, 5, 5, 2, 3, 4}, {0, 1, 2}, true},
        {300, {5, 5, 5, 2, 3, 4}, {0, 1, 2, 3}, false},  // a wrong die
    };
    for (const Case& c : cases) {
        MatchRules rules;
        rules.minBankScore = c.minBank;
        Match m = newMatch(1, rules);
        rollFaces(m, c.faces);
        m.judgeRoll();
        for (int die : c.hold) m.hold(die);
        EXPECT_EQ(m.mayBank(), c.mayBank) << c.minBank << " " << m.turnScore();
        EXPECT_EQ(m.bank(), c.mayBank);
        EXPECT_EQ(m.isBanked(), c.mayBank);
    }
    // A computer seat never takes the Bank button.
    bool devices[Match::kMaxSeats] = {true};
    Match m(MatchRules(), 1, devices);
    m.newGame();
    m.endTurn(false);
    rollFaces(m, {5, 5, 5, 2, 3, 4});
    m.judgeRoll();
    const int held[] = {0, 1, 2};
    m.holdDice(held, 3);
    EXPECT_FALSE(m.mayBank());
}

TEST(MatchTurns, AfterARollBankTakesThePointsSecuredBeforeIt) {
    Match m = newMatch(2);
    rollFaces(m, {1, 2, 3, 4, 6, 6});
    m.judgeRoll();
    m.hold(0);
    rollFaces(m, {5, 2, 3, 4, 6});
    m.judgeRoll();
    EXPECT_TRUE(m.mayBank());
    EXPECT_TRUE(m.bank());
    EXPECT_EQ(m.endTurn().result, 100);
}

TEST(MatchLastChance, EveryOtherSeatPlaysOnceMoreAndTheHighestTotalWins) {
    // Seat 1 of 3 reaches the goal of 1000 in round 1; seats 2 and 0 play once more.
    struct Case {
        int seat2, seat0;
        int winner, total;
    } cases[] = {
        {F, P1050, 0, 1050},  // overtaken by seat 0
        {F, P1000, 0, 1000},  // a tie: the lowest seat wins
        {P1050, F, 2, 1050},
        {F, F, 1, 1000},
    };
    for (const Case& c : cases) {
        MatchRules rules;
        rules.goal = 1000;
        Match m = newMatch(3, rules);
        play(m, F);
        Match::TurnEnd e = play(m, P1000);
        EXPECT_TRUE(e.lastChanceBegins);
        EXPECT_TRUE(m.isLastChance());
        EXPECT_EQ(m.currentPlayer(), 2);
        e = play(m, c.seat2);
        EXPECT_FALSE(e.lastChanceBegins);
        EXPECT_EQ(e.step, Step::NextTurn);
        EXPECT_EQ(m.currentPlayer(), 0);
        EXPECT_EQ(m.round(), 1);
        EXPECT_EQ(m.deficit(), m.maxScore());
        e = play(m, c.seat0);
        EXPECT_EQ(e.step, Step::GameOver);
        EXPECT_TRUE(e.recorded);
        EXPECT_EQ(m.winner(), c.winner);
        EXPECT_EQ(m.winnerTotal(), c.total);
        EXPECT_EQ(m.winnerTied(), c.seat0 == P1000);
    }
}

// A game stopped early (a rollout at its round bound) is won by the leader then, whatever the
// sign of the totals; the lowest of equal seats as ever.
TEST(MatchLastChance, TheLeaderWinsWhateverTheSignOfTheTotals) {
    const struct {
        std::vector<int> totals;
        int winner;
    } cases[] = {{{-1500, -500, -1000}, 1}, {{-500, -500, -1000}, 0}, {{-100, 50, 0}, 1}};
    for (const auto& c : cases) {
        Match m = newMatch(3);
        m.resume(0, 0, 3, {{c.totals[0], c.totals[1], c.totals[2], 0}});
        EXPECT_EQ(m.winner(), c.winner) << c.totals[0] << " " << c.totals[1];
        EXPECT_EQ(m.winnerTotal(), c.totals[size_t(c.winner)]);
    }
}

TEST(MatchLastChance, WhatEachSeatNeedsToWinAndABankThatCannot) {
    // Seat 1 of 3 reaches 1000; seat 2 needs to pass it, seat 0 wins a tie (the earlier seat).
    MatchRules rules;
    rules.goal = 1000;
    Match m = newMatch(3, rules);
    EXPECT_EQ(m.pointsToWin(0), 0);  // no last-chance round yet
    play(m, F);
    play(m, P1000);
    ASSERT_TRUE(m.isLastChance());
    EXPECT_EQ(m.pointsToWin(2), 1050);  // past 1000
    EXPECT_EQ(m.pointsToWin(0), 1000);
    EXPECT_EQ(m.pointsToWin(1), 0);  // it reached the goal: no turn left
    struct Case {
        std::vector<int> faces, keep;
        bool cannotWin;
    } holds[] = {
        {{1, 1, 1, 2, 3, 4}, {0, 1, 2}, true},      // 1000: level with seat 1, which is earlier
        {{1, 1, 1, 5, 2, 3}, {0, 1, 2, 3}, false},  // 1050
        {{1, 2, 3, 4, 6, 6}, {}, false},            // nothing held: Bank is not offered at all
    };
    for (const Case& c : holds) {
        Match turn = m;
        rollFaces(turn, c.faces);
        turn.judgeRoll();
        for (int die : c.keep) EXPECT_TRUE(turn.hold(die));
        EXPECT_EQ(turn.bankCannotWin(), c.cannotWin) << c.faces[3];
    }
    play(m, F);
    ASSERT_EQ(m.currentPlayer(), 0);
    EXPECT_EQ(m.pointsToWin(0), 1000);
    EXPECT_EQ(m.pointsToWin(2), 0);
    rollFaces(m, {1, 1, 1, 2, 3, 4});
    m.judgeRoll();
    for (int die : {0, 1, 2}) EXPECT_TRUE(m.hold(die));
    EXPECT_FALSE(m.bankCannotWin());  // the tie goes to seat 0
    ASSERT_TRUE(m.bank());
    ASSERT_EQ(m.endTurn().step, Step::GameOver);
    EXPECT_TRUE(m.winnerTied());
    for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(m.pointsToWin(seat), 0) << seat;
    // Two seats: seat 0, the earlier, wins a tie.
    Match two = newMatch(2, rules);
    play(two, P500);
    play(two, P1050);
    EXPECT_EQ(two.pointsToWin(0), 550);
}

TEST(MatchLastChance, ASingleSeatPlaysOneMoreTurn) {
    MatchRules rules;
    rules.goal = 1000;
    Match m = newMatch(1, rules);
    Match::TurnEnd last;
    EXPECT_EQ(playOut(m, {P1000, P500, P500}, &last), (std::vector<int>{0, 0}));
    EXPECT_EQ(last.step, Step::GameOver);
    EXPECT_EQ(m.winnerTotal(), 1500);
}

TEST(MatchLastChance, AReplayedGameGivesEverySeatItsLastChanceAgain) {
    MatchRules rules;
    rules.goal = 1000;
    Match m = newMatch(3, rules);
    Match::TurnEnd last;
    EXPECT_EQ(playOut(m, {F, P1000, F, F}, &last), (std::vector<int>{0, 1, 2, 0}));
    ASSERT_EQ(last.step, Step::GameOver);

    m.newGame();
    EXPECT_FALSE(m.isLastChance());
    for (int seat = 0; seat < 3; ++seat) EXPECT_FALSE(m.hadLastChance(seat));
    EXPECT_EQ(m.endTurn(false).step, Step::NextTurn);
    EXPECT_EQ(m.round(), 0);
    EXPECT_EQ(m.currentPlayer(), 0);
    EXPECT_EQ(m.totalScore(1), 0);
    EXPECT_EQ(m.scores(), (std::vector<std::vector<int>>{{0, 0, 0, 0}}));
    // This time seat 0 reaches the goal: seats 1 and 2 each have their chance.
    EXPECT_EQ(playOut(m, {P1000, F, P1050, F}, &last), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(last.step, Step::GameOver);
    EXPECT_EQ(m.winner(), 2);
}

// Rounds as a saved game holds them, taken at the start of every turn of a played game.
struct Snapshot {
    int round, currentPlayer, playersCount;
    std::vector<std::vector<int>> scores;
};

TEST(MatchResume, LeavingDuringTheLastChanceRoundEndsTheGameAsWithoutLeaving) {
    struct Case {
        int seats;
        std::vector<int> outcomes;
    } cases[] = {
        {3, {F, P1000, F, F}},
        {3, {P1050, F, F}},
        {3, {P500, P500, P500, P500, P500, P500, F, F}},  // all three reach it in round 2
        {2, {P500, F, P500, P1000, P100, P100}},
        {4, {F, F, F, P1000, P500, P100, P1050}},
        {1, {P500, P500, P100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.outcomes));
        MatchRules rules;
        rules.goal = 1000;
        Match whole = newMatch(c.seats, rules);
        std::vector<Snapshot> starts;
        std::vector<int> seats;
        Match::TurnEnd end;
        size_t t = 0;
        for (; t < c.outcomes.size(); ++t) {
            starts.push_back(
                {whole.round(), whole.currentPlayer(), whole.playersCount(), whole.scores()});
            seats.push_back(whole.currentPlayer());
            end = play(whole, c.outcomes[t]);
            if (end.step == Step::GameOver) break;
        }
        ASSERT_EQ(end.step, Step::GameOver);

        // Leave at the start of any turn and resume: the same seats play to the same end.
        for (size_t from = 0; from < starts.size(); ++from) {
            SCOPED_TRACE("resumed at turn " + std::to_string(from));
            const Snapshot& s = starts[from];
            Match resumed(rules, 2, devicesNone);  // the stored count may differ from the file's
            resumed.resume(s.round, s.currentPlayer, s.playersCount, s.scores);
            EXPECT_EQ(resumed.playersCount(), c.seats);
            Match::TurnEnd last;
            const std::vector<int> rest(c.outcomes.begin() + long(from),
                                        c.outcomes.begin() + long(t) + 1);
            EXPECT_EQ(playOut(resumed, rest, &last),
                      std::vector<int>(seats.begin() + long(from), seats.end()));
            EXPECT_EQ(last.step, Step::GameOver);
            EXPECT_EQ(resumed.round(), whole.round());
            EXPECT_EQ(resumed.scores(), whole.scores());
            EXPECT_EQ(resumed.winner(), whole.winner());
        }
    }
}

TEST(MatchResume, TheFilesSeatCountWinsOverTheStoredOne) {
    struct Case {
        int stored, file;
    } cases[] = {{2, 3}, {4, 2}, {1, 4}};
    for (const Case& c : cases) {
        Match m(MatchRules(), c.stored, devicesNone);
        m.resume(0, 0, c.file, {{0, 0, 0, 0}});
        std::vector<int> order;
        for (int i = 0; i < 2 * c.file; ++i) {
            order.push_back(m.currentPlayer());
            play(m, P100);
        }
        std::vector<int> expected;
        for (int i = 0; i < 2 * c.file; ++i) expected.push_back(i % c.file);
        EXPECT_EQ(order, expected) << c.stored << " stored, " << c.file << " in the file";
        EXPECT_EQ(m.round(), 2);
    }
}

TEST(MatchResume, TotalsAndTheFarkleChainComeFromTheRounds) {
    Match m(MatchRules(), 2, devicesNone);
    m.resume(3, 0, 2, {{-1, 300}, {-1, -1}, {-500, 200}, {0, 0}});
    EXPECT_EQ(m.totalScore(0), -500);
    EXPECT_EQ(m.totalScore(1), 500);
    EXPECT_EQ(m.maxScore(), 500);
    EXPECT_EQ(m.prevFarkles(), 0);  // the penalty ended the chain
    EXPECT_FALSE(m.isLastChance());
    play(m, P100);
    EXPECT_EQ(m.prevFarkles(), 0);
    EXPECT_EQ(m.totalScore(0), -400);
}

TEST(MatchComputer, TheComputerDecidesOnTheFreeDiceAndItsSeatsState) {
    bool devices[Match::kMaxSeats] = {false, true};
    Match m(MatchRules(), 2, devices);
    m.newGame();
    m.endTurn(false);
    play(m, P100);
    ASSERT_TRUE(m.isDeviceTurn());
    const ComputerMoves ai{ScoringRules{}};
    rollFaces(m, {1, 5, 2, 2, 3, 4});
    ASSERT_FALSE(m.judgeRoll().farkle);
    Match::ComputerMove move = m.computerMove(ai);
    EXPECT_FALSE(move.bank);  // holds the 1 and rolls on
    EXPECT_EQ(std::vector<int>(move.dice, move.dice + move.count), std::vector<int>{0});
    m.holdDice(move.dice, move.count);
    rollFaces(m, {5, 5, 5, 2, 3});
    ASSERT_FALSE(m.judgeRoll().farkle);
    move = m.computerMove(ai);
    EXPECT_TRUE(move.bank);  // 600 with 2 dice left: bank
    EXPECT_EQ(std::vector<int>(move.dice, move.dice + move.count), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(m.playComputerMove(move));
    EXPECT_EQ(m.turnScore(), 600);
    // The computer's bank is not the Bank button: the turn simply ends.
    EXPECT_EQ(m.endTurn().result, 600);
}

}  // namespace

namespace {

using Phase = Match::Phase;
using MayRoll = Match::MayRoll;

// A two-seat game to a goal of 1000 brought to one state of the turn.
struct State {
    const char* name;
    std::function<void(Match&)> reach;
    Phase phase;
    MayRoll mayRoll;
    bool rolls, judges, holds, banks, endsTurn;
};

MatchRules toAThousand() {
    MatchRules rules;
    rules.goal = 1000;
    return rules;
}

void judged(Match& m, const std::vector<int>& faces) {
    rollFaces(m, faces);
    m.judgeRoll();
}

TEST(MatchPhases, EveryOperationIsTakenInItsPhasesAndRefusedElsewhere) {
    const std::vector<State> states = {
        {"a new game before its first turn", [](Match& m) { m.newGame(); }, Phase::TurnOver,
         MayRoll::NotNow, false, false, false, false, true},
        {"a turn's start", [](Match&) {}, Phase::WaitingToRoll, MayRoll::Roll, true, false, false,
         false, false},
        {"rolled, not judged",
         [](Match& m) {
             rollFaces(m, {1, 5, 2, 3, 4, 6});
         },
         Phase::Rolled, MayRoll::NotNow, false, true, false, false, false},
        {"judged, nothing set aside",
         [](Match& m) {
             judged(m, {1, 5, 2, 3, 4, 6});
         },
         Phase::Holding, MayRoll::NothingHeld, false, false, true, false, false},
        {"a scoring die set aside",
         [](Match& m) {
             judged(m, {1, 5, 2, 3, 4, 6});
             m.hold(0);
         },
         Phase::Holding, MayRoll::Roll, true, false, true, true, false},
        {"a wrong die set aside",
         [](Match& m) {
             judged(m, {1, 5, 2, 3, 4, 6});
             m.hold(0);
             m.hold(2);
         },
         Phase::Holding, MayRoll::WrongDice, false, false, true, false, false},
        {"all six set aside",
         [](Match& m) {
             judged(m, {2, 2, 3, 3, 6, 6});
             for (int die = 0; die < 6; ++die) m.hold(die);
         },
         Phase::Holding, MayRoll::HotDice, false, false, false, true, true},
        {"banked",
         [](Match& m) {
             judged(m, {1, 5, 2, 3, 4, 6});
             m.hold(0);
             m.bank();
         },
         Phase::Banked, MayRoll::NotNow, false, false, false, false, true},
        {"a farkle judged",
         [](Match& m) {
             judged(m, {2, 2, 3, 4, 6, 6});
         },
         Phase::TurnOver, MayRoll::NotNow, false, false, false, false, true},
        {"the game over",
         [](Match& m) {
             play(m, P1000);
             play(m, F);
         },
         Phase::GameOver, MayRoll::NotNow, false, false, false, false, false},
    };
    for (const State& s : states) {
        SCOPED_TRACE(s.name);
        auto reached = [&s] {
            Match m = newMatch(2, toAThousand());
            s.reach(m);
            return m;
        };
        const Match m = reached();
        EXPECT_EQ(m.phase(), s.phase);
        EXPECT_EQ(m.mayRoll(), s.mayRoll);
        EXPECT_EQ(m.mayBank(), s.banks);

        Match r = reached();
        const int faces[Match::kDice] = {4, 4, 4, 4, 4, 4};
        EXPECT_EQ(r.roll(faces), s.rolls);
        if (!s.rolls) {
            EXPECT_EQ(r.phase(), s.phase) << "a refused roll changes nothing";
        }

        Match j = reached();
        EXPECT_EQ(j.judgeRoll().accepted, s.judges);

        Match h = reached();
        int free = -1;
        for (int die = 0; die < Match::kDice && free < 0; ++die)
            if (!h.isHeld(die)) free = die;
        const int turnScore = h.turnScore();
        EXPECT_EQ(free >= 0 && h.hold(free), s.holds);
        if (!s.holds) {
            EXPECT_EQ(h.turnScore(), turnScore);
        }

        Match b = reached();
        EXPECT_EQ(b.bank(), s.banks);

        Match e = reached();
        const Match::TurnEnd end = e.endTurn();
        EXPECT_EQ(end.step != Step::Refused, s.endsTurn);
        if (!s.endsTurn) {
            EXPECT_EQ(e.phase(), s.phase);
            EXPECT_EQ(e.currentPlayer(), m.currentPlayer());
            EXPECT_EQ(e.scores(), m.scores());
        }
    }
}

TEST(MatchPhases, ARollTakesOnlyFacesOfADie) {
    Match m = newMatch(1);
    for (int bad : {0, 7, -1}) {
        const int faces[Match::kDice] = {1, 2, bad, 4, 5, 6};
        EXPECT_FALSE(m.roll(faces)) << bad;
        EXPECT_EQ(m.phase(), Phase::WaitingToRoll);
        EXPECT_EQ(m.line(), -1);
    }
    // Held dice keep their faces: what the roll gives for them is ignored.
    judged(m, {1, 2, 3, 4, 6, 6});
    m.hold(0);
    const int faces[Match::kDice] = {9, 5, 5, 5, 2, 3};
    EXPECT_TRUE(m.roll(faces));
    EXPECT_EQ(m.face(0), 1);
}

TEST(MatchPhases, HoldingTakesOnlyFreeDiceAndReleasingOnlyThisRollsOwn) {
    Match m = newMatch(1);
    judged(m, {1, 2, 3, 4, 6, 6});
    EXPECT_FALSE(m.hold(-1));
    EXPECT_FALSE(m.hold(6));
    EXPECT_TRUE(m.hold(0));
    EXPECT_FALSE(m.hold(0));
    judged(m, {5, 2, 3, 4, 6});
    EXPECT_FALSE(m.release(0)) << "held after an earlier roll";
    const int twice[] = {1, 1};
    EXPECT_FALSE(m.holdDice(twice, 2));
    const int heldBefore[] = {1, 0};
    EXPECT_FALSE(m.holdDice(heldBefore, 2));
    EXPECT_EQ(m.holdCount(), 0) << "a refused list holds none of its dice";
    const int five[] = {1};
    EXPECT_TRUE(m.holdDice(five, 1));
    EXPECT_EQ(m.turnScore(), 150);
}

// The decisions the table used to make, made by the model.
TEST(MatchDecisions, TheCoachsBankFloorAndFarkleCost) {
    struct Case {
        const char* name;
        int goal, penalty;
        std::vector<int> outcomes;  // turns played before, seat after seat
        int bankFloor, farkleCost;
    } cases[] = {
        {"a fresh game", 1000, 500, {}, 0, 0},
        {"last chance, 1000 behind", 1000, 500, {P1000}, 1050, 0},
        {"last chance, 1050 behind", 1000, 500, {P1050}, 1100, 0},
        {"two farkles before", 5000, 500, {F, F, F, F}, 0, -500},
        {"two farkles, no penalty", 5000, 0, {F, F, F, F}, 0, 0},
        {"one farkle before", 5000, 500, {P100, F, F, P100}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchRules rules;
        rules.goal = c.goal;
        rules.threeFarklesPenalty = c.penalty;
        rules.minBankScore = 0;
        Match m = newMatch(2, rules);
        for (int outcome : c.outcomes) play(m, outcome);
        EXPECT_EQ(m.bankFloor(), c.bankFloor);
        EXPECT_EQ(m.farkleCost(), c.farkleCost);
        const TurnRules turn = m.turnRules();
        EXPECT_EQ(turn.minBank, c.bankFloor);
        EXPECT_EQ(turn.farklePoints, c.farkleCost);
        EXPECT_TRUE(turn.scoring == rules.scoring);
    }
    // The minimum bank stands below a last-chance floor and above none.
    MatchRules rules;
    rules.goal = 1000;
    rules.minBankScore = 300;
    Match m = newMatch(2, rules);
    EXPECT_EQ(m.bankFloor(), 300);
    play(m, P1000);
    EXPECT_EQ(m.bankFloor(), 1050);
}

TEST(MatchDecisions, WrongDiceThatMoreDiceWouldMakeScoreAreTold) {
    struct Case {
        std::vector<int> faces;
        std::vector<int> hold;  // die numbers
        bool wrong, mayStillScore;
    } cases[] = {
        {{2, 2, 2, 3, 4, 6}, {0}, true, true},          // the first of three 2s
        {{2, 2, 2, 3, 4, 6}, {0, 1, 2}, false, false},  // all three: it scores
        {{3, 2, 4, 6, 6, 1}, {0}, true, false},         // the only 3
        {{2, 3, 4, 1, 5, 6}, {0, 1, 2}, true, true},    // toward the straight
        {{2, 2, 3, 3, 4, 4}, {0, 1}, true, true},       // toward three pairs
        {{1, 3, 4, 6, 6, 2}, {0, 1}, true, false},      // the 1 scores, the 3 never
    };
    for (const Case& c : cases) {
        Match m = newMatch(1);
        rollFaces(m, c.faces);
        m.judgeRoll();
        for (int die : c.hold) EXPECT_TRUE(m.hold(die));
        EXPECT_EQ(m.selection().wrongDice, c.wrong) << testing::PrintToString(c.faces);
        EXPECT_EQ(m.wrongDiceMayStillScore(), c.mayStillScore) << testing::PrintToString(c.faces);
    }
}

TEST(MatchDecisions, ASecondFarkleInARowWarnsOfTheThirdsPenalty) {
    struct Case {
        int penalty;
        std::vector<int> before;  // turns played, seat after seat, before seat 0's farkle
        int nextCost;
    } cases[] = {
        {500, {}, 0},                     // a first farkle
        {500, {F, P100}, -500},           // the second in a row
        {1000, {F, P100}, -1000},         // the rules' penalty
        {0, {F, P100}, 0},                // no penalty in the rules
        {500, {F, P100, F, P100}, 0},     // the third: the penalty is paid, the chain restarts
        {500, {F, P100, P100, P100}, 0},  // a bank between breaks the chain
    };
    for (const Case& c : cases) {
        MatchRules rules;
        rules.threeFarklesPenalty = c.penalty;
        Match m = newMatch(2, rules);
        for (int outcome : c.before) play(m, outcome);
        ASSERT_EQ(m.currentPlayer(), 0);
        rollFaces(m, rollFor(F).faces);
        EXPECT_EQ(m.nextFarkleCost(), 0);  // not judged yet
        ASSERT_TRUE(m.judgeRoll().farkle);
        EXPECT_EQ(m.nextFarkleCost(), c.nextCost) << c.penalty << " after " << c.before.size();
    }
}

TEST(MatchDecisions, AComputersAnswerIsABankHotDiceOrTheNextRoll) {
    const bool devices[Match::kMaxSeats] = {true, true};
    struct Case {
        std::vector<int> faces;
        std::vector<int> hold;
        bool bank;
        Phase phase;
        MayRoll mayRoll;
    } cases[] = {
        {{1, 5, 2, 3, 4, 6}, {0}, false, Phase::Holding, MayRoll::Roll},
        {{1, 5, 2, 3, 4, 6}, {0, 1}, true, Phase::Banked, MayRoll::NotNow},
        // A bank keeping every die goes on with hot dice.
        {{2, 2, 3, 3, 6, 6}, {0, 1, 2, 3, 4, 5}, true, Phase::Holding, MayRoll::HotDice},
        // Four of a kind and a pair, among the computer's three-pairs sets: taken as it is.
        {{2, 2, 3, 3, 2, 2}, {0, 1, 2, 3, 4, 5}, true, Phase::Holding, MayRoll::HotDice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.faces));
        Match m(MatchRules(), 2, devices);
        m.newGame();
        m.endTurn(false);
        judged(m, c.faces);
        Match::ComputerMove move;
        move.bank = c.bank;
        for (int die : c.hold) move.dice[move.count++] = die;
        EXPECT_TRUE(m.playComputerMove(move));
        EXPECT_EQ(m.phase(), c.phase);
        EXPECT_EQ(m.mayRoll(), c.mayRoll);
        EXPECT_FALSE(m.mayBank()) << "the Bank button is a human's";
        const Match::TurnEnd end = m.endTurn();
        EXPECT_EQ(end.step, c.phase == Phase::Banked        ? Step::NextTurn
                            : c.mayRoll == MayRoll::HotDice ? Step::HotDice
                                                            : Step::Refused);
    }
    // A human's set-aside of four of a kind and a pair is wrong dice.
    Match m = newMatch(1);
    judged(m, {2, 2, 3, 3, 2, 2});
    for (int die = 0; die < 6; ++die) m.hold(die);
    EXPECT_EQ(m.mayRoll(), MayRoll::WrongDice);
    EXPECT_EQ(m.endTurn().step, Step::Refused);
}

TEST(MatchDecisions, ScoringFollowsTheRulesGivenNotAProcessWideValue) {
    MatchRules rules;
    rules.scoring = {1000, 2500, true};
    Match m = newMatch(1, rules);
    FarkleAI::setRules(500, 1000, false);  // another game's values elsewhere in the process
    judged(m, {2, 2, 3, 3, 6, 6});
    for (int die = 0; die < 6; ++die) m.hold(die);
    EXPECT_EQ(m.turnScore(), 1000);
    Match s = newMatch(1, rules);
    judged(s, {1, 2, 3, 4, 5, 6});
    for (int die = 0; die < 6; ++die) s.hold(die);
    EXPECT_EQ(s.turnScore(), 2500);
    Match k = newMatch(1, rules);
    judged(k, {4, 4, 4, 4, 2, 3});
    for (int die = 0; die < 4; ++die) k.hold(die);
    EXPECT_EQ(k.turnScore(), 800);  // doubling
    FarkleAI::useDefaultRules();
}

}  // namespace

namespace {

// One step of a scripted game: a roll (faces of all six dice; held dice keep theirs) judged at
// once, as the table does; a die held or released; Bank; the turn's end.
struct Act {
    char kind;  // 'r' roll, 'h' hold, 'u' release, 'b' bank, 'e' end the turn
    std::vector<int> v;
};

void act(Match& m, const Act& a) {
    switch (a.kind) {
        case 'r': {
            int faces[Match::kDice];
            for (int die = 0; die < Match::kDice; ++die) faces[die] = a.v[size_t(die)];
            ASSERT_TRUE(m.roll(faces));
            ASSERT_TRUE(m.judgeRoll().accepted);
            break;
        }
        case 'h':
            ASSERT_TRUE(m.hold(a.v[0]));
            break;
        case 'u':
            ASSERT_TRUE(m.release(a.v[0]));
            break;
        case 'b':
            ASSERT_TRUE(m.bank());
            break;
        case 'e':
            ASSERT_NE(m.endTurn().step, Step::Refused);
            break;
    }
}

void expectSameTurn(const Match& a, const Match& b) {
    EXPECT_EQ(a.phase(), b.phase());
    EXPECT_EQ(a.currentPlayer(), b.currentPlayer());
    EXPECT_EQ(a.line(), b.line());
    EXPECT_EQ(a.turnScore(), b.turnScore());
    EXPECT_EQ(a.baseScore(), b.baseScore());
    EXPECT_EQ(a.mayRoll(), b.mayRoll());
    EXPECT_EQ(a.isLastChance(), b.isLastChance());
    for (int die = 0; die < Match::kDice; ++die) {
        // Before a turn's first roll the faces are the last turn's, shown nowhere.
        if (a.line() >= 0) {
            EXPECT_EQ(a.face(die), b.face(die)) << die;
        }
        EXPECT_EQ(a.holdRow(die), b.holdRow(die)) << die;
    }
}

// Seat 0 sets dice aside roll after roll, goes on twice with hot dice and banks past the goal;
// seat 1, in its last chance, changes its mind about a die, and farkles.
const std::vector<Act> kScriptedGame = {
    {'r', {1, 5, 2, 3, 4, 6}},
    {'h', {0}},
    {'h', {1}},
    {'r', {1, 5, 5, 5, 5, 2}},
    {'h', {2}},
    {'h', {3}},
    {'h', {4}},
    {'r', {1, 5, 5, 5, 5, 1}},
    {'h', {5}},
    {'e', {}},  // hot dice
    {'r', {2, 2, 3, 3, 6, 6}},
    {'h', {0}},
    {'h', {1}},
    {'h', {2}},
    {'h', {3}},
    {'h', {4}},
    {'h', {5}},
    {'e', {}},  // hot dice again
    {'r', {1, 2, 3, 4, 6, 6}},
    {'h', {0}},
    {'b', {}},
    {'e', {}},
    {'r', {5, 2, 3, 4, 6, 6}},
    {'h', {0}},
    {'u', {0}},
    {'h', {0}},
    {'r', {5, 1, 1, 1, 2, 3}},
    {'h', {1}},
    {'h', {2}},
    {'h', {3}},
    {'r', {5, 1, 1, 1, 2, 3}},
    {'e', {}},  // a farkle: the game is over
};

TEST(MatchNoTakeBacks, LeavingAtAnyStepAndComingBackPlaysTheSameGame) {
    MatchRules rules;
    rules.goal = 1000;
    int resumedAt = 0;
    for (size_t leave = 0; leave <= kScriptedGame.size(); ++leave) {
        SCOPED_TRACE("left after step " + std::to_string(leave));
        Match stayed = newMatch(2, rules);
        for (size_t k = 0; k < leave; ++k) act(stayed, kScriptedGame[k]);
        if (stayed.phase() == Phase::GameOver) continue;
        // What the saved game holds: the rounds at the turn's start and the turn so far.
        Match left = newMatch(2, rules);
        left.resume(stayed.round(), stayed.currentPlayer(), 2, stayed.scores());
        if (!stayed.turnRolls().empty()) {
            ASSERT_TRUE(left.replayTurn(stayed.turnRolls(), stayed.turnScore()));
            ++resumedAt;
        }
        if (stayed.phase() == Phase::WaitingToRoll && !stayed.turnRolls().empty()) {
            // Between hot dice and the six fresh dice: the record ends with all six set aside,
            // and Roll goes on with hot dice again.
            ASSERT_EQ(left.mayRoll(), MayRoll::HotDice);
            ASSERT_EQ(left.endTurn().step, Step::HotDice);
        }
        if (stayed.phase() == Phase::Banked) {
            // Bank is not kept: the player banks again.
            ASSERT_TRUE(left.bank());
        }
        expectSameTurn(stayed, left);
        EXPECT_EQ(stayed.turnRolls().size(), left.turnRolls().size());
        for (size_t k = leave; k < kScriptedGame.size(); ++k) {
            act(stayed, kScriptedGame[k]);
            act(left, kScriptedGame[k]);
        }
        EXPECT_EQ(stayed.phase(), Phase::GameOver);
        EXPECT_EQ(left.scores(), stayed.scores());
        EXPECT_EQ(left.winner(), stayed.winner());
        EXPECT_EQ(left.totalScore(0), 1600);
    }
    EXPECT_GE(resumedAt, 25);  // most steps stand in the middle of a turn
}

TEST(MatchNoTakeBacks, ATurnRecordThatDoesNotPlayChangesNothing) {
    Match played = newMatch(2);
    for (size_t k = 0; k < 7; ++k) act(played, kScriptedGame[k]);  // 650, two rolls
    const std::vector<Match::TurnRoll> good = played.turnRolls();
    ASSERT_EQ(good.size(), 2u);
    auto fresh = [&] {
        Match m = newMatch(2);
        return m;
    };
    Match ok = fresh();
    EXPECT_TRUE(ok.replayTurn(good, 650));

    struct Case {
        const char* name;
        std::function<void(std::vector<Match::TurnRoll>&, int&)> damage;
    } cases[] = {
        {"other points", [](std::vector<Match::TurnRoll>&, int& points) { points = 700; }},
        {"a held die's face changed",
         [](std::vector<Match::TurnRoll>& r, int&) { r[1].faces[0] = 4; }},
        {"a face off the die", [](std::vector<Match::TurnRoll>& r, int&) { r[1].faces[5] = 7; }},
        {"nothing set aside before the next roll",
         [](std::vector<Match::TurnRoll>& r, int&) { r[0].held = 0; }},
        {"a die set aside twice", [](std::vector<Match::TurnRoll>& r, int&) { r[1].held |= 1; }},
        {"a held bit beyond the dice",
         [](std::vector<Match::TurnRoll>& r, int&) { r[1].held |= 64; }},
        {"a wrong die before the next roll",
         [](std::vector<Match::TurnRoll>& r, int&) { r[0].held |= 4; }},
        {"a farkle before the last roll",
         [](std::vector<Match::TurnRoll>& r, int&) {
             r[0] = Match::TurnRoll{{2, 2, 3, 4, 6, 6}, 0};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Match::TurnRoll> rolls = good;
        int points = 650;
        c.damage(rolls, points);
        Match m = fresh();
        const Match before = m;
        EXPECT_FALSE(m.replayTurn(rolls, points));
        expectSameTurn(before, m);
        EXPECT_TRUE(m.turnRolls().empty());
    }
    // Only at a turn's start.
    EXPECT_FALSE(ok.replayTurn(good, 650));
}

}  // namespace
