#pragma once

#include <memory>
#include <string>

namespace gfx {

// Persistent key-value settings: bool, int and string values under string keys,
// kept in "settings.db" (SQLite) in the writable directory.
//
// Writes are held in memory until flush(), which commits them in one
// transaction; once flush() returns they survive a crash. Every get reads the
// file afresh (after this process's unflushed writes), so two processes sharing
// the directory see each other's flushed writes. A file SQLite finds damaged (not
// a database, corrupt, failing its check) is renamed "settings.db.corrupt-<seconds>"
// and a fresh store is started. Any other failure to open or write (descriptors,
// permissions, a full disk, a lock held too long) leaves the file alone: reads
// then see this process's pending writes and the defaults, and every later call
// tries the file again.
class SettingsStore {
  public:
    // The store of the current writable directory; it follows
    // Paths::setWritableDir (pending writes go to the old directory first).
    static SettingsStore& instance();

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
    // Commits pending writes; true only when they are in the file (durable). False
    // when they could not be written: they stay pending, every later flush tries
    // again, and StorageHealth hears of each outcome.
    bool flush();

    // Drops a key (pending or stored); flush to make it durable.
    void remove(const std::string& key);
    // Flushes and closes the file; the next call opens it again. Writes that
    // still cannot be stored are logged by key and dropped.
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
    };

    bool ensureOpen();
    bool openFile();
    bool openReport(const std::string& path);
    void setAside(const char* reason);
    bool lookup(const std::string& key, Value* out);
    void put(const std::string& key, Value value);
    bool commitPending();
    void closeDb();

    // The connection, its lock and the pending writes, private to the store.
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace gfx
