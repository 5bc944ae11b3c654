#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "CrashState.h"
#include "TempDir.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/SettingsStore.h"
#include "settings/GameSettings.h"

extern char** environ;

namespace {

struct Writer {
    pid_t pid = -1;
    int out = -1;
    int in = -1;  // the writer's standard input (games only)
};

Writer startWriter(const std::string& dir, bool games = false) {
    int pipeFds[2];
    EXPECT_EQ(0, pipe(pipeFds));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    int inFds[2] = {-1, -1};
    if (games) {
        EXPECT_EQ(0, pipe(inFds));
        posix_spawn_file_actions_adddup2(&actions, inFds[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, inFds[1]);
    }
    std::vector<char*> args = {const_cast<char*>(CRASH_WRITER)};
    if (games) args.push_back(const_cast<char*>("--games"));
    args.push_back(const_cast<char*>(dir.c_str()));
    args.push_back(nullptr);
    Writer w;
    EXPECT_EQ(0, posix_spawn(&w.pid, CRASH_WRITER, &actions, nullptr, args.data(), environ));
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    w.out = pipeFds[0];
    if (games) {
        ::close(inFds[0]);
        w.in = inFds[1];
    }
    return w;
}

// Reads one report line ("S 12"); false at the end of the stream.
bool readReport(int fd, char* what, long* step) {
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1) {
        if (c == '\n') {
            *what = line.empty() ? '?' : line[0];
            *step = line.size() > 2 ? std::atol(line.c_str() + 2) : 0;
            return true;
        }
        line.push_back(c);
    }
    return false;
}

}  // namespace

// Kills a process that writes the settings store and "game.txt" at random moments, over and
// over, and after every kill finds each file holding exactly the state before or after the
// write in progress, and every write reported durable before the kill.
TEST(CrashSafety, KilledWriterLeavesTheOldStateOrTheNewAndKeepsEveryFlushedWrite) {
    // The test measures crash safety, not the disk.
    ::test::TempDir scratch("crash-test", ::test::TempDir::InMemory);
    const std::string& dir = scratch.path();
    gfx::setLogQuiet(true);
    std::mt19937 random(20261223);
    const int iterations = 1000;
    long lastSettings = 0, lastGame = 0;
    for (int i = 0; i < iterations; ++i) {
        Writer w = startWriter(dir);
        // Let it report 0 to 4 durable writes, then kill it wherever it is.
        int reports = static_cast<int>(random() % 5);
        char what = 0;
        long step = 0;
        for (int r = 0; r < reports && readReport(w.out, &what, &step); ++r) {
            if (what == 'S') lastSettings = step;
            if (what == 'G') lastGame = step;
        }
        ::kill(w.pid, SIGKILL);
        int status = 0;
        ::waitpid(w.pid, &status, 0);
        // Reports already on their way when it died are durable too.
        while (readReport(w.out, &what, &step)) {
            if (what == 'S') lastSettings = step;
            if (what == 'G') lastGame = step;
        }
        ::close(w.out);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself at iteration " << i;

        {
            gfx::SettingsStore store(dir);
            long counter = store.getInt("counter", 0);
            ASSERT_TRUE(counter == lastSettings || counter == lastSettings + 1)
                << "iteration " << i << ": counter " << counter << " after flush " << lastSettings;
            ASSERT_EQ(crashtest::textFor(counter), store.getString("text", crashtest::textFor(0)))
                << "iteration " << i << ": a commit was split";
            lastSettings = counter;
        }
        std::string text;
        if (lastGame == 0 && !gfx::Paths::readFile(dir + "game.txt", &text)) continue;
        ASSERT_TRUE(gfx::Paths::readFile(dir + "game.txt", &text)) << "iteration " << i;
        SavedGameData game;
        ASSERT_TRUE(parseSavedGame(text, &game)) << "iteration " << i << ":\n" << text;
        // A step's game is saved after its settings: the file holds the last game reported
        // saved or one whose save was under way, never one older.
        long saved = game.scores[0][0];
        ASSERT_TRUE(saved >= lastGame && saved <= lastSettings)
            << "iteration " << i << ": game of step " << saved << " after save " << lastGame
            << " and settings of step " << lastSettings;
        ASSERT_EQ(formatSavedGame(crashtest::gameFor(saved)), text) << "iteration " << i;
        lastGame = saved;
    }
    EXPECT_GT(lastSettings, iterations / 2) << "the writer hardly got to write";
}

// Kills a process that plays games as the table does (a save at every turn; at the end the
// statistics, the end-of-game dialog, the saved game removed) at random moments, and after
// every kill reads the statistics and the saved game together, as the next run would: every
// finished game is counted exactly once, and a saved game offered for resuming is never one
// the statistics already hold.
TEST(CrashSafety, KilledAtTheEndOfAGameEveryFinishedGameIsCountedExactlyOnce) {
    ::test::TempDir scratch("crash-test", ::test::TempDir::InMemory);
    const std::string& dir = scratch.path();
    gfx::setLogQuiet(true);
    std::mt19937 random(20270102);
    const int iterations = 300;
    long lastEnded = 0;
    for (int i = 0; i < iterations; ++i) {
        Writer w = startWriter(dir, true);
        // 0 to 3 games end; the kill comes while the last one's dialog is up (its statistics
        // stored, its saved game not yet removed), or just after the answer to it.
        const int games = static_cast<int>(random() % 4);
        const bool duringDialog = random() % 2 == 0;
        char what = 0;
        long game = 0;
        for (int g = 0; g < games && readReport(w.out, &what, &game); ++g) {
            lastEnded = game;
            if (g == games - 1 && duringDialog) break;
            ASSERT_EQ(::write(w.in, "c", 1), 1);
        }
        ::kill(w.pid, SIGKILL);
        int status = 0;
        ::waitpid(w.pid, &status, 0);
        while (readReport(w.out, &what, &game)) lastEnded = game;
        ::close(w.out);
        ::close(w.in);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself at iteration " << i;

        gfx::Paths::setWritableDir(dir);
        int* figures = GameSettings::getStats(false);
        const long played = figures[0], total = figures[2];
        delete[] figures;
        ASSERT_GE(played, lastEnded) << "iteration " << i << ": a reported game was not counted";
        ASSERT_EQ(total, played * (played + 1) / 2)
            << "iteration " << i << ": " << played << " games counted with the total " << total;
        if (GameSettings::haveSavedGame()) {
            int round, current, seats;
            std::vector<std::vector<int>> scores;
            ASSERT_TRUE(GameSettings::load(round, current, seats, scores)) << "iteration " << i;
            ASSERT_EQ(scores[0][0], played + 1)
                << "iteration " << i << ": game " << scores[0][0] << " offered again after "
                << played << " were counted";
        }
        gfx::SettingsStore::instance().close();
        lastEnded = played;
    }
    EXPECT_GT(lastEnded, iterations / 2) << "the writer hardly finished a game";
    std::system(("rm -rf '" + dir + "'").c_str());
}
