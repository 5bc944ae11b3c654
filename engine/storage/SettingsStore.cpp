#include "gfx/SettingsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/StorageHealth.h"

namespace gfx {
namespace {

const char* kFileName = "settings.db";
// How long a read waits for another process. Readers of a write-ahead log wait only while
// another process recovers or checkpoints it, so a read hardly ever waits at all; writers wait
// SettingsStore::kWriteWaitMs, or kCloseWaitMs at the close, where no frame is held up.
const int kBusyTimeoutMs = 5000;
const int kCloseWaitMs = 2000;

long long clampToInt(long long n) {
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : n;
}

bool exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        warn("SettingsStore: %s: %s", sql, err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        return false;
    }
    return true;
}

// Whether the database holds a table of that name.
bool hasTable(sqlite3* db, const char* name) {
    sqlite3_stmt* stmt = nullptr;
    bool found =
        sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1,
                           &stmt, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

// Whether the settings table has the columns every read asks for.
bool canSelectSettings(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    const bool ok = sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings LIMIT 0", -1,
                                       &stmt, nullptr) == SQLITE_OK;
    sqlite3_finalize(stmt);
    return ok;
}

// Only a file SQLite itself calls damaged is set aside. Every other failure (no descriptors
// left, permission denied, a full disk, a read-only directory, a lock held too long) says
// nothing about the file, which may be a healthy store another copy of the game relies on.
bool isDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// "file:" URI of a path, for the open flags that only URIs carry.
std::string fileUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri;
}

// A connection that only reads an existing store, for when it cannot be opened for writing (a
// read-only directory, a full disk): first as a normal reader, then, when even the shared
// memory file beside it cannot be made, as an unchanging file (commits still in its
// write-ahead log are not seen then). Null when neither works.
sqlite3* openForReading(const std::string& path,
                        std::initializer_list<const char*> queries = {"?mode=ro", "?immutable=1"}) {
    if (access(path.c_str(), R_OK) != 0) return nullptr;
    for (const char* query : queries) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2((fileUri(path) + query).c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        sqlite3_stmt* probe = nullptr;
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &probe, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(probe) == SQLITE_ROW ? SQLITE_OK : SQLITE_ERROR;
        sqlite3_finalize(probe);
        if (rc == SQLITE_OK) return db;
        sqlite3_close_v2(db);
    }
    return nullptr;
}

}  // namespace

struct SettingsStore::Impl {
    std::recursive_mutex mutex;
    std::string dir;
    sqlite3* db = nullptr;
    // The key lookup, prepared once per open connection; reset after every use
    // so that no read transaction stays open between reads.
    sqlite3_stmt* select = nullptr;
    bool persistent = false;
    std::map<std::string, Value> pending;
    // Reads retry the file while it cannot be opened; the same reason is logged once in a row.
    std::string lastOpenFailure;
    // The connection only reads (the file cannot be written now); flush tries writing again.
    bool readOnly = false;
    // setReadOnly(): a report's store, never created, set aside or written.
    bool reportOnly = false;
    // Since when another process's lock has kept the pending writes out, and whether
    // StorageHealth has heard of it in this spell.
    std::optional<std::chrono::steady_clock::time_point> lockedSince;
    bool lockReported = false;
    double lockPatienceSeconds = 5;
    int writeWaitMs = SettingsStore::kWriteWaitMs;
};

namespace {
// Made by instance() on first use, never destroyed: it outlives every caller.
std::atomic<SettingsStore*> processStore{nullptr};
}  // namespace

SettingsStore& SettingsStore::instance() {
    static SettingsStore* store = processStore = new SettingsStore(Paths::writableDir());
    std::string dir = Paths::writableDir();
    std::lock_guard<std::recursive_mutex> lock(store->impl_->mutex);
    if (dir != store->impl_->dir) {
        store->close();
        store->impl_->dir = dir;
    }
    return *store;
}

void SettingsStore::closeInstance() {
    if (SettingsStore* store = processStore) store->close();
}

