// The game model and the real play table, given the same faces, play the same games: the same
// entries round by round, the same winners. Tournaments run on the model, so it must not drift
// from the table a player sees.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ClockStepper.h"
#include "GameDice.h"
#include "HeadlessSceneTest.h"
#include "ModelTournament.h"
#include "TempDir.h"
#include "Tournament.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/SettingsStore.h"
#include "settings/GameSettings.h"
#include "settings/SoundPlayer.h"
#include "table/GameObserver.h"
#include "table/GameScene.h"

namespace {

struct GameRecord {
    std::vector<std::vector<int>> scores;
    int winner;
    int rounds;
    bool operator==(const GameRecord& o) const {
        return scores == o.scores && winner == o.winner && rounds == o.rounds;
    }
};

class GameRecorder : public GameObserver {
  public:
    // The scores are read from the table during this call, before onTheTable() restarts it, so
    // `table` must be set before a game can end.
    void onGameOver(int winner, int winnerTotal, int rounds) override {
        games.push_back({table->getScores(), winner, rounds});
    }
    GameScene* table = nullptr;
    std::vector<GameRecord> games;
};

class SceneModelAndTable : public gfx::test::HeadlessSceneTest {
  protected:
    void SetUp() override {
        HeadlessSceneTest::SetUp();
        gfx::Paths::addAssetDir(std::string(FARKLE_ASSET_DIR) + "/");
        ASSERT_TRUE(tmp.ok());
        gfx::Paths::setWritableDir(tmp.path());
        gfx::setLogQuiet(true);
        SoundPlayer::enabled = false;
        GameSettings::storeDeviceNames();
    }
    void TearDown() override {
        // The store is closed after the base fixture's teardown; `tmp` is a member, so its folder
        // outlives this method.
        HeadlessSceneTest::TearDown();
        gfx::SettingsStore::instance().close();
        gfx::setLogQuiet(false);
    }

    // The table draws its faces through a reference to `dice`, so assigning a new GameDice changes
    // them without building another table. Game g rolls from GameDice(seed, g), as in
    // onTheModel(), which makes the two lists comparable entry by entry.
    std::vector<GameRecord> onTheTable(const SimulateOptions& o, long seed, int games) {
        // create() is given no rules, so they have to be stored before it runs.
        storeTournamentRules(o);
        GameDice dice(seed, 1);
        GameRecorder recorder;
        GameScene* table = GameScene::create(false, [&] { return dice.face(); });
        recorder.table = table;
        table->setObserver(&recorder);
        scene->addChild(table);
        for (int game = 1; game <= games; ++game) {
            const size_t before = recorder.games.size();
            // A longer list of records is the sign that the game ended. The step limit turns a
            // game that never ends into a failed check instead of a hang.
            EXPECT_EQ(stepUntil([&] { return recorder.games.size() > before; }, 1000000),
                      StepOutcome::Done);
            // New dice go in before restart(), so the next game cannot roll from the old ones.
            // With 12 games, this line supplies the dice of games 2 to 12, then a 13th set for a
            // restarted game that is never stepped.
            dice = GameDice(seed, game + 1);
            table->restart();
        }
        // The table refers to `recorder` and `dice`, both locals here, so it must leave the scene
        // before they are destroyed.
        table->removeFromParent();
        return recorder.games;
    }

    std::vector<GameRecord> onTheModel(const SimulateOptions& o, long seed, int games) {
        bool devices[Match::kMaxSeats] = {true, true, true, true};
        Match match(tournamentRules(o), o.seats, devices);
        const ComputerMoves ai(match.rules().scoring);
        std::vector<GameRecord> records;
        for (int game = 1; game <= games; ++game) {
            GameDice dice(seed, game);
            TournamentStats stats(o.seats);
            playComputerGame(match, ai, dice, &stats);
            // One match serves all the games, so each result is copied out before the next begins.
            // round() is one less than the number of rounds the observer is told, hence the 1.
            records.push_back({match.scores(), match.winner(), match.round() + 1});
            EXPECT_EQ(stats.games(), 1);
        }
        return records;
    }

    test::TempDir tmp{"model-and-table"};
};

TEST_F(SceneModelAndTable, TheSameFacesPlayTheSameGamesUnderEveryRuleSet) {
    struct Case {
        int seats, goal, minBank, penalty, threePairs, straight;
        bool doubling;
        int games;
    } cases[] = {
        {2, 10000, 0, 500, 750, 1500, false, 12},
        {4, 20000, 300, 1000, 500, 1000, true, 3},
        {1, 1000, 100, 0, 1500, 2500, false, 30},
        {3, 3000, 0, 500, 1000, 1200, false, 10},
    };
    long seed = 41;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seats) + " seats to " + std::to_string(c.goal));
        SimulateOptions o;
        o.seats = c.seats;
        o.goal = c.goal;
        o.minBank = c.minBank;
        o.penalty = c.penalty;
        o.threePairs = c.threePairs;
        o.straight = c.straight;
        o.doubling = c.doubling;
        const std::vector<GameRecord> table = onTheTable(o, seed, c.games);
        const std::vector<GameRecord> model = onTheModel(o, seed, c.games);
        // A table game cut off by the step limit can leave the list short; checking both sizes
        // first keeps the loop below within bounds.
        ASSERT_EQ(table.size(), size_t(c.games));
        ASSERT_EQ(model.size(), size_t(c.games));
        for (int g = 0; g < c.games; ++g) {
            EXPECT_EQ(table[g].scores, model[g].scores) << "game " << g + 1;
            EXPECT_EQ(table[g].winner, model[g].winner) << "game " << g + 1;
            EXPECT_EQ(table[g].rounds, model[g].rounds) << "game " << g + 1;
        }
        ++seed;
    }
}

}  // namespace
