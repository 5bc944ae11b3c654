/*
 * Runs the settings store against real SQLite files in temporary directories, from plain round
 * trips to held locks, damaged files and a process with no descriptors left. Writes stay pending
 * in the store that made them until a flush commits them, so the tests flush on one side and then
 * read through a second store, a reopened one or a separate process. Those separate processes run
 * the program at STORAGE_WRITER, and each test reaps the ones it starts. Log sink, health state
 * and descriptor limit belong to the whole process, so the helpers restore them and the tests that
 * check health reset it first.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "TempDir.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/SettingsStore.h"
#include "gfx/StorageHealth.h"

extern char** environ;

namespace {

// `mode`: "" (set the values), "abort" (then die) or "add" (add 1 each time).
pid_t startWriter(const std::string& dir, const std::string& key, int count,
                  const char* mode = "") {
    // This needs a name of its own: the argument list keeps a raw pointer into the string until
    // the spawn call has returned.
    std::string countText = std::to_string(count);
    std::vector<char*> args = {const_cast<char*>(STORAGE_WRITER), const_cast<char*>(dir.c_str()),
                               const_cast<char*>(key.c_str()),
                               const_cast<char*>(countText.c_str())};
    // An empty mode is left out rather than passed as an empty argument, so the writer sees four
    // arguments and takes its plain path.
    if (*mode) args.push_back(const_cast<char*>(mode));
    args.push_back(nullptr);
    pid_t pid = 0;
    // EXPECT is used because the ASSERT macros return without a value and so only compile in void
    // functions.
    EXPECT_EQ(0, posix_spawn(&pid, STORAGE_WRITER, nullptr, nullptr, args.data(), environ));
    return pid;
}

// Blocks until the child ends. A child killed by a signal gives -1, which can't be mistaken for
// the 0 of a normal finish.
int waitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Collects log lines for as long as it lives. The sink holds a pointer to this object, so the
// destructor must remove it before `lines` goes away.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        gfx::setLogQuiet(true);
        gfx::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() {
        gfx::setLogSink(nullptr);
        gfx::setLogQuiet(false);
    }
};

// Uses up every file descriptor of this process while it lives, as a second copy of the game
// that has run out of them would be.
class NoFreeDescriptors {
  public:
    NoFreeDescriptors() {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit low = saved_;
        // Only the soft limit is lowered, because an unprivileged process may raise that again up
        // to the hard limit. A limit of 64 also keeps the loop below short.
        low.rlim_cur = 64;
        setrlimit(RLIMIT_NOFILE, &low);
        // Opens until the call fails, so not one descriptor below the limit stays free for the
        // store.
        for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) fds_.push_back(fd);
    }
    ~NoFreeDescriptors() {
        for (int fd : fds_) ::close(fd);
        setrlimit(RLIMIT_NOFILE, &saved_);
    }

  private:
    rlimit saved_{};
    std::vector<int> fds_;
};

bool anyLineHas(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(SettingsStore, MissingKeysReadAsTheirDefaults) {
    ::test::TempDir dir("storage-test");
    gfx::SettingsStore store(dir.path());
    // Asking for the same missing key with both defaults shows that the answer comes from the
    // caller and isn't a fixed value.
    EXPECT_TRUE(store.getBool("b", true));
    EXPECT_FALSE(store.getBool("b", false));
    EXPECT_EQ(7, store.getInt("i", 7));
    EXPECT_EQ("x", store.getString("s", "x"));
}

TEST(SettingsStore, FlushedValuesKeepTheirTypeAcrossReopening) {
    ::test::TempDir dir("storage-test");
    {
        gfx::SettingsStore store(dir.path());
        store.setBool("b", false);
        store.setInt("i", -123456);
        // Quotes and SQL inside the value would break a statement built by pasting text together;
        // the value has to come back unchanged.
        store.setString("s", "name with 'quotes' and \"more\"; DROP TABLE settings;");
        store.setString("empty", "");
        EXPECT_TRUE(store.flush());
    }
    gfx::SettingsStore again(dir.path());
    EXPECT_TRUE(again.isPersistent());
    EXPECT_FALSE(again.getBool("b", true));
    EXPECT_EQ(-123456, again.getInt("i", 0));
    EXPECT_EQ("name with 'quotes' and \"more\"; DROP TABLE settings;", again.getString("s", ""));
    // A stored empty string is a value, not a missing key, so the default must not replace it.
    EXPECT_EQ("", again.getString("empty", "default"));
}

TEST(SettingsStore, UnflushedWritesAreVisibleHereButNotToOthers) {
    ::test::TempDir dir("storage-test");
    gfx::SettingsStore a(dir.path());
    gfx::SettingsStore b(dir.path());
    a.setInt("k", 5);
    // The pending 5 already covers reads through `a`, while `b` sees only what the file holds,
    // which is nothing until the flush.
    EXPECT_EQ(5, a.getInt("k", 0));
    EXPECT_EQ(0, b.getInt("k", 0));
    a.flush();
    EXPECT_EQ(5, b.getInt("k", 0));
    b.setInt("k", 6);
    b.flush();
    // Here `a` has read and written 5 itself, so this fails if a flushed value goes on hiding
    // later commits by others.
    EXPECT_EQ(6, a.getInt("k", 0));
}

TEST(SettingsStore, EachReadSeesTheLatestCommitOfAnotherStore) {
    ::test::TempDir dir("storage-test");
    gfx::SettingsStore writer(dir.path());
    gfx::SettingsStore reader(dir.path());
    for (int v = 1; v <= 3; ++v) {
        writer.setInt("k", v);
        writer.setString("s", std::to_string(v));
        ASSERT_TRUE(writer.flush());
        EXPECT_EQ(v, reader.getInt("k", 0));
        EXPECT_EQ(std::to_string(v), reader.getString("s", ""));
    }
}

TEST(SettingsStore, RemovedKeyReadsAsDefault) {
    ::test::TempDir dir("storage-test");
    gfx::SettingsStore store(dir.path());
    store.setInt("k", 5);
    // Flushing first puts the key in the file, so the removal has to delete a stored value and not
    // merely drop a pending one.
    store.flush();
    store.remove("k");
    store.flush();
    EXPECT_EQ(9, store.getInt("k", 9));
}

TEST(SettingsStore, AnotherProcessWritingWhileThisOneReadsCorruptsNothing) {
    ::test::TempDir dir("storage-test");
    gfx::SettingsStore store(dir.path());
    store.setInt("mine", 42);
    store.flush();
    const int count = 200;
    pid_t writer = startWriter(dir.path(), "theirs", count);
    // Read continuously while the other process commits: every value seen is
    // one it wrote, and values never go backwards.
    int last = 0;
    int status = -1;
    while (true) {
        int seen = store.getInt("theirs", 0);
        ASSERT_GE(seen, last);
        ASSERT_LE(seen, count);
        // Writing only when the value changes ties the two keys together: after the loop "mine"
        // should be 42 + `last`.
        if (seen != last) {
            // Writes of our own between theirs, as a second copy of the game would make; a
            // flush that meets their lock keeps the write for the next one.
            store.setInt("mine", 42 + seen);
            store.flush();
        }
        last = seen;
        int ws = 0;
        // WNOHANG returns at once while the writer is still running, so the reads go on between
        // its commits.
        pid_t r = waitpid(writer, &ws, WNOHANG);
        if (r == writer) {
            status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
            break;
        }
    }
    EXPECT_EQ(0, status);
    // The writer may commit again between the last read in the loop and its exit, so `last` can be
    // below 200. If it stopped at 198, "mine" ends as 240 while "theirs" is 200.
    EXPECT_EQ(count, store.getInt("theirs", 0));
    EXPECT_EQ("value 200", store.getString("theirs_text", ""));
    // Pushes out a write of "mine" that an earlier flush may have had to leave pending; the
    // reopened store could not see it otherwise.
    EXPECT_TRUE(store.flush());
    gfx::SettingsStore reopened(dir.path());
    EXPECT_EQ(count, reopened.getInt("theirs", 0));
    EXPECT_EQ(42 + last, reopened.getInt("mine", 0));
}

TEST(SettingsStore, TwoWritersBothLandTheirValues) {
    ::test::TempDir dir("storage-test");
    pid_t a = startWriter(dir.path(), "a", 100);
    pid_t b = startWriter(dir.path(), "b", 100);
    // The writer exits with 1 if one value still can't be flushed after 1000 tries, so 0 means
    // that every value was committed despite the other writer.
    EXPECT_EQ(0, waitExit(a));
    EXPECT_EQ(0, waitExit(b));
    gfx::SettingsStore store(dir.path());
    EXPECT_EQ(100, store.getInt("a", 0));
    EXPECT_EQ(100, store.getInt("b", 0));
}

TEST(SettingsStore, AdditionsOfTwoCopiesSharingTheFileAddUp) {
    ::test::TempDir dir("storage-test");
    gfx::SettingsStore mine(dir.path()), theirs(dir.path());
    // An addition is kept as a difference, not as a total. With 3 committed by `theirs`, the
    // pending 2 reads as 5 and is flushed as 5; a stored total of 2 would have wiped out their 3.
    mine.add("rolls", 2);
    theirs.add("rolls", 3);
    EXPECT_EQ(2, mine.getInt("rolls", 0));  // pending, on top of the file's nothing
    ASSERT_TRUE(theirs.flush());
    EXPECT_EQ(5, mine.getInt("rolls", 0));  // pending, on top of their commit
    ASSERT_TRUE(mine.flush());
    EXPECT_EQ(5, gfx::SettingsStore(dir.path()).getInt("rolls", 0));

    // An addition after a pending write of the same key adds to it; the sums stop at the ends
    // of int, and text counts as no number.
    mine.setInt("near-top", INT_MAX - 1);
    mine.add("near-top", 5);
    mine.setString("text", "abc");
    mine.add("text", 4);
    // The previous cases add to a pending write of the same store. This one adds to a value
    // committed by the other store, so the limit must also hold when the sum is made with the
    // file's value.
    theirs.setInt("stored-near-bottom", INT_MIN + 1);
    ASSERT_TRUE(theirs.flush());
    mine.add("stored-near-bottom", -5);
    ASSERT_TRUE(mine.flush());
    gfx::SettingsStore fresh(dir.path());
    EXPECT_EQ(INT_MAX, fresh.getInt("near-top", 0));
    EXPECT_EQ(4, fresh.getInt("text", 0));
    EXPECT_EQ(INT_MIN, fresh.getInt("stored-near-bottom", 0));
}

TEST(SettingsStore, TwoProcessesAddingToOneCountLoseNothing) {
    ::test::TempDir dir("storage-test");
    // Both processes raise the same key, 150 times each. If either read the count and wrote back a
    // total, interleaved commits would overwrite each other and the result would fall short of
    // 300.
    pid_t a = startWriter(dir.path(), "count", 150, "add");
    pid_t b = startWriter(dir.path(), "count", 150, "add");
    EXPECT_EQ(0, waitExit(a));
    EXPECT_EQ(0, waitExit(b));
    EXPECT_EQ(300, gfx::SettingsStore(dir.path()).getInt("count", 0));
}

// Another copy of the game in a long write transaction: a flush neither waits for it nor loses
// the writes; the notice comes only once the lock has lasted the patience; the writes land
// when the lock goes.
TEST(SettingsStore, AnotherProcessHoldingTheLockDefersWritesWithoutWaitingForIt) {
    ::test::TempDir dir("storage-test");
    LogCapture logs;
    // Health state is shared by the whole process, so a failure left by an earlier test would
    // upset the checks below.
    gfx::StorageHealth::reset();
    gfx::SettingsStore store(dir.path());
    // Creates the file, its table and the row that the other connection's UPDATE needs to match.
    store.setInt("k", 1);
    ASSERT_TRUE(store.flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open((dir.path() + "settings.db").c_str(), &other));
    // BEGIN IMMEDIATE takes SQLite's write lock at once, and it is held until the COMMIT further
    // down. A second connection conflicts with the store's own just as another process would.
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(other,
                                      "BEGIN IMMEDIATE; UPDATE settings SET value = 7 "
                                      "WHERE key = 'k'",
                                      nullptr, nullptr, nullptr));
    store.setInt("speed", 2);
    store.add("rolls", 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.retryDeferred());
    // Well under the old five seconds of waiting: not a measurement, a bound.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(gfx::StorageHealth::failing()) << "no notice before the patience runs out";
    EXPECT_EQ(2, store.getInt("speed", 0));
    EXPECT_EQ(1, store.getInt("k", 0));  // their transaction is not ours to see yet

    // With no patience left, the next retry that meets the lock must report it, so the test
    // needn't wait for real time to pass.
    store.setLockPatience(0);
    EXPECT_FALSE(store.retryDeferred());
    EXPECT_TRUE(gfx::StorageHealth::takeWarning());
    EXPECT_TRUE(anyLineHas(logs.lines, "locked by another process"));

    ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(other);
    EXPECT_TRUE(store.retryDeferred());
    EXPECT_FALSE(gfx::StorageHealth::failing());
    gfx::SettingsStore fresh(dir.path());
    // The 7 from the other connection survives: the deferred flush writes only what was pending,
    // not the 1 this store committed earlier.
    EXPECT_EQ(7, fresh.getInt("k", 0));
    EXPECT_EQ(2, fresh.getInt("speed", 0));
    EXPECT_EQ(1, fresh.getInt("rolls", 0));
    EXPECT_TRUE(store.retryDeferred());  // nothing left to retry
}

TEST(SettingsStore, FlushedWritesSurviveAProcessThatDiesWithoutClosing) {
    ::test::TempDir dir("storage-test");
    pid_t writer = startWriter(dir.path(), "k", 3, "abort");
    int status = 0;
    waitpid(writer, &status, 0);
    // Makes sure the writer really died by a signal; after a normal exit the test would say
    // nothing about lost cleanup.
    ASSERT_TRUE(WIFSIGNALED(status));
    gfx::SettingsStore store(dir.path());
    EXPECT_EQ(3, store.getInt("k", 0));
    EXPECT_EQ("value 3", store.getString("k_text", ""));
}

TEST(SettingsStore, DamagedFileIsSetAsideAndDefaultsApply) {
    struct Case {
        const char* what;
        bool fromValidStore;
    };
    // The two cases differ in where the damage lies: the first file has no valid SQLite header,
    // the second keeps its first 4096 bytes and is broken only after them.
    for (Case c : {Case{"not a database", false}, Case{"damaged pages", true}}) {
        ::test::TempDir dir("storage-test");
        std::string file = dir.path() + "settings.db";
        if (c.fromValidStore) {
            {
                gfx::SettingsStore store(dir.path());
                // 200 values of 100 characters make at least 20,000 bytes, so the file reaches
                // well past the part that is left intact.
                for (int i = 0; i < 200; ++i)
                    store.setString("key" + std::to_string(i), std::string(100, 'v'));
                ASSERT_TRUE(store.flush());
            }
            // Scribble over everything after the first page.
            std::string content;
            ASSERT_TRUE(gfx::Paths::readFile(file, &content));
            ASSERT_GT(content.size(), 8192u);
            for (size_t i = 4096; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
            ASSERT_TRUE(gfx::Paths::writeFileAtomically(file, content));
        } else {
            ASSERT_TRUE(gfx::Paths::writeFileAtomically(
                file, std::string(4096, 'x') + "this is not a database"));
        }
        LogCapture logs;
        {
            gfx::SettingsStore store(dir.path());
            EXPECT_EQ(3, store.getInt("KEY0", 3)) << c.what;
            // In the second case "key1" was stored before the damage, so getting the default shows
            // that the old contents are no longer used.
            EXPECT_EQ("none", store.getString("key1", "none")) << c.what;
            store.setInt("KEY0", 1);
            EXPECT_TRUE(store.flush());
            EXPECT_TRUE(store.isPersistent());
        }
        // Counts only the main file that was set aside. Its -wal and -shm companions may carry the
        // same prefix and would push the count above one.
        int aside = 0;
        for (const std::string& name : dir.entries())
            if (name.rfind("settings.db.corrupt-", 0) == 0 &&
                name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos)
                ++aside;
        EXPECT_EQ(1, aside) << c.what;
        bool logged = false;
        for (const std::string& line : logs.lines)
            if (line.find("damaged") != std::string::npos) logged = true;
        EXPECT_TRUE(logged) << c.what;
        gfx::SettingsStore again(dir.path());
        EXPECT_EQ(1, again.getInt("KEY0", 3)) << c.what;
    }
}

TEST(SettingsStore, DirectoryThatCannotBeCreatedFallsBackToMemory) {
    ::test::TempDir dir("storage-test");
    // The store's directory would sit below a plain file: it can never be made.
    ASSERT_TRUE(gfx::Paths::writeFileAtomically(dir.path() + "file", "x"));
    LogCapture logs;
    gfx::SettingsStore store(dir.path() + "file/sub");
    EXPECT_EQ(4, store.getInt("k", 4));
    store.setInt("k", 8);
    store.flush();
    // The flush has no file to write to, yet the value must stay readable for as long as this
    // store lives.
    EXPECT_EQ(8, store.getInt("k", 4));
    EXPECT_FALSE(store.isPersistent());
}

TEST(SettingsStore, InstanceFollowsTheWritableDirectory) {
    ::test::TempDir first("storage-test");
    ::test::TempDir second("storage-test");
    gfx::Paths::setWritableDir(first.path());
    gfx::SettingsStore::instance().setInt("where", 1);
    // Flushed before the directory changes, so that the value is in the first directory's file
    // when the instance returns to it.
    gfx::SettingsStore::instance().flush();
    gfx::Paths::setWritableDir(second.path());
    EXPECT_EQ(0, gfx::SettingsStore::instance().getInt("where", 0));
    gfx::Paths::setWritableDir(first.path());
    EXPECT_EQ(1, gfx::SettingsStore::instance().getInt("where", 0));
    // The shared instance outlives this test, so it is closed while the temporary directories
    // still exist.
    gfx::SettingsStore::instance().close();
}

TEST(SettingsStore, RunningOutOfDescriptorsNeverSetsAHealthyFileAside) {
    ::test::TempDir dir("storage-test");
    {
        gfx::SettingsStore store(dir.path());
        store.setInt("kept", 11);
        ASSERT_TRUE(store.flush());
    }
    LogCapture logs;
    {
        // Declared before the store and so destroyed after it: `starved` is created, used and
        // destroyed without a free descriptor, and its pending write gets no late chance to land.
        NoFreeDescriptors exhausted;
        gfx::SettingsStore starved(dir.path());
        EXPECT_EQ(0, starved.getInt("other", 0));
        starved.setInt("other", 1);
        EXPECT_FALSE(starved.flush());
        EXPECT_FALSE(starved.isPersistent());
    }
    // The exact listing rules out a set-aside copy as well as any other leftover beside the
    // healthy file.
    EXPECT_EQ(std::vector<std::string>{"settings.db"}, dir.entries());
    EXPECT_FALSE(anyLineHas(logs.lines, "damaged"));
    gfx::SettingsStore again(dir.path());
    EXPECT_EQ(11, again.getInt("kept", 0));
}

TEST(SettingsStore, WritesThatCannotReachTheFileStayPendingUntilAFlushSucceeds) {
    ::test::TempDir dir("storage-test");
    LogCapture logs;
    gfx::StorageHealth::reset();
    gfx::SettingsStore store(dir.path());
    {
        NoFreeDescriptors exhausted;
        // The two writes are made around separate failed flushes, so the later success has to
        // carry both and not just the newest.
        store.setInt("k", 5);
        EXPECT_FALSE(store.flush());
        store.setString("s", "later");
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(5, store.getInt("k", 0));
    }
    // One warning for the whole spell of failures, naming the file.
    std::string failed;
    EXPECT_TRUE(gfx::StorageHealth::takeWarning(&failed));
    EXPECT_EQ(store.filePath(), failed);
    // Taking the warning uses it up, and the second failed flush has not raised another.
    EXPECT_FALSE(gfx::StorageHealth::takeWarning());
    gfx::SettingsStore other(dir.path());
    EXPECT_EQ(0, other.getInt("k", 0));
    // The same store recovers once descriptors are free again, without being reopened, and its
    // success also ends the failing state.
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(5, other.getInt("k", 0));
    EXPECT_EQ("later", other.getString("s", ""));
    EXPECT_FALSE(gfx::StorageHealth::failing());
    EXPECT_FALSE(gfx::StorageHealth::takeWarning());
}

TEST(SettingsStore, CloseThatCannotWriteSaysWhatItLeft) {
    ::test::TempDir dir("storage-test");
    ASSERT_TRUE(gfx::Paths::writeFileAtomically(dir.path() + "file", "x"));
    // Declared before the store, so the sink is still in place for anything the store logs while
    // it is being destroyed.
    LogCapture logs;
    gfx::SettingsStore store(dir.path() + "file/sub");
    store.setInt("KEY_SPEED", 2);
    store.close();
    EXPECT_TRUE(anyLineHas(logs.lines, "KEY_SPEED")) << "close must name the write it lost";
}