SettingsStore::SettingsStore(const std::string& dir) : impl_(std::make_unique<Impl>()) {
    impl_->dir = Paths::directory(dir);
}

SettingsStore::~SettingsStore() {
    close();
}

std::string SettingsStore::filePath() const {
    return impl_->dir + kFileName;
}

bool SettingsStore::isPersistent() {
    std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
    return ensureOpen() && impl_->persistent;
}

// While the file cannot be used, reads see this process's pending writes and the defaults,
// and every call tries the file again.
bool SettingsStore::ensureOpen() {
    if (impl_->db) return true;
    impl_->persistent = false;
    if (!openFile()) return false;
    if (!impl_->readOnly) impl_->lastOpenFailure.clear();
    return true;
}

// Opens the file and checks it; a damaged file is set aside once and a fresh one made.
bool SettingsStore::openFile() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!impl_->reportOnly) Paths::makeDirs(impl_->dir);
        std::string path = filePath();
        // SQLite would wait for ever on a FIFO; anything but a regular file is left alone, and
        // the store runs on its defaults.
        struct stat st;
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            std::string line = path + ": not a regular file";
            if (line != impl_->lastOpenFailure) warn("SettingsStore: cannot open %s", line.c_str());
            impl_->lastOpenFailure = line;
            return false;
        }
        if (impl_->reportOnly) return openReport(path);
        int rc = sqlite3_open_v2(path.c_str(), &impl_->db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(impl_->db, kBusyTimeoutMs);
            sqlite3_stmt* check = nullptr;
            rc = sqlite3_prepare_v2(impl_->db, "PRAGMA quick_check", -1, &check, nullptr);
            if (rc == SQLITE_OK) {
                rc = sqlite3_step(check);
                if (rc == SQLITE_ROW) {
                    const unsigned char* text = sqlite3_column_text(check, 0);
                    rc = (text && std::strcmp(reinterpret_cast<const char*>(text), "ok") == 0)
                             ? SQLITE_OK
                             : SQLITE_CORRUPT;
                }
            }
            sqlite3_finalize(check);
        }
        if (rc == SQLITE_OK) {
            // WAL lets a reader and a writer in two processes work at once;
            // synchronous=FULL makes every commit durable.
            exec(impl_->db, "PRAGMA journal_mode=WAL");
            exec(impl_->db, "PRAGMA synchronous=FULL");
            if (exec(impl_->db,
                     "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, "
                     "type INTEGER NOT NULL, value)")) {
                impl_->persistent = true;
                return true;
            }
            rc = sqlite3_errcode(impl_->db);
        }
        const char* reason = impl_->db ? sqlite3_errmsg(impl_->db) : sqlite3_errstr(rc);
        std::string why = reason ? reason : "unknown error";
        closeDb();
        if (!isDamage(rc) || access(path.c_str(), F_OK) != 0) {
            std::string line = path + ": " + why;
            if (line != impl_->lastOpenFailure) warn("SettingsStore: cannot open %s", line.c_str());
            impl_->lastOpenFailure = line;
            impl_->db = openForReading(path);
            impl_->readOnly = impl_->db != nullptr;
            return impl_->readOnly;
        }
        setAside(why.c_str());
    }
    return false;
}

