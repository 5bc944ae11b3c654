// The settings store and the saved game on a hostile machine: a read-only data directory and a
// full disk. The game keeps running, says once that it cannot store, and loses nothing already
// stored; once the disk takes writes again, the pending settings land.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/SettingsStore.h"
#include "gfx/StorageHealth.h"
#include "settings/GameSettings.h"

namespace {

// A data directory of its own: a small tmpfs where this process may mount one (in a private
// mount namespace), else a plain directory.
class DataDir {
  public:
    explicit DataDir(const char* size) : dir_("storage-fault"), path_(dir_.path()) {
        static bool privateMounts = unshare(CLONE_NEWNS) == 0 &&
                                    mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        mounted_ = privateMounts && mount("tmpfs", path_.c_str(), "tmpfs", 0,
                                          (std::string("size=") + size).c_str()) == 0;
    }
    ~DataDir() {
        setWritable(true);
        if (mounted_) umount(path_.c_str());
    }
    const std::string& path() const { return path_; }
    bool mounted() const { return mounted_; }
    // Read-only for this process: the mount remounted read-only, else the directory's mode
    // (which binds only a process without root's powers).
    bool setWritable(bool writable) {
        if (mounted_)
            return mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | (writable ? 0 : MS_RDONLY),
                         nullptr) == 0;
        if (!writable && geteuid() == 0) return false;
        return chmod(path_.c_str(), writable ? 0755 : 0555) == 0;
    }

  private:
    ::test::TempDir dir_;  // removed after the mount is gone
    std::string path_;
    bool mounted_ = false;
};

std::string contentOf(const std::string& path) {
    std::string text;
    gfx::Paths::readFile(path, &text);
    return text;
}

// Collects log lines in a member and resets the storage health before each test, so a failure
// provoked by one test does not count in the next.
class StorageFault : public ::testing::Test {
  protected:
    void SetUp() override {
        gfx::setLogQuiet(true);
        gfx::setLogSink([this](const std::string& line) { logs.push_back(line); });
        gfx::StorageHealth::reset();
    }
    void TearDown() override {
        gfx::SettingsStore::instance().close();
        // The sink's lambda holds a pointer to this fixture, so it must be gone before the fixture
        // is destroyed.
        gfx::setLogSink(nullptr);
        gfx::setLogQuiet(false);
    }
    // Settings and a game stored while the directory was healthy.
    void storeAGame(const std::string& dir) {
        gfx::Paths::setWritableDir(dir);
        GameSettings::setPlayerName(0, "Ann");
        GameSettings::setPlayersCount(3);
        // The first argument is the index of the current round, so index 1 comes with two rows of
        // four scores. The store is closed afterwards so that a test starts again from what is on
        // disk.
        ASSERT_TRUE(GameSettings::save(1, 1, 3, {{300, -1, 500, 0}, {350, 0, 0, 0}}));
        gfx::SettingsStore::instance().close();
    }
    std::vector<std::string> logs;
};

