/*
 * Runs gfx::Paths against real directories: where writable data goes, which asset directory wins,
 * and how files are replaced. The settings and the list of asset directories are static, and
 * environment variables belong to the whole process, so what one test sets can reach the next.
 * That is why the tests that change the settings end by configuring or clearing them again. A
 * variable has to be set before the configure call that is meant to see it, and writableDir then
 * reports the outcome.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "TempDir.h"
#include "gfx/Paths.h"

TEST(Paths, WritableDirComesFromTheHomeVariableWithATrailingSlash) {
    ::test::TempDir tmp("paths-test");
    const std::string& base = tmp.path();
    setenv("PATHS_TEST_HOME", (base + "home/deeper").c_str(), 1);
    gfx::Paths::configure("farkle-test", "PATHS_TEST_HOME");
    EXPECT_EQ(base + "home/deeper/", gfx::Paths::writableDir());
    // The test never makes this folder itself, so finding it writable shows that Paths created
    // both levels.
    EXPECT_EQ(0, access((base + "home/deeper").c_str(), W_OK));
    // With the named variable gone, the same configure call falls back to XDG_DATA_HOME, and there
    // the application name is appended.
    unsetenv("PATHS_TEST_HOME");
    setenv("XDG_DATA_HOME", (base + "xdg").c_str(), 1);
    gfx::Paths::configure("farkle-test", "PATHS_TEST_HOME");
    EXPECT_EQ(base + "xdg/farkle-test/", gfx::Paths::writableDir());
    gfx::Paths::setWritableDir(base + "override");
    EXPECT_EQ(base + "override/", gfx::Paths::writableDir());
    gfx::Paths::configure("gfx", "");
}

// A service started without HOME keeps its data in the account's home, never in whatever
// folder it was started from; a relative XDG_DATA_HOME is invalid and ignored.
TEST(Paths, WithoutAUsableHomeOrDataVariableTheAccountsHomeIsUsed) {
    const char* oldHome = std::getenv("HOME");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied at once, since setenv and unsetenv may invalidate the pointers getenv returned.
    const std::string savedHome = oldHome ? oldHome : "", savedXdg = oldXdg ? oldXdg : "";
    // Tells an unset variable from an empty one, so that it is not put back as empty.
    const bool hadXdg = oldXdg != nullptr;
    ::test::TempDir tmp("paths-test");
    const std::string& base = tmp.path();
    // The account's real home is written to below; the process id keeps runs at the same time out
    // of each other's folder.
    const std::string app = "paths-test-" + std::to_string(getpid());

    setenv("HOME", (base + "home").c_str(), 1);
    setenv("XDG_DATA_HOME", "relative/data", 1);
    gfx::Paths::configure(app, "");
    EXPECT_EQ(base + "home/.local/share/" + app + "/", gfx::Paths::writableDir());

    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    // Built before configure runs, because a later getpwuid call may overwrite the record.
    const std::string accountData = std::string(account->pw_dir) + "/.local/share/" + app + "/";
    unsetenv("XDG_DATA_HOME");
    for (bool unset : {true, false}) {
        // An empty HOME has to count as none: joined as it is, it would give /.local/share at the
        // root.
        if (unset)
            unsetenv("HOME");
        else
            setenv("HOME", "", 1);
        gfx::Paths::configure(app, "");
        EXPECT_EQ(accountData, gfx::Paths::writableDir()) << (unset ? "unset" : "empty");
        // Removes the folder only if it is empty, and lets the second round start without it.
        rmdir(accountData.c_str());
    }

    setenv("HOME", savedHome.c_str(), 1);
    if (hadXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    gfx::Paths::configure("gfx", "");
}

TEST(Paths, AssetsResolveInTheOrderTheirDirectoriesWereAdded) {
    ::test::TempDir tmpA("paths-test"), tmpB("paths-test");
    const std::string &a = tmpA.path(), &b = tmpB.path();
    ASSERT_TRUE(gfx::Paths::makeDirs(b + "game/cube"));
    ASSERT_TRUE(gfx::Paths::writeFileAtomically(b + "game/cube/1.1.png", "b"));
    ASSERT_TRUE(gfx::Paths::writeFileAtomically(a + "x.txt", "a"));
    ASSERT_TRUE(gfx::Paths::writeFileAtomically(b + "x.txt", "b"));
    gfx::Paths::clearAssetDirs();
    gfx::Paths::addAssetDir(a);
    gfx::Paths::addAssetDir(b);
    EXPECT_EQ(b + "game/cube/1.1.png", gfx::Paths::resolveAsset("game/cube/1.1.png"));
    // Both directories hold x.txt, and a was added first.
    EXPECT_EQ(a + "x.txt", gfx::Paths::resolveAsset("x.txt"));
    EXPECT_EQ("", gfx::Paths::resolveAsset("missing.png"));
    // A full path comes back unchanged.
    EXPECT_EQ(a + "x.txt", gfx::Paths::resolveAsset(a + "x.txt"));
    gfx::Paths::clearAssetDirs();
}

TEST(Paths, AtomicWriteClearsTemporariesThatAKilledWriterLeft) {
    ::test::TempDir tmp("paths-test");
    const std::string& dir = tmp.path();
    std::string file = dir + "game.txt";
    // One left by a writer killed a while ago, one of a writer that may still be at work, and
    // another file's.
    const std::string stale = file + ".tmp-AbC123", fresh = file + ".tmp-XyZ789",
                      other = dir + "notes.txt.tmp-AbC123";
    for (const std::string& f : {stale, fresh, other})
        ASSERT_TRUE(gfx::Paths::writeFileAtomically(f, "half a gam"));
    // Access and modification time both go back an hour; age is all that separates stale from
    // fresh.
    timeval old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(0, utimes(stale.c_str(), old));
    ASSERT_EQ(0, utimes(other.c_str(), old));
    ASSERT_TRUE(gfx::Paths::writeFileAtomically(file, "0 0 2\n0 0 0 0 \n"));
    EXPECT_NE(0, access(stale.c_str(), F_OK));
    EXPECT_EQ(0, access(fresh.c_str(), F_OK));
    // As old as the stale one, but its name belongs to notes.txt, so writing game.txt leaves it.
    EXPECT_EQ(0, access(other.c_str(), F_OK));
}

TEST(Paths, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    ::test::TempDir tmp("paths-test");
    const std::string& dir = tmp.path();
    std::string file = dir + "game.txt";
    ASSERT_TRUE(gfx::Paths::writeFileAtomically(file, "old content that is longer"));
    // Shorter on purpose: written over the old bytes in place, it would read "new content that is
    // longer".
    ASSERT_TRUE(gfx::Paths::writeFileAtomically(file, "new"));
    std::string read;
    ASSERT_TRUE(gfx::Paths::readFile(file, &read));
    EXPECT_EQ("new", read);
    EXPECT_FALSE(gfx::Paths::readFile(dir + "absent", &read));
    // Missing parent directories are not created by the write; they need makeDirs first.
    EXPECT_FALSE(gfx::Paths::writeFileAtomically(dir + "no/such/dir/file", "x"));
}
