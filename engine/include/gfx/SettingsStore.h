#pragma once

#include <memory>
#include <string>

namespace gfx {

// Persistent key-value settings: bool, int and string values under string keys,
// kept in "settings.db" (SQLite) in the writable directory.
//
// Writes are held in memory until flush(), which commits them in one
// transaction; once flush() returns true they survive a crash. Every get reads the
// file afresh (after this process's unflushed writes), so two processes sharing
// the directory see each other's flushed writes. A file SQLite finds damaged (not
// a database, corrupt, failing its check) is renamed "settings.db.corrupt-<seconds>"
// and a fresh store is started. Any other failure to open or write (descriptors,
// permissions, a full disk) leaves the file alone: reads then see this process's
// pending writes and the defaults, and every later call tries the file again.
//
// Another process holding the write lock (another copy of the game in a long
// transaction) never holds up the caller for more than a few milliseconds
// (kWriteWaitMs): the flush returns false with the writes still pending, and
// retryDeferred() or the next flush tries again. Only a lock kept from this store
// for longer than the lock patience counts as a failure that StorageHealth hears of.
class SettingsStore {
  public:
    // The store of the current writable directory; it follows
    // Paths::setWritableDir (pending writes go to the old directory first).
    static SettingsStore& instance();
    // Closes the store of instance() when one was made (the end of a program); makes none.
    static void closeInstance();

    // A store in `dir` (with or without a trailing '/'), opened on first use.
    explicit SettingsStore(const std::string& dir);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool getBool(const std::string& key, bool defaultValue);
    int getInt(const std::string& key, int defaultValue);
    std::string getString(const std::string& key, const std::string& defaultValue);
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    // Adds `amount` to the int under `key` (0 when missing or not a number). The addition
    // is made in SQL inside the flush's transaction, so the additions of two processes
    // sharing the file add up; the sum stops at the ends of int instead of wrapping.
    void add(const std::string& key, int amount);
    // Commits pending writes; true only when they are in the file (durable). False
    // when they could not be written: they stay pending, every later flush tries
    // again, and StorageHealth hears of each outcome (of a lock held by another
    // process only once it has outlasted the lock patience).
    bool flush();
    // Flushes when an earlier flush found the file locked by another process; true when
    // nothing is left deferred. Cheap otherwise: meant for a timer of the caller's.
    bool retryDeferred();

    // Milliseconds a flush waits for another process's write lock before it defers.
    static constexpr int kWriteWaitMs = 10;
    // How long the file may stay locked against this store's writes before StorageHealth
    // hears of a failure (default 5 s).
    void setLockPatience(double seconds);
    // Drops a key (pending or stored); flush to make it durable.
    void remove(const std::string& key);
    // Flushes and closes the file; the next call opens it again. At the close the
    // flush waits up to two seconds for another process's lock. Writes that still
    // cannot be stored are logged by key and dropped.
    void close();
    // Full path of the database file.
    std::string filePath() const;
    // False while the file cannot be used.
    bool isPersistent();
    // For reports, before the first use: the file is only ever opened for reading (and
    // checked); it is never created, set aside or written, and flush() fails.
    void setReadOnly();
    // Whether the file can be opened and read now; `why`, when given, says what is wrong.
    bool canRead(std::string* why = nullptr);

  private:
    enum class Type { Bool = 1, Int = 2, String = 3 };
    struct Value {
        Type type;
        long long number;
        std::string text;
        bool removed;
        bool added = false;  // `number` is to be added to the stored int
    };
    enum class Commit { Written, Locked, Failed };

    bool ensureOpen();
    bool openFile();
    bool openReport(const std::string& path);
    void setAside(const char* reason);
    bool lookup(const std::string& key, Value* out);
    bool lookupFile(const std::string& key, Value* out);
    void put(const std::string& key, Value value);
    Commit commitPending();
    bool deferWhileLocked();
    void closeDb();

    // The connection, its lock and the pending writes, private to the store.
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace gfx