// Runs `work` on a thread of its own; a call that has not returned after 10 s has frozen, and
// the test program stops there, as a player would have to kill the game.
void mustNotFreeze(const char* what, std::function<void()> work) {
    auto state = std::make_shared<std::pair<std::mutex, std::condition_variable>>();
    auto done = std::make_shared<bool>(false);
    std::thread([state, done, work] {
        work();
        std::lock_guard<std::mutex> lock(state->first);
        *done = true;
        state->second.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(state->first);
    if (!state->second.wait_for(lock, std::chrono::seconds(10), [&] { return *done; })) {
        std::fprintf(stderr, "%s froze\n", what);
        std::fflush(stderr);
        std::_Exit(1);
    }
}

bool isFifo(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

}  // namespace

// A FIFO where the saved game or the store belongs (made by someone else, or a hostile
// directory) must not freeze the game: the saved game is not offered, the store runs on its
// defaults with the storage notice, and neither FIFO is touched or set aside.
TEST_F(StorageFault, AFifoInPlaceOfTheSavedGameOrTheStoreFreezesNothingAndStaysAsItIs) {
    DataDir dir("1m");
    gfx::Paths::setWritableDir(dir.path());
    const std::string game = getSavedGamePath(), db = dir.path() + "settings.db";
    ASSERT_EQ(mkfifo(game.c_str(), 0600), 0);
    mustNotFreeze("reading a FIFO saved game", [] {
        EXPECT_FALSE(GameSettings::haveSavedGame());
        int round = -1, current = -1, count = -1;
        std::vector<std::vector<int>> scores;
        EXPECT_FALSE(GameSettings::load(round, current, count, scores));
        EXPECT_EQ(round, -1);
    });
    EXPECT_TRUE(isFifo(game));
    ASSERT_EQ(unlink(game.c_str()), 0);

    ASSERT_EQ(mkfifo(db.c_str(), 0600), 0);
    mustNotFreeze("opening a FIFO store", [] {
        EXPECT_EQ(GameSettings::getPlayersCount(), 2);
        GameSettings::setPlayersCount(3);  // kept for this run
        EXPECT_EQ(GameSettings::getPlayersCount(), 3);
        EXPECT_FALSE(gfx::SettingsStore::instance().isPersistent());
        EXPECT_EQ(GameSettings::takeStorageWarning(), GameSettings::storageWarningText);
        gfx::SettingsStore::instance().close();
    });
    EXPECT_TRUE(isFifo(db));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
            << "set aside: " << entry.path();
}

TEST_F(StorageFault, ReadOnlyDataDirectoryKeepsWhatIsStoredAndSaysSoOnce) {
    DataDir dir("1m");
    storeAGame(dir.path());
    // Raw bytes taken while the directory is healthy, to prove later that the failed writes left
    // the file unchanged.
    const std::string settingsBefore = contentOf(dir.path() + "settings.db");
    if (!dir.setWritable(false)) GTEST_SKIP() << "cannot make a directory read-only here";

    gfx::Paths::setWritableDir(dir.path());
    EXPECT_EQ("Ann", GameSettings::getPlayerName(0, false));
    EXPECT_EQ(3, GameSettings::getPlayersCount());
    EXPECT_TRUE(GameSettings::haveSavedGame());

    GameSettings::setPlayerName(0, "Bob");
    EXPECT_EQ("Bob", GameSettings::getPlayerName(0, false)) << "the game plays on with it";
    EXPECT_FALSE(GameSettings::save(2, 0, 3, {{300, -1, 500, 0}, {350, 0, 0, 0}, {0, 0, 0, 0}}));
    // The game saved by storeAGame was reported as present a few lines above. After a failed save
    // it must no longer be offered, since it is a turn behind the game in play.
    EXPECT_FALSE(GameSettings::haveSavedGame()) << "an older turn must not be resumed";
    EXPECT_EQ(GameSettings::storageWarningText, GameSettings::takeStorageWarning());
    // Taking the warning uses it up, so the second call returns an empty string although storage
    // is still failing.
    EXPECT_EQ("", GameSettings::takeStorageWarning());

    ASSERT_TRUE(dir.setWritable(true));
    // Compared before the save and the flush below, which are the first writes allowed to succeed.
    EXPECT_EQ(settingsBefore, contentOf(dir.path() + "settings.db")) << "the store was touched";
    EXPECT_TRUE(GameSettings::save(2, 0, 3, {{300, -1, 500, 0}, {350, 0, 0, 0}, {0, 0, 0, 0}}));
    EXPECT_TRUE(gfx::SettingsStore::instance().flush()) << "the pending name lands at last";
    gfx::SettingsStore::instance().close();
    // A separate store on the same directory reads what reached the disk, not the values the
    // shared instance holds in memory.
    gfx::SettingsStore again(dir.path());
    EXPECT_EQ("Bob", again.getString("KEY_PLAYER_0", ""));
    EXPECT_EQ(3, again.getInt("KEY_PLAYRES", 0));
}

TEST_F(StorageFault, FullDiskLosesNothingStoredAndTakesThePendingWritesOnceThereIsRoom) {
    DataDir dir("512k");
    storeAGame(dir.path());
    const std::string filler = dir.path() + "filler";
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    if (dir.mounted()) {
        // Fill the disk to the last block.
        FILE* f = std::fopen(filler.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
        }
        std::fclose(f);
    } else {
        rlimit small = saved;
        small.rlim_cur = 4096;  // no file may grow past one page
        setrlimit(RLIMIT_FSIZE, &small);
    }

    gfx::Paths::setWritableDir(dir.path());
    EXPECT_EQ("Ann", GameSettings::getPlayerName(0, false));
    GameSettings::setPlayerName(0, std::string(64 * 1024, 'N'));
    EXPECT_FALSE(gfx::SettingsStore::instance().flush());
    EXPECT_EQ(64 * 1024u, gfx::SettingsStore::instance().getString("KEY_PLAYER_0", "").size());
    std::vector<std::vector<int>> rounds(300, std::vector<int>{1000, -500, 250, 0});
    EXPECT_FALSE(GameSettings::save(299, 0, 3, rounds));
    EXPECT_FALSE(GameSettings::haveSavedGame());
    EXPECT_EQ(GameSettings::storageWarningText, GameSettings::takeStorageWarning());
    {
        gfx::SettingsStore other(dir.path());
        EXPECT_EQ("Ann", other.getString("KEY_PLAYER_0", "")) << "the stored name was lost";
        EXPECT_EQ(3, other.getInt("KEY_PLAYRES", 0));
    }

    std::remove(filler.c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_TRUE(gfx::SettingsStore::instance().flush());
    EXPECT_TRUE(GameSettings::save(299, 0, 3, rounds));
    EXPECT_TRUE(GameSettings::haveSavedGame());
    EXPECT_FALSE(gfx::StorageHealth::failing());
    gfx::SettingsStore::instance().close();
    gfx::SettingsStore again(dir.path());
    EXPECT_EQ(64 * 1024u, again.getString("KEY_PLAYER_0", "").size());
}
