/*
 * Exercises the GameSettings calls and compares what they return with what really reaches the data
 * directory. The fixture points gfx::Paths at a temporary directory, and GameSettings then works
 * through the one shared SettingsStore, which has to be closed between tests. A second
 * SettingsStore on the same directory stands for another run or another copy of the game, so it
 * shows what was flushed and not merely what is held in memory. The saved game is a separate text
 * file in that directory, and several tests write it by hand to feed load and haveSavedGame
 * damaged or extreme content. The dice odds and the number formatting are checked without the
 * fixture, as they need no storage.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "DamagedSavedGames.h"
#include "TempDir.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/SettingsStore.h"
#include "gfx/StorageHealth.h"
#include "settings/GameSettings.h"
#include "settings/SavedGameFormat.h"
#include "settings/SoundPlayer.h"

namespace {

// Each test runs against a fresh, empty writable directory.
class GameSettingsTest : public ::testing::Test {
  protected:
    // The directory has to be set before the first settings call of a test, because the shared
    // store and the saved game path both depend on it.
    void SetUp() override {
        ASSERT_TRUE(tmp_.ok());
        gfx::Paths::setWritableDir(dir_);
        gfx::setLogQuiet(true);
    }
    // The store is a process-wide instance that outlives the fixture. Closing it makes the next
    // test open its own directory instead of reading this one's values.
    void TearDown() override {
        gfx::SettingsStore::instance().close();
        gfx::setLogQuiet(false);
    }
    gfx::SettingsStore& store() { return gfx::SettingsStore::instance(); }
    ::test::TempDir tmp_{"settings-test"};
    // Must stay declared below tmp_: members are initialised in declaration order, and this one
    // reads tmp_.path(). File names are appended to it directly, so the path has to end with a
    // separator.
    const std::string dir_ = tmp_.path();
};

// The fields follow the order of the array that getStats returns, since stats() fills them by
// position.
struct Stats {
    int games, wins, total, average;
};

// Copies the four figures out of the array from getStats, which the caller owns and must release
// with delete[], so that the tests can compare plain values without leaking.
Stats stats(bool device) {
    int* s = GameSettings::getStats(device);
    Stats out{s[0], s[1], s[2], s[3]};
    delete[] s;
    return out;
}

// Files of this process may grow to `bytes` while it lives: a full disk for the writes after it.
class FileSizeLimit {
  public:
    // SIGXFSZ would by default end the process when a write passes the limit; ignored, it lets the
    // write fail with an error the code under test can handle. The signal stays ignored after this
    // object is gone.
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit low = saved_;
        low.rlim_cur = bytes;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without special rights.
        setrlimit(RLIMIT_FSIZE, &low);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

  private:
    rlimit saved_{};
};

// Builds a saved game with seat 0 to play, two players and `lines` rounds. The header's round is a
// zero-based index, so a consistent file needs round + 1 lines; the two are separate arguments to
// let a test break that match.
std::string roundsFile(int round, int lines) {
    std::string text = std::to_string(round) + " 0 2\n";
    for (int i = 0; i < lines; ++i) text += "50 0 0 0 \n";
    return text;
}

}  // namespace

TEST_F(GameSettingsTest, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(2, GameSettings::getPlayersCount());
    EXPECT_FALSE(GameSettings::isDevice(0));
    EXPECT_TRUE(GameSettings::isDevice(1));
    EXPECT_FALSE(GameSettings::isDevice(2));
    EXPECT_FALSE(GameSettings::isDevice(3));
    EXPECT_EQ("Player 1", GameSettings::getPlayerName(0, false));
    // Computer names are stored by this call, so it comes before the name of seat 1, a computer
    // seat by default, is read.
    GameSettings::storeDeviceNames();
    EXPECT_EQ("Superbot", GameSettings::getPlayerName(1, false));
    EXPECT_EQ(10000, GameSettings::getValue(GameSettings::listPlayTo, 0));
    EXPECT_EQ(0, GameSettings::getValue(GameSettings::listMinBankScore, 1));
    EXPECT_EQ(750, GameSettings::getValue(GameSettings::listThreepairScore, 2));
    EXPECT_EQ(1500, GameSettings::getValue(GameSettings::listStraightScore, 3));
    EXPECT_FALSE(GameSettings::isDoubling());
    EXPECT_EQ(500, GameSettings::getValue(GameSettings::listThreeFarklesPenalty, 5));
    EXPECT_TRUE(GameSettings::isFirstStart());
    EXPECT_FALSE(GameSettings::haveSavedGame());
}

TEST_F(GameSettingsTest, OptionListsSizesAndDefaultsMatch) {
    const std::vector<std::vector<std::string>> expected = {
        {"1000", "3000", "5000", "10000", "20000"},
        {"0", "100", "300"},
        {"500", "600", "750", "1000", "1500"},
        {"1000", "1200", "1500", "2500"},
        {"Adding", "Doubling"},
        {"0", "500", "1000"}};
    // Indexes into the lists above, not values: 3 in the first list is "10000", and 1 in the last
    // is "500".
    const int defs[] = {3, 0, 2, 2, 0, 1};
    for (int k = 0; k < 6; ++k) {
        ASSERT_EQ(static_cast<int>(expected[k].size()), GameSettings::sizes[k]) << k;
        EXPECT_EQ(defs[k], GameSettings::defs[k]) << k;
        for (int i = 0; i < GameSettings::sizes[k]; ++i)
            EXPECT_EQ(expected[k][i], GameSettings::listOf(k)[i]);
    }
    // sizes[1] is 3, so the loop above stops before this text. It lies in the array beyond the
    // options that can be chosen.
    EXPECT_EQ("500", GameSettings::listMinBankScore[3]);
}

TEST_F(GameSettingsTest, VariationOptionsCycleInListOrderAndWrap) {
    std::vector<int> seen;
    // From the default index 0 the presses give 1, 2 and then 0 again, that is 100, 300, 0. The
    // wrap follows sizes[1], so the fourth text, 500, does not turn up.
    for (int i = 0; i < 3; ++i) {
        GameSettings::nextVariation(1);
        seen.push_back(GameSettings::getValue(GameSettings::listMinBankScore, 1));
    }
    EXPECT_EQ((std::vector<int>{100, 300, 0}), seen);
    GameSettings::nextVariation(4);
    EXPECT_TRUE(GameSettings::isDoubling());
    GameSettings::nextVariation(4);
    EXPECT_FALSE(GameSettings::isDoubling());
    // The default index is 3, so one press reaches the last option, 20000, and the next wraps to
    // index 0, 1000.
    GameSettings::nextVariation(0);
    EXPECT_EQ(20000, GameSettings::getValue(GameSettings::listPlayTo, 0));
    GameSettings::nextVariation(0);
    EXPECT_EQ(1000, GameSettings::getValue(GameSettings::listPlayTo, 0));
}

TEST_F(GameSettingsTest, ASetVariationIsStoredAndDeletesTheSavedGameUnlessOutOfRange) {
    // A saved game has to exist first, or its absence after setVariation would prove nothing.
    GameSettings::save(0, 0, 2, {{0, 0, 0, 0}});
    GameSettings::setVariation(0, 1);
    EXPECT_EQ(3000, GameSettings::getValue(GameSettings::listPlayTo, 0));
    EXPECT_FALSE(GameSettings::haveSavedGame());
    // A separate store sees only what is on disk, and the fallback -1 cannot be mistaken for a
    // stored index.
    EXPECT_EQ(1, gfx::SettingsStore(dir_).getInt("KEY0", -1));  // flushed at once

    // Options a player cannot choose (variation 1's fourth text among them) change nothing.
    GameSettings::save(0, 0, 2, {{0, 0, 0, 0}});
    // In turn: an index equal to sizes[1], a negative index, one past the two entries of the
    // doubling list, and a variation number beyond the last, 5.
    for (auto [k, index] : std::vector<std::pair<int, int>>{{1, 3}, {0, -1}, {4, 2}, {6, 0}})
        GameSettings::setVariation(k, index);
    EXPECT_TRUE(GameSettings::haveSavedGame());
    EXPECT_EQ(3000, GameSettings::getValue(GameSettings::listPlayTo, 0));
    EXPECT_EQ(GameSettings::defs[1], GameSettings::getIndex(1));
    EXPECT_FALSE(GameSettings::isDoubling());
}

// Two copies of the game on one data directory: the rolls one counts add to what the other
// stored after this one last read the count.
TEST_F(GameSettingsTest, RollCountsAddToWhatAnotherCopyStoredMeanwhile) {
    // These two rolls, one of them a farkle, are still unflushed when the other store writes 40
    // and 3.
    GameSettings::recordRoll(6, true);
    GameSettings::recordRoll(6, false);
    gfx::SettingsStore other(dir_);
    other.setInt("KEY_ROLLS_6", 40);
    other.setInt("KEY_ROLL_FARKLES_6", 3);
    ASSERT_TRUE(other.flush());
    // The flush must add the pending difference to the count now on disk: 40 + 2 = 42 rolls and 3
    // + 1 = 4 farkles. Writing this copy's own totals would leave 2 and 1 and lose the other
    // copy's rolls.
    GameSettings::flush();
    EXPECT_EQ(42, other.getInt("KEY_ROLLS_6", 0));
    EXPECT_EQ(4, other.getInt("KEY_ROLL_FARKLES_6", 0));
    // Element n - 1 holds the counts for n dice, so 5 means six dice. The total read here includes
    // the other copy's rolls.
    EXPECT_EQ(42, GameSettings::getRollCounts()[5].rolls);
}

TEST_F(GameSettingsTest, ChangingAVariationDeletesTheSavedGame) {
    for (int k = 0; k < 6; ++k) {
        // Saved anew for each variation, since the previous pass deleted the file.
        GameSettings::save(0, 0, 2, {{0, 0, 0, 0}});
        ASSERT_TRUE(GameSettings::haveSavedGame());
        // Cycling all the way round still deletes it.
        for (int i = 0; i < GameSettings::sizes[k]; ++i) GameSettings::nextVariation(k);
        EXPECT_FALSE(GameSettings::haveSavedGame()) << k;
        // sizes[k] presses come back to the starting index, so the option ends unchanged although
        // the game was dropped.
        EXPECT_EQ(GameSettings::defs[k], GameSettings::getIndex(k));
    }
}

TEST_F(GameSettingsTest, StoredValuesOutsideTheirRangeReadAsTheDefault) {
    struct Case {
        const char* key;
        int stored;
    };
    for (Case c :
         {Case{"KEY0", 5}, Case{"KEY0", -1}, Case{"KEY2", 99}, Case{"KEY3", 4}, Case{"KEY5", 3}}) {
        // Written straight to the store because setVariation refuses such indexes. They can still
        // be found on disk, so the getters have to check what they read.
        store().setInt(c.key, c.stored);
        store().flush();
    }
    EXPECT_EQ(10000, GameSettings::getValue(GameSettings::listPlayTo, 0));
    EXPECT_EQ(750, GameSettings::getValue(GameSettings::listThreepairScore, 2));
    EXPECT_EQ(1500, GameSettings::getValue(GameSettings::listStraightScore, 3));
    EXPECT_EQ(500, GameSettings::getValue(GameSettings::listThreeFarklesPenalty, 5));
    store().setInt("KEY4", 2);
    EXPECT_FALSE(GameSettings::isDoubling());
    // The fourth text of the minimum bank score exists and is read when stored.
    store().setInt("KEY1", 3);
    EXPECT_EQ(500, GameSettings::getValue(GameSettings::listMinBankScore, 1));
    // One past the fourth text, so the read falls back to the default index 0, whose text is "0".
    store().setInt("KEY1", 4);
    EXPECT_EQ(0, GameSettings::getValue(GameSettings::listMinBankScore, 1));
    // The accepted range is 1 to 4; 0 and 5 are its nearest neighbours on either side.
    for (int bad : {0, 5, -3, 100}) {
        store().setInt("KEY_PLAYRES", bad);
        EXPECT_EQ(2, GameSettings::getPlayersCount()) << bad;
    }
    for (int good : {1, 2, 3, 4}) {
        GameSettings::setPlayersCount(good);
        EXPECT_EQ(good, GameSettings::getPlayersCount());
    }
}

TEST_F(GameSettingsTest, NamesAreTrimmedUnlessRaw) {
    struct Case {
        std::string stored, shown, raw;
    };
    // Blanks, tabs and line ends go from both ends while the blank inside "Anna Lee" stays. A name
    // with nothing left shows as "Player" and the seat index plus one, hence 3 for seat 2.
    const Case cases[] = {
        {"", "Player 3", ""},
        {"   \t ", "Player 3", "   \t "},
        {"  Anna Lee \n", "Anna Lee", "  Anna Lee \n"},
        {"Bo", "Bo", "Bo"},
    };
    for (const Case& c : cases) {
        GameSettings::setPlayerName(2, c.stored);
        EXPECT_EQ(c.shown, GameSettings::getPlayerName(2, false)) << '"' << c.stored << '"';
        // The stored text is untouched: trimming and the substitute name are applied on reading,
        // and raw skips both.
        EXPECT_EQ(c.raw, GameSettings::getPlayerName(2, true));
    }
}

TEST_F(GameSettingsTest, ComputerSeatShowsTheComputerNameAndKeepsTheHumanOne) {
    GameSettings::storeDeviceNames();
    GameSettings::setPlayerName(0, "Anna");
    // The switch only selects which name is shown. The human name stays stored and returns when
    // the seat is given back.
    GameSettings::setIsDevice(0, true);
    EXPECT_EQ("Megabot", GameSettings::getPlayerName(0, false));
    GameSettings::setIsDevice(0, false);
    EXPECT_EQ("Anna", GameSettings::getPlayerName(0, false));
    const char* names[] = {"Megabot", "Superbot", "Dreambot", "Spiderbot"};
    for (int seat = 0; seat < 4; ++seat) {
        GameSettings::setIsDevice(seat, true);
        EXPECT_EQ(names[seat], GameSettings::getPlayerName(seat, false));
    }
}

TEST_F(GameSettingsTest, SettingsSurviveReopeningTheStore) {
    GameSettings::setPlayersCount(4);
    GameSettings::setIsDevice(3, true);
    GameSettings::setPlayerName(2, "Kim");
    GameSettings::setFirstStart(false);
    // Moves the three pairs score from its default index 2 to 3, the value expected under KEY2
    // below.
    GameSettings::nextVariation(2);
    store().close();
    // Each fallback passed to this store differs from the value expected, so a key that was not
    // written fails the check instead of matching by luck.
    gfx::SettingsStore fresh(dir_);
    EXPECT_EQ(4, fresh.getInt("KEY_PLAYRES", 0));
    EXPECT_TRUE(fresh.getBool("KEY_IS_DEVICE_3", false));
    EXPECT_EQ("Kim", fresh.getString("KEY_PLAYER_2", ""));
    EXPECT_FALSE(fresh.getBool("KEY_FIRST_START", true));
    EXPECT_EQ(3, fresh.getInt("KEY2", 0));
}

TEST_F(GameSettingsTest, SwitchesDefaultOnAndAreStoredUnderTheirKeys) {
    EXPECT_TRUE(GameSettings::isSoundOn());
    EXPECT_TRUE(GameSettings::isMusicOn());
    EXPECT_TRUE(GameSettings::isHintsOn());
    EXPECT_EQ(1, GameSettings::getSpeed());
    GameSettings::setSoundOn(false);
    GameSettings::setMusicOn(false);
    GameSettings::setHintsOn(false);
    store().close();
    gfx::SettingsStore fresh(dir_);
    EXPECT_FALSE(fresh.getBool("KEY_SOUND", true));
    EXPECT_FALSE(fresh.getBool("KEY_MUSIC", true));
    EXPECT_FALSE(fresh.getBool("KEY_HINTS", true));
    // GameSettings is used again after close(), so these values have to come back from storage,
    // not from what the setters left in memory.
    EXPECT_FALSE(GameSettings::isSoundOn());
    EXPECT_FALSE(GameSettings::isMusicOn());
    EXPECT_FALSE(GameSettings::isHintsOn());
}

TEST_F(GameSettingsTest, CoachAndSpeechDefaultOffAndAreStoredUnderTheirKeys) {
    EXPECT_FALSE(GameSettings::isCoachOn());
    EXPECT_FALSE(GameSettings::isSpeechOn());
    GameSettings::setCoachOn(true);
    GameSettings::setSpeechOn(true);
    store().close();
    gfx::SettingsStore fresh(dir_);
    EXPECT_TRUE(fresh.getBool("KEY_COACH", false));
    EXPECT_TRUE(fresh.getBool("KEY_SPEECH", false));
    EXPECT_TRUE(GameSettings::isCoachOn());
    EXPECT_TRUE(GameSettings::isSpeechOn());
    // Switched off alone to show that the two settings are independent: speech has to stay on.
    GameSettings::setCoachOn(false);
    EXPECT_FALSE(GameSettings::isCoachOn());
    EXPECT_TRUE(GameSettings::isSpeechOn());
}

TEST_F(GameSettingsTest, TheEffectsSwitchSwitchesTheSoundPlayerWithIt) {
    for (bool on : {false, true, false}) {
        GameSettings::setSoundOn(on);
        EXPECT_EQ(on, SoundPlayer::enabled);
    }
    // SoundPlayer::enabled is global and the fixture does not reset it; the loop ends with it off,
    // which would carry over into later tests.
    SoundPlayer::enabled = true;
}

TEST_F(GameSettingsTest, SpeedCyclesMediumFastSlowAndIsFlushedEachPress) {
    // Starting from the default 1, the presses give 2, 0, 1 and 2 again.
    for (int expected : {2, 0, 1, 2}) {
        EXPECT_EQ(expected, GameSettings::nextSpeed());
        // Opened anew after each press without closing the shared store, so the value can only be
        // there if nextSpeed flushed it.
        gfx::SettingsStore fresh(dir_);
        EXPECT_EQ(expected, fresh.getInt("KEY_SPEED", -1));
    }
    for (int bad : {3, -1, 42}) {
        store().setInt("KEY_SPEED", bad);
        EXPECT_EQ(1, GameSettings::getSpeed()) << bad;
        // An invalid speed counts as 1 before the step, so the press leads to 2 rather than to bad
        // + 1.
        EXPECT_EQ(2, GameSettings::nextSpeed()) << bad;
    }
}

TEST_F(GameSettingsTest, StatisticsAddUpPerGroupWithTheWinnersKind) {
    // Seats 0 and 2 human, seat 1 computer; the computer wins with 10,200.
    GameSettings::setPlayersCount(3);
    // The arguments are the number of human and of computer seats, the points of each group, and
    // the winner's kind, 1 for a computer and 0 for a human. Games are counted per seat, so two
    // humans at one table add 2, and their average is 17350 / 2 = 8675.
    GameSettings::setStats(2, 1, 8000 + 9350, 10200, 1);
    Stats human = stats(false);
    Stats device = stats(true);
    EXPECT_EQ(2, human.games);
    EXPECT_EQ(0, human.wins);
    EXPECT_EQ(17350, human.total);
    EXPECT_EQ(8675, human.average);
    EXPECT_EQ(1, device.games);
    EXPECT_EQ(1, device.wins);
    EXPECT_EQ(10200, device.total);
    EXPECT_EQ(10200, device.average);
    // The negative amount brings the human total down to 17350 - 7349 = 10001. Over 4 games that
    // is 2500.25, and the integer average drops the fraction.
    GameSettings::setStats(2, 1, 10001 - 17350, 0, 0);
    human = stats(false);
    EXPECT_EQ(4, human.games);
    EXPECT_EQ(1, human.wins);
    EXPECT_EQ(10001, human.total);
    EXPECT_EQ(2500, human.average);
}

TEST_F(GameSettingsTest, AverageTruncatesAndResetClearsBothGroups) {
    GameSettings::setStats(3, 0, 10001, 0, 0);
    // 10001 / 3 is 3333.67, cut to 3333 rather than rounded up.
    EXPECT_EQ(3333, stats(false).average);
    // Gives the computer group figures as well, so that the reset has something to clear on both
    // sides.
    GameSettings::setStats(0, 2, 0, 7, 1);
    GameSettings::resetStats();
    for (bool device : {false, true}) {
        Stats s = stats(device);
        EXPECT_EQ(0, s.games);
        EXPECT_EQ(0, s.wins);
        EXPECT_EQ(0, s.total);
        EXPECT_EQ(0, s.average);
    }
}

TEST_F(GameSettingsTest, RollCountsGrowByOnePerRollAndAreFlushedWithTheSave) {
    GameSettings::recordRoll(6, false);
    GameSettings::recordRoll(6, true);
    GameSettings::recordRoll(2, true);
    GameSettings::recordRoll(1, false);
    GameSettings::recordRoll(0, true);  // not a roll: ignored
    GameSettings::recordRoll(7, false);
    // Indexed by dice minus one: the two six-dice rolls are in the last element, and the single
    // farkle there is the second of them.
    const int rolls[6] = {1, 1, 0, 0, 0, 2}, farkles[6] = {0, 1, 0, 0, 0, 1};
    auto counts = GameSettings::getRollCounts();
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(counts[n].rolls, rolls[n]) << n + 1 << " dice";
        EXPECT_EQ(counts[n].farkles, farkles[n]) << n + 1 << " dice";
    }
    // A rate without rolls is 0, not a division by zero.
    EXPECT_DOUBLE_EQ(counts[5].farkleRate(), 0.5);
    EXPECT_DOUBLE_EQ(counts[1].farkleRate(), 1.0);
    EXPECT_DOUBLE_EQ(counts[2].farkleRate(), 0.0);
    {
        gfx::SettingsStore other(dir_);  // another copy of the game sees nothing yet
        EXPECT_EQ(other.getInt("KEY_ROLLS_6", 0), 0);
    }
    // recordRoll leaves the counts in memory; saving the game at a change of turn is what writes
    // them out, as the second store below confirms.
    GameSettings::save(0, 1, 2, {{100, 0, 0, 0}});
    {
        gfx::SettingsStore other(dir_);
        EXPECT_EQ(other.getInt("KEY_ROLLS_6", 0), 2);
        EXPECT_EQ(other.getInt("KEY_ROLL_FARKLES_6", 0), 1);
        EXPECT_EQ(other.getInt("KEY_ROLL_FARKLES_2", 0), 1);
    }

    // Resetting the statistics leaves the roll counts to their own reset.
    GameSettings::resetStats();
    EXPECT_EQ(GameSettings::getRollCounts()[5].rolls, 2);
    GameSettings::resetRollCounts();
    // Closing first makes the zeros come from storage, so the reset must have been stored too.
    store().close();
    for (const auto& c : GameSettings::getRollCounts()) {
        EXPECT_EQ(c.rolls, 0);
        EXPECT_EQ(c.farkles, 0);
    }
}

// Every roll of n dice counted: a farkle has no 1, no 5, no face three times and, on six
// dice, is not three pairs.
TEST(FairDice, FarkleChancesAreTheExactShareOfRollsThatScoreNothing) {
    const double shown[6] = {66.67, 44.44, 27.78, 15.74, 7.72, 2.31};
    for (int n = 1; n <= 6; ++n) {
        int total = 1;
        for (int i = 0; i < n; ++i) total *= 6;
        int farkles = 0;
        for (int roll = 0; roll < total; ++roll) {
            int counts[7] = {};
            // Reads the roll number as n base-six digits, one per die, so 0 to 6^n - 1 visits each
            // outcome once. With two dice, roll 7 has the digits 1 and 1, a pair of twos, which
            // scores nothing.
            for (int i = 0, r = roll; i < n; ++i, r /= 6) ++counts[1 + r % 6];
            bool scores = counts[1] > 0 || counts[5] > 0;
            int pairs = 0;
            for (int f = 1; f <= 6; ++f) {
                scores = scores || counts[f] >= 3;
                pairs += counts[f] == 2;
            }
            // Three pairs need six dice, so the test on pairs has no effect for fewer. 2 2 3 3 4 6
            // has two pairs and is a farkle; 2 2 3 3 4 4 scores. A straight needs no case of its
            // own because it contains a 1.
            farkles += !(scores || pairs == 3);
        }
        // Compared with the exact fraction: two dice give 16 farkles in 36 rolls, six dice 1080 in
        // 46656. The next check ties the same figures to percentages rounded to two decimals,
        // hence the tolerance of 0.005.
        EXPECT_DOUBLE_EQ(GameSettings::fairFarkleChance[n - 1], double(farkles) / total) << n;
        EXPECT_NEAR(100 * GameSettings::fairFarkleChance[n - 1], shown[n - 1], 0.005) << n;
    }
}

TEST_F(GameSettingsTest, SavedGameRoundTripsInItsTextFormat) {
    std::vector<std::vector<int>> scores = {{300, -1, 500, 0}, {350, 0, 0, 0}};
    GameSettings::save(1, 1, 3, scores);
    std::string text;
    ASSERT_TRUE(gfx::Paths::readFile(getSavedGamePath(), &text));
    // The blank before each line end is part of the format. Round 1 is a zero-based index, so two
    // score lines follow the header.
    EXPECT_EQ("1 1 3\n300 -1 500 0 \n350 0 0 0 \n", text);
    EXPECT_EQ(dir_ + "game.txt", getSavedGamePath());
    int round = -1, current = -1, count = 0;
    std::vector<std::vector<int>> loaded;
    ASSERT_TRUE(GameSettings::load(round, current, count, loaded));
    EXPECT_EQ(1, round);
    EXPECT_EQ(1, current);
    EXPECT_EQ(3, count);
    EXPECT_EQ(scores, loaded);
    GameSettings::removeSavedGame();
    EXPECT_FALSE(GameSettings::haveSavedGame());
    // Removing a saved game that is already gone must do no harm.
    GameSettings::removeSavedGame();
}

TEST_F(GameSettingsTest, DamagedSavedGameLeavesTheOutputsAlone) {
    for (const char* content : test::kDamagedSavedGames) {
        ASSERT_TRUE(gfx::Paths::writeFileAtomically(getSavedGamePath(), content));
        // Recognisable values that a failed load must leave in place: the outputs may be assigned
        // only once the whole text has been accepted, or a caller would go on with half a game.
        int round = -1, current = -1, count = 2;
        std::vector<std::vector<int>> scores = {{7, 7, 7, 7}};
        EXPECT_FALSE(GameSettings::load(round, current, count, scores)) << content;
        EXPECT_EQ(-1, round);
        EXPECT_EQ(-1, current);
        EXPECT_EQ(2, count);
        EXPECT_EQ((std::vector<std::vector<int>>{{7, 7, 7, 7}}), scores);
    }
    // Anything after the last round line is ignored.
    ASSERT_TRUE(gfx::Paths::writeFileAtomically(getSavedGamePath(), "0 1 2\n450 0 0 0 \n9 9\n"));
    int round = -1, current = -1, count = 0;
    std::vector<std::vector<int>> scores;
    EXPECT_TRUE(GameSettings::load(round, current, count, scores));
    EXPECT_EQ((std::vector<std::vector<int>>{{450, 0, 0, 0}}), scores);
}

TEST_F(GameSettingsTest, SaveThatCannotWriteLeavesNoOlderTurnToResume) {
    ASSERT_TRUE(GameSettings::save(0, 0, 2, {{0, 0, 0, 0}}));
    ASSERT_TRUE(GameSettings::haveSavedGame());
    // Clears earlier trouble, so that the warning taken below can only stem from the failing save.
    gfx::StorageHealth::reset();
    {
        // The game's text takes 17 bytes, so a limit of 8 stops it partway. The block ends the
        // limit before the checks that follow.
        FileSizeLimit full(8);
        EXPECT_FALSE(GameSettings::save(0, 1, 2, {{450, 0, 0, 0}}));
    }
    // The first save succeeded, yet it must be gone too: resuming it would take the players back
    // to a turn already played.
    EXPECT_FALSE(GameSettings::haveSavedGame());
    int round = -1, current = -1, count = 0;
    std::vector<std::vector<int>> scores;
    EXPECT_FALSE(GameSettings::load(round, current, count, scores));
    EXPECT_EQ("Your settings and game cannot be saved right now. Play goes on.",
              GameSettings::takeStorageWarning());
    EXPECT_EQ("", GameSettings::takeStorageWarning()) << "the player is told once";
    // The next change of turn stores the game again.
    EXPECT_TRUE(GameSettings::save(1, 0, 2, {{450, 0, 0, 0}, {0, 0, 0, 0}}));
    EXPECT_TRUE(GameSettings::haveSavedGame());
    // A save that succeeds also clears the failing state.
    EXPECT_FALSE(gfx::StorageHealth::failing());
}

// The statistics mark the saved game they counted: if the game is killed before the file is
// removed, the next run neither offers nor resumes it, and removes it. The next game, even one
// with the very same scores, is offered as usual.
TEST_F(GameSettingsTest, ASavedGameTheStatisticsCountedIsNeverResumed) {
    ASSERT_TRUE(GameSettings::save(0, 1, 2, {{1000, 0, 0, 0}}));
    // Called with the save still on disk, which is the order at the end of a game: statistics
    // first, removal of the file afterwards.
    GameSettings::setStats(1, 1, 1000, 0, 0);
    gfx::SettingsStore::instance().close();  // the kill: the file was not removed
    EXPECT_FALSE(GameSettings::haveSavedGame());
    int round = -1, current = -1, count = -1;
    std::vector<std::vector<int>> scores;
    EXPECT_FALSE(GameSettings::load(round, current, count, scores));
    EXPECT_NE(0, access(getSavedGamePath().c_str(), F_OK));
    // The finished game stays counted once; resuming it could have counted it a second time.
    EXPECT_EQ(1, stats(false).games);

    // Exactly the same content as before, so the mark must not reject a new save merely because
    // its text matches the old one.
    ASSERT_TRUE(GameSettings::save(0, 1, 2, {{1000, 0, 0, 0}}));
    EXPECT_TRUE(GameSettings::haveSavedGame());
    EXPECT_TRUE(GameSettings::load(round, current, count, scores));
}

TEST_F(GameSettingsTest, OnlyAFileLoadWouldTakeCountsAsASavedGame) {
    // A directory at the path exists just as a file would, so a bare existence test would be
    // fooled. It is removed again before the path is written as a file.
    ASSERT_EQ(0, mkdir(getSavedGamePath().c_str(), 0755));
    EXPECT_FALSE(GameSettings::haveSavedGame()) << "a directory";
    ASSERT_EQ(0, rmdir(getSavedGamePath().c_str()));
    ASSERT_TRUE(gfx::Paths::writeFileAtomically(getSavedGamePath(), "0 5 2\n0 0 0 0 \n"));
    EXPECT_FALSE(GameSettings::haveSavedGame()) << "a seat beyond the count";
    // Differs from the text above only in the seat, 1 instead of 5 with two players, so the seat
    // alone decides the result.
    ASSERT_TRUE(gfx::Paths::writeFileAtomically(getSavedGamePath(), "0 1 2\n0 0 0 0 \n"));
    EXPECT_TRUE(GameSettings::haveSavedGame());
}

TEST_F(GameSettingsTest, RoundCountBeyondAnyGameIsRefusedBeforeTheRoundsAreRead) {
    // `lines` is how many rounds really follow the header. The case at maxSavedRounds has all of
    // its lines, so only the limit can refuse it.
    struct Case {
        int round, lines;
        bool loads;
    };
    // Round indexes run up to maxSavedRounds - 1; a game past round 10,000 is kept.
    for (Case c : {Case{10000, 10001, true}, Case{maxSavedRounds, maxSavedRounds + 1, false},
                   Case{2000000000, 3, false}}) {
        ASSERT_TRUE(
            gfx::Paths::writeFileAtomically(getSavedGamePath(), roundsFile(c.round, c.lines)));
        int round = -1, current = -1, count = 0;
        std::vector<std::vector<int>> scores;
        EXPECT_EQ(c.loads, GameSettings::load(round, current, count, scores)) << c.round;
        // A refused file must leave the list empty, with no rounds read before the refusal.
        EXPECT_EQ(c.loads ? size_t(c.lines) : 0u, scores.size()) << c.round;
    }
    // A file far larger than any game could write is refused unread.
    ASSERT_TRUE(gfx::Paths::writeFileAtomically(
        getSavedGamePath(), "0 0 2\n0 0 0 0 \n" + std::string(maxSavedGameBytes, ' ')));
    // The text starts with a complete game, and mere trailing text would be ignored, so the
    // refusal has to come from the size.
    int round = -1, current = -1, count = 0;
    std::vector<std::vector<int>> scores;
    EXPECT_FALSE(GameSettings::load(round, current, count, scores));
}

TEST_F(GameSettingsTest, StatisticsSaturateInsteadOfOverflowing) {
    store().setInt("KEY_TOTAL_SCORE_PLAYER", INT_MAX - 10);
    store().setInt("KEY_TOTAL_SCORE_DEVICE", INT_MIN + 10);
    store().setInt("KEY_GAMES_PLAYED_PLAYER", INT_MAX);
    store().setInt("KEY_WINS_PLAYER", INT_MAX);
    store().flush();
    // Pushes each prepared figure over its limit: INT_MAX - 10 + 10200 has to stop at INT_MAX, and
    // INT_MIN + 10 - 500 at INT_MIN. Plain signed addition would overflow, which is undefined in
    // C++.
    GameSettings::setStats(1, 1, 10200, -500, 0);
    Stats human = stats(false);
    EXPECT_EQ(INT_MAX, human.games);
    EXPECT_EQ(INT_MAX, human.wins);
    EXPECT_EQ(INT_MAX, human.total);
    // Stored as it stopped, but no single game gives such a total: the figures read as none.
    EXPECT_EQ(INT_MIN, store().getInt("KEY_TOTAL_SCORE_DEVICE", 0));
    EXPECT_EQ(0, stats(true).total);
}

// The minus sign belongs to the number, so the blank comes before it.
TEST(ToString, PadsWithOneBlankEachSide) {
    EXPECT_EQ(" 0 ", toString(0));
    EXPECT_EQ(" -500 ", toString(-500));
    EXPECT_EQ(" 10200 ", toString(10200));
}