// A report's connection: an existing file opened for reading and checked whole. A normal reader
// makes the write-ahead log and its shared memory beside the file; without a log (no copy of
// the game at work, none killed) the file holds everything and is read as unchanging instead,
// so the directory stays as it was.
bool SettingsStore::openReport(const std::string& path) {
    std::string why;
    const bool logged = access((path + "-wal").c_str(), F_OK) == 0;
    impl_->db = access(path.c_str(), F_OK) != 0 ? nullptr
                : logged                        ? openForReading(path, {"?mode=ro"})
                                                : openForReading(path, {"?immutable=1"});
    if (!impl_->db) {
        why = access(path.c_str(), F_OK) == 0 ? "not a readable settings store" : "no such file";
    } else {
        sqlite3_stmt* check = nullptr;
        bool ok =
            sqlite3_prepare_v2(impl_->db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW && sqlite3_column_text(check, 0) &&
            std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
        sqlite3_finalize(check);
        if (!ok) {
            why = "damaged";
            closeDb();
        } else if (hasTable(impl_->db, "settings") && !canSelectSettings(impl_->db)) {
            // Read as it is, another program's table would give every figure its default.
            why = "not a settings store (its settings table has another shape)";
            closeDb();
        }
    }
    impl_->readOnly = impl_->db != nullptr;
    impl_->lastOpenFailure = impl_->db ? std::string() : path + ": " + why;
    return impl_->readOnly;
}

void SettingsStore::setReadOnly() {
    std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
    closeDb();
    impl_->reportOnly = true;
}

bool SettingsStore::canRead(std::string* why) {
    std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
    bool open = ensureOpen();
    if (!open && why) *why = impl_->lastOpenFailure;
    return open;
}

void SettingsStore::setAside(const char* reason) {
    std::string path = filePath();
    std::string target =
        path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    for (int n = 1; access(target.c_str(), F_OK) == 0; ++n)
        target = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr))) +
                 "-" + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        warn("SettingsStore: cannot set aside %s: %s", path.c_str(), std::strerror(errno));
        return;
    }
    // The journal files belong to the damaged file; a fresh database must not replay them.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::string side = path + suffix;
        if (access(side.c_str(), F_OK) == 0) std::rename(side.c_str(), (target + suffix).c_str());
    }
    warn("SettingsStore: %s is damaged (%s), moved to %s; starting from defaults", path.c_str(),
         reason, target.c_str());
}

void SettingsStore::closeDb() {
    sqlite3_finalize(impl_->select);
    impl_->select = nullptr;
    if (impl_->db) sqlite3_close_v2(impl_->db);
    impl_->db = nullptr;
    impl_->readOnly = false;
}

void SettingsStore::close() {
    std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
    impl_->writeWaitMs = kCloseWaitMs;
    const bool written = impl_->pending.empty() || flush();
    impl_->writeWaitMs = kWriteWaitMs;
    impl_->lockedSince.reset();
    impl_->lockReported = false;
    if (!written) {
        std::string keys;
        for (const auto& entry : impl_->pending) keys += (keys.empty() ? "" : ", ") + entry.first;
        warn("SettingsStore: closing %s without writing %s", filePath().c_str(), keys.c_str());
    }
    closeDb();
    impl_->pending.clear();
}

// A pending addition counts on top of what the file holds.
bool SettingsStore::lookup(const std::string& key, Value* out) {
    auto it = impl_->pending.find(key);
    if (it != impl_->pending.end() && !it->second.added) {
        if (it->second.removed) return false;
        *out = it->second;
        return true;
    }
    const bool found = lookupFile(key, out);
    if (it == impl_->pending.end()) return found;
    const long long stored = found && out->type != Type::String ? out->number : 0;
    *out = Value{Type::Int, clampToInt(stored + it->second.number), std::string(), false};
    return true;
}

bool SettingsStore::lookupFile(const std::string& key, Value* out) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!ensureOpen()) return false;
        int rc = SQLITE_OK;
        if (!impl_->select)
            rc = sqlite3_prepare_v2(impl_->db, "SELECT type, value FROM settings WHERE key = ?1",
                                    -1, &impl_->select, nullptr);
        bool found = false;
        if (rc == SQLITE_OK) {
            sqlite3_stmt* stmt = impl_->select;
            sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                out->type = static_cast<Type>(sqlite3_column_int(stmt, 0));
                out->number = sqlite3_column_int64(stmt, 1);
                const unsigned char* text = sqlite3_column_text(stmt, 1);
                int bytes = sqlite3_column_bytes(stmt, 1);
                out->text.assign(text ? reinterpret_cast<const char*>(text) : "",
                                 static_cast<size_t>(bytes));
                out->removed = false;
                found = true;
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                rc = SQLITE_OK;
            }
            // Ends the read transaction, so the next read sees other processes' commits.
            sqlite3_reset(stmt);
        }
        if (rc == SQLITE_OK) return found;
        if (isDamage(rc)) {
            std::string why = sqlite3_errmsg(impl_->db);
            closeDb();
            if (impl_->reportOnly) {
                impl_->lastOpenFailure = filePath() + ": " + why;
                return false;
            }
            setAside(why.c_str());
            continue;
        }
        warn("SettingsStore: cannot read %s: %s", key.c_str(), sqlite3_errstr(rc));
        return false;
    }
    return false;
}

