/*
 * Runs both kinds of Player against a fake table and checks what they ask of it. A test calls
 * doRoll or doChoise through the base class, then reads the call log, bank flag and held dice the
 * fake has stored. The last test checks the sort order of held dice directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "rules/FarkleAI.h"
#include "rules/GameInterface.h"
#include "rules/Player.h"

namespace {

// Records every call a player makes into the table.
class FakeTable : public GameInterface {
  public:
    std::vector<IndexedValue> free;
    // In call order. The plain queries, such as getLine, are not logged, so exact comparisons
    // ignore them.
    std::vector<std::string> calls;
    bool bankFlag = false;
    std::vector<int> held;

    gfx::Vec2 getFreePoint() override {
        calls.push_back("getFreePoint");
        return {};
    }
    void roll(float dt) override { calls.push_back("roll " + std::to_string(dt)); }
    bool isDeviceTurn() override { return true; }
    int getPlayersCount() override { return 2; }
    int getLine() override { return 0; }
    bool haveAnimatedCube() override { return false; }
    std::vector<IndexedValue> getCubeValues() override {
        calls.push_back("getCubeValues");
        return free;
    }
    void holdCubes(bool bank, std::vector<int> indexes) override {
        calls.push_back("holdCubes");
        bankFlag = bank;
        held = indexes;
    }
    void reorderHoldCubes() override { calls.push_back("reorderHoldCubes"); }
};

}  // namespace

TEST(Players, HumanSeatLeavesTheTableAlone) {
    FakeTable table;
    table.free = {{0, 1}, {1, 5}};
    std::unique_ptr<Player> human = std::make_unique<PlayerUser>("Anna");
    human->doRoll(&table);
    human->doChoise(&table, 0, 0, 0);
    EXPECT_TRUE(table.calls.empty());
    EXPECT_EQ("Anna", human->name);
}

TEST(Players, ComputerSeatRollsAtOnceAndAnswersThroughHoldCubes) {
    // The rules are static state shared by the whole program, so a rule set from another test
    // could alter the choice.
    FarkleAI::useDefaultRules();
    FakeTable table;
    std::unique_ptr<Player> bot = std::make_unique<PlayerDevice>("Superbot");
    bot->doRoll(&table);
    EXPECT_EQ((std::vector<std::string>{"roll 0.000000"}), table.calls);
    table.calls.clear();
    table.free = {{2, 1}, {4, 3}};
    bot->doChoise(&table, 300, 0, 0);
    EXPECT_EQ((std::vector<std::string>{"getCubeValues", "holdCubes"}), table.calls);
    // Die number 2, the one showing 1, not its position 0 in the list.
    EXPECT_EQ((std::vector<int>{2}), table.held);
    EXPECT_TRUE(table.bankFlag);
    table.calls.clear();
    bot->doChoise(&table, 300, 0, 2000);
    EXPECT_EQ((std::vector<int>{2}), table.held);
    // The flag was true after the first choice, so false also proves holdCubes ran again.
    EXPECT_FALSE(table.bankFlag);
}

TEST(Players, HeldDiceSortByFaceThenLaterDieFirst) {
    std::vector<IndexedValue> held = {{0, 5}, {2, 1}, {4, 5}};
    std::sort(held.begin(), held.end(), IndexedValue::comparePredicate);
    EXPECT_EQ((std::vector<IndexedValue>{{2, 1}, {4, 5}, {0, 5}}), held);
    // std::sort needs a strict order: equal elements must compare false.
    EXPECT_FALSE(IndexedValue::comparePredicate({1, 3}, {1, 3}));
    EXPECT_TRUE(IndexedValue::comparePredicate({0, 2}, {5, 3}));
}
