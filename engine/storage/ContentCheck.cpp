/*
 * Checks a game's content folder before use and gives the first problem found as text, or "" when
 * there is none. checkContent() walks the manifest line by line and hands each listed file to
 * fileProblem(), which opens it and reads its first bytes; headerProblem() then compares these
 * with what the file's extension promises. Only headers are looked at, so damage further into a
 * file goes unnoticed here.
 */
#include "gfx/ContentCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "gfx/Paths.h"

namespace gfx {
namespace {

// Enough for every header looked at here.
constexpr size_t kHeadBytes = 32;

bool endsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The size test must come first: compare() throws when `at` lies past the end, as it would for
// "WAVE" at 8 in a five-byte file.
bool startsWith(const std::string& s, const char* head, size_t at = 0) {
    size_t n = std::strlen(head);
    return s.size() >= at + n && s.compare(at, n, head) == 0;
}

// Why the first bytes of `path` are not what its kind begins with; "" when they are.
std::string headerProblem(const std::string& path, const std::string& head) {
    if (endsWith(path, ".png")) {
        int w = 0, h = 0;
        if (!pngSize(head, &w, &h)) return "is not a PNG picture";
        // pngSize() only reads the numbers; their range is judged here.
        if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide)
            return "claims " + std::to_string(w) + " x " + std::to_string(h) + " pixels (at most " +
                   std::to_string(kMaxPictureSide) + " on a side)";
        return "";
    }
    if (endsWith(path, ".fnt")) return startsWith(head, "info ") ? "" : "is not a bitmap font";
    if (endsWith(path, ".ttf")) {
        const bool font = head.compare(0, 4, std::string("\0\1\0\0", 4)) == 0 ||
                          startsWith(head, "true") || startsWith(head, "OTTO");
        return font ? "" : "is not a TrueType font";
    }
    // Bytes 4 to 7 hold the RIFF size, which varies, so they are skipped.
    if (endsWith(path, ".wav"))
        return startsWith(head, "RIFF") && startsWith(head, "WAVE", 8) ? "" : "is not a WAVE sound";
    if (endsWith(path, ".mp3")) {
        const bool tagged = startsWith(head, "ID3");
        // Without a tag the sound starts at a frame, marked by eleven set bits: 0xFF 0xFB passes,
        // as 0xFB & 0xE0 is 0xE0. The casts matter where char is signed.
        const bool frame = head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
                           (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0;
        return tagged || frame ? "" : "is not an MP3 sound";
    }
    return "";
}

// Why `path` is not a usable content file; "" when it is. Opened without blocking, so that a
// FIFO is refused instead of waited on.
std::string fileProblem(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return "is missing";
        return std::string("cannot be read: ") + std::strerror(errno);
    }
    struct stat st;
    std::string why;
    char buf[kHeadBytes];
    ssize_t n = 0;
    // Asks the open descriptor, not the path, so the file judged is the one read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "is not a regular file";
    } else if (st.st_size == 0) {
        why = "is empty";
    } else if ((n = ::read(fd, buf, sizeof buf)) <= 0) {
        // A read of 0 bytes sets no errno, so EIO stands in for it.
        why = std::string("cannot be read: ") + std::strerror(n < 0 ? errno : EIO);
    } else {
        why = headerProblem(path, std::string(buf, static_cast<size_t>(n)));
    }
    ::close(fd);
    return why;
}

}  // namespace

// Needs 24 bytes: signature (8), chunk length (4), "IHDR" (4), width (4) and height (4). The
// outputs are left alone on false.
bool pngSize(const std::string& head, int* width, int* height) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (head.size() < 24 || head.compare(0, 8, kSignature, 8) != 0 ||
        head.compare(12, 4, "IHDR") != 0)
        return false;
    auto be32 = [&](size_t at) {
        unsigned long v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(head[at + i]);
        // Clamped so that a huge size cannot turn negative as an int. Bytes 00 00 02 80 give 640.
        return v > 0x7fffffffUL ? 0x7fffffff : static_cast<int>(v);
    };
    *width = be32(16);
    *height = be32(20);
    return true;
}

std::string checkContent(const std::string& dir) {
    const std::string root = Paths::directory(dir);
    const std::string manifest = root + "manifest.txt";
    std::string why = fileProblem(manifest);
    std::string list;
    // fileProblem() read only the head, so the whole list is read here.
    if (why.empty() && !Paths::readFile(manifest, &list)) why = "cannot be read";
    if (!why.empty()) return manifest + " " + why;
    size_t pos = 0;
    while (pos < list.size()) {
        size_t end = list.find('\n', pos);
        if (end == std::string::npos) end = list.size();
        std::string line = list.substr(pos, end - pos);
        // Steps over the newline; after a last line without one, this passes the end and stops the
        // loop.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string path = root + line;
        why = fileProblem(path);
        if (!why.empty()) return path + " " + why;
    }
    return "";
}

}  // namespace gfx