void SettingsStore::put(const std::string& key, Value value) {
    std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
    impl_->pending[key] = std::move(value);
}

bool SettingsStore::getBool(const std::string& key, bool defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
    Value v;
    if (!lookup(key, &v)) return defaultValue;
    if (v.type == Type::String) return v.text == "true" || v.text == "1";
    return v.number != 0;
}

int SettingsStore::getInt(const std::string& key, int defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
    Value v;
    if (!lookup(key, &v)) return defaultValue;
    // A number past int (written by another program) is no int this store wrote.
    if (v.type == Type::String || v.number < INT_MIN || v.number > INT_MAX) return defaultValue;
    return static_cast<int>(v.number);
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
    Value v;
    if (!lookup(key, &v)) return defaultValue;
    if (v.type != Type::String) return std::to_string(v.number);
    return v.text;
}

void SettingsStore::setBool(const std::string& key, bool value) {
    put(key, Value{Type::Bool, value ? 1 : 0, std::string(), false});
}

void SettingsStore::setInt(const std::string& key, int value) {
    put(key, Value{Type::Int, value, std::string(), false});
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
    put(key, Value{Type::String, 0, value, false});
}

void SettingsStore::add(const std::string& key, int amount) {
    std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
    auto it = impl_->pending.find(key);
    if (it == impl_->pending.end()) {
        impl_->pending[key] = Value{Type::Int, amount, std::string(), false, true};
        return;
    }
    Value& v = it->second;
    if (v.added)
        v.number = clampToInt(v.number + amount);
    else if (v.removed || v.type == Type::String)
        v = Value{Type::Int, amount, std::string(), false};
    else
        v = Value{Type::Int, clampToInt(v.number + amount), std::string(), false};
}

void SettingsStore::remove(const std::string& key) {
    put(key, Value{Type::Int, 0, std::string(), true});
}

