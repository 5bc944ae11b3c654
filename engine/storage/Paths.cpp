/*
 * Decides where the program's data is written and its assets are found, and holds the file helpers
 * that go with that. One shared PathState, guarded by its mutex, keeps the names, the asset
 * folders and the writable folder. The writable folder is worked out on the first request and then
 * kept until configure() clears it or setWritableDir() replaces it. The file helpers take plain
 * paths and never touch that state, so they can be called with or without the lock held.
 */
#include "gfx/Paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

#include "gfx/Log.h"

namespace gfx {
namespace {

// The folders kept here end in '/', so a file name can be appended directly.
struct PathState {
    std::mutex mutex;
    std::string appName = "gfx";
    std::string homeVariable;
    std::string writable;  // "" until first use or an override
    std::vector<std::string> assetDirs;
};

// Built on first use, so it is ready even for callers that run during static initialisation.
// Callers lock the mutex before touching a field.
PathState& state() {
    static PathState s;
    return s;
}

// "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".", so the result can always be opened as
// a folder.
std::string parentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write() may take only part of the data, so the loop goes on from where it stopped; a call
// interrupted by a signal is repeated.
bool writeAll(int fd, const std::string& content) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The user's home: $HOME, or the password database's entry when it is unset or empty (a
// service or a cron job), so that the data never lands in whatever folder the program was
// started from. "" when neither gives an absolute path.
std::string homeDir() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    if (const passwd* entry = ::getpwuid(::getuid()))
        if (entry->pw_dir && entry->pw_dir[0] == '/') return entry->pw_dir;
    return "";
}

}  // namespace

// Clears what writeFileAtomically() leaves behind when the process dies before its rename.
void Paths::removeStaleTemporaries(const std::string& path) {
    const std::string dir = parentOf(path);
    const std::string name = path.substr(path.find_last_of('/') + 1) + ".tmp-";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    // A younger file may belong to a write still going on in another process, so only those
    // untouched for over a minute go.
    const time_t before = std::time(nullptr) - 60;
    while (dirent* e = ::readdir(d)) {
        std::string entry = e->d_name;
        // The 6 is the length of mkstemp's random ending: for "a.txt" the prefix "a.txt.tmp-" has
        // 10 characters, so a match has 16.
        if (entry.size() != name.size() + 6 || entry.compare(0, name.size(), name) != 0) continue;
        std::string full = dir + "/" + entry;
        struct stat st;
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < before)
            ::unlink(full.c_str());
    }
    ::closedir(d);
}

// An empty string becomes "/", the root, so the code that sets the writable folder passes "."
// instead.
std::string Paths::directory(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// Forgets the writable folder, even one given to setWritableDir(), so the next writableDir() works
// it out under the new names.
void Paths::configure(const std::string& appName, const std::string& homeVariable) {
    PathState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.appName = appName;
    s.homeVariable = homeVariable;
    s.writable.clear();
}

// Tries the configured variable, then XDG_DATA_HOME, then the home folder. The first is used as it
// stands; the others get the application name added, so "/data" with "gfx" gives "/data/gfx/". The
// choice is kept even when the folder cannot be made, so the warning comes once.
std::string Paths::writableDir() {
    PathState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.writable.empty()) {
        const char* home = s.homeVariable.empty() ? nullptr : std::getenv(s.homeVariable.c_str());
        // A relative XDG_DATA_HOME is invalid and ignored, as the XDG convention says.
        const char* xdg = std::getenv("XDG_DATA_HOME");
        if (home && *home) {
            s.writable = Paths::directory(home);
        } else if (xdg && xdg[0] == '/') {
            s.writable = Paths::directory(xdg) + s.appName + "/";
        } else {
            std::string user = homeDir();
            s.writable =
                Paths::directory(user.empty() ? "." : user) + ".local/share/" + s.appName + "/";
        }
        if (!makeDirs(s.writable))
            warn("Paths: cannot create %s: %s", s.writable.c_str(), std::strerror(errno));
    }
    return s.writable;
}

void Paths::setWritableDir(const std::string& dir) {
    PathState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.writable = Paths::directory(dir.empty() ? std::string(".") : dir);
    if (!makeDirs(s.writable))
        warn("Paths: cannot create %s: %s", s.writable.c_str(), std::strerror(errno));
}

void Paths::addAssetDir(const std::string& dir) {
    PathState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.assetDirs.push_back(Paths::directory(dir));
}

void Paths::clearAssetDirs() {
    PathState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.assetDirs.clear();
}

// Folders are searched in the order they were added, and the first that holds the file wins. An
// absolute path skips the search.
std::string Paths::resolveAsset(const std::string& relative) {
    if (relative.empty()) return "";
    if (relative[0] == '/') return fileExists(relative) ? relative : "";
    std::vector<std::string> dirs;
    {
        PathState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        // Copied so that the disk is searched without holding the lock.
        dirs = s.assetDirs;
    }
    for (const std::string& dir : dirs) {
        std::string full = dir + relative;
        if (fileExists(full)) return full;
    }
    return "";
}

bool Paths::readFile(const std::string& path, std::string* out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string data;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    // fread() returns 0 both at the end and on an error; only ferror() tells them apart. `out` is
    // changed only after a complete read.
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (ok && out) *out = std::move(data);
    return ok;
}

// Readers see either the old file or the whole new one, since the content goes to a temporary file
// that is then renamed over `path`.
bool Paths::writeFileAtomically(const std::string& path, const std::string& content) {
    std::string dir = parentOf(path);
    // The temporary sits in the same folder because rename() cannot cross file systems.
    std::string tmpl = path + ".tmp-XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        warn("Paths: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0644);
    // Synced before the rename; otherwise a power cut could leave the new name on a file whose
    // data never reached the disk.
    bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
    // close() stands first so that it runs even after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(name.data(), path.c_str()) == 0;
    if (!ok) {
        warn("Paths: cannot write %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(name.data());
        return false;
    }
    removeStaleTemporaries(path);
    // The rename itself is an entry in the folder, so the folder is synced too; failing to open it
    // does not fail the write.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Makes each level in turn: "a/b/" tries "a", "a/b" and "a/b/".
bool Paths::makeDirs(const std::string& dir) {
    if (dir.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty() || partial == "/") continue;
        // EEXIST also comes up for a plain file of that name, which is why the stat() at the end
        // decides.
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Finds the file a rename should replace. A link to a regular file gives the file behind it, so
// that the link survives; dangling links, folders and devices are refused.
bool Paths::replaceableTarget(const std::string& path, std::string* target) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        *target = path;
        return errno == ENOENT;
    }
    if (S_ISREG(st.st_mode)) {
        *target = path;
        return true;
    }
    if (!S_ISLNK(st.st_mode) || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return false;
    *target = resolved;
    std::free(resolved);
    return true;
}

bool Paths::fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace gfx
