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

extern char** environ;

namespace {

struct Writer {
    pid_t pid = -1;
    int out = -1;
};

Writer startWriter(const std::string& dir) {
    int pipeFds[2];
    EXPECT_EQ(0, pipe(pipeFds));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args = {const_cast<char*>(CRASH_WRITER), const_cast<char*>(dir.c_str()),
                               nullptr};
    Writer w;
    EXPECT_EQ(0, posix_spawn(&w.pid, CRASH_WRITER, &actions, nullptr, args.data(), environ));
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    w.out = pipeFds[0];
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