SettingsStore::Commit SettingsStore::commitPending() {
    // Only taking the write lock waits for another process; once it is held nothing does.
    sqlite3_busy_timeout(impl_->db, impl_->writeWaitMs);
    char* err = nullptr;
    int begun = sqlite3_exec(impl_->db, "BEGIN IMMEDIATE", nullptr, nullptr, &err);
    sqlite3_busy_timeout(impl_->db, kBusyTimeoutMs);
    if (begun != SQLITE_OK) {
        const bool locked = (begun & 0xff) == SQLITE_BUSY;
        if (!locked)
            warn("SettingsStore: cannot write %s: %s", filePath().c_str(),
                 err ? err : sqlite3_errstr(begun));
        sqlite3_free(err);
        if (locked) return Commit::Locked;
        closeDb();
        if (isDamage(begun)) setAside(sqlite3_errstr(begun));
        return Commit::Failed;
    }
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* addition = nullptr;
    bool ok =
        sqlite3_prepare_v2(impl_->db,
                           "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)",
                           -1, &upsert, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(impl_->db, "DELETE FROM settings WHERE key = ?1", -1, &erase, nullptr) ==
            SQLITE_OK &&
        // A string reads as no number (getInt's default), so it is added to as 0.
        sqlite3_prepare_v2(impl_->db,
                           "INSERT INTO settings(key, type, value) VALUES(?1, 2, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET type = 2, value = "
                           "max(-2147483648, min(2147483647, "
                           "CASE WHEN settings.type = 3 THEN 0 ELSE settings.value END + ?2))",
                           -1, &addition, nullptr) == SQLITE_OK;
    for (auto it = impl_->pending.begin(); ok && it != impl_->pending.end(); ++it) {
        const Value& v = it->second;
        sqlite3_stmt* stmt = v.removed ? erase : v.added ? addition : upsert;
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, it->first.c_str(), static_cast<int>(it->first.size()),
                          SQLITE_TRANSIENT);
        if (v.added) {
            sqlite3_bind_int64(stmt, 2, v.number);
        } else if (!v.removed) {
            sqlite3_bind_int(stmt, 2, static_cast<int>(v.type));
            if (v.type == Type::String)
                sqlite3_bind_text(stmt, 3, v.text.c_str(), static_cast<int>(v.text.size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(stmt, 3, v.number);
        }
        ok = sqlite3_step(stmt) == SQLITE_DONE;
    }
    int rc = ok ? SQLITE_OK : sqlite3_extended_errcode(impl_->db);
    std::string why = ok ? std::string() : sqlite3_errmsg(impl_->db);
    sqlite3_finalize(upsert);
    sqlite3_finalize(erase);
    sqlite3_finalize(addition);
    if (ok) {
        if (exec(impl_->db, "COMMIT")) return Commit::Written;
        rc = sqlite3_extended_errcode(impl_->db);
        why = sqlite3_errmsg(impl_->db);
    }
    warn("SettingsStore: cannot write %s: %s", filePath().c_str(), why.c_str());
    exec(impl_->db, "ROLLBACK");
    // The next flush starts from a fresh connection; a damaged file is set aside first.
    closeDb();
    if (isDamage(rc)) setAside(why.c_str());
    return Commit::Failed;
}

// The writes stay pending for retryDeferred() or the next flush. A lock that outlasts the
// patience is a failure to store, reported once in its spell.
bool SettingsStore::deferWhileLocked() {
    const auto now = std::chrono::steady_clock::now();
    if (!impl_->lockedSince) {
        impl_->lockedSince = now;
        log("SettingsStore: %s is locked by another process; %zu setting(s) kept for later",
            filePath().c_str(), impl_->pending.size());
    }
    const double locked = std::chrono::duration<double>(now - *impl_->lockedSince).count();
    if (!impl_->lockReported && locked >= impl_->lockPatienceSeconds) {
        impl_->lockReported = true;
        logAt(LogLevel::Warning, nullptr,
              "SettingsStore: %s has been locked by another process for %.0f s; %zu setting(s) "
              "not yet stored",
              filePath().c_str(), locked, impl_->pending.size());
        StorageHealth::reportWrite(filePath(), false);
    }
    return false;
}

bool SettingsStore::retryDeferred() {
    std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
    if (!impl_->lockedSince) return true;
    return flush();
}

void SettingsStore::setLockPatience(double seconds) {
    std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
    impl_->lockPatienceSeconds = seconds;
}

// The pending writes are dropped only once they are committed; until then every flush tries
// the file again.
bool SettingsStore::flush() {
    std::lock_guard<std::recursive_mutex> lock(impl_->mutex);
    if (impl_->pending.empty()) return true;
    if (impl_->reportOnly) return false;
    Commit result = Commit::Failed;
    if (impl_->readOnly) closeDb();
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!ensureOpen() || impl_->readOnly) break;
        result = commitPending();
        if (result != Commit::Failed || access(filePath().c_str(), F_OK) == 0)
            break;  // not set aside
    }
    if (result == Commit::Locked) return deferWhileLocked();
    impl_->lockedSince.reset();
    impl_->lockReported = false;
    const bool written = result == Commit::Written;
    StorageHealth::reportWrite(filePath(), written);
    if (!written) {
        log("SettingsStore: %zu setting(s) not yet stored in %s; kept for the next flush",
            impl_->pending.size(), filePath().c_str());
        return false;
    }
    impl_->pending.clear();
    return true;
}

}  // namespace gfx
