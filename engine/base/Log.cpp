/*
 * Formats printf-style messages and hands each line to stderr and to an optional sink. The public
 * calls format before taking the lock, then emit filters by level and writes while holding it, so
 * lines from several threads do not mix. The same mutex guards the threshold, the quiet flag and
 * the sink.
 */
#include "gfx/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace gfx {
namespace {

// Built on first use, so static initializers in other files can already log.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogSink& sink() {
    static LogSink s;
    return s;
}
bool quiet = false;
LogLevel threshold = LogLevel::Info;

// Measures first, then writes: "%d" with 42 gives n = 2, a buffer of 3 with the final NUL, and a
// string of 2. The first pass uses up its argument list, hence the copy. An empty result or a
// formatting error gives an empty string.
std::string format(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}

void emit(LogLevel level, const char* tag, std::string text) {
    std::lock_guard<std::mutex> lock(logMutex());
    if (level < threshold) return;
    LogLine line{level, tag ? tag : "", std::move(text)};
    if (!quiet) {
        std::string prefix;
        if (!line.tag.empty()) prefix = line.tag + ": ";
        // A warning tagged "speech" starts with "speech: warning: "; info lines carry no level
        // name.
        if (level != LogLevel::Info) prefix += std::string(logLevelName(level)) + ": ";
        std::fprintf(stderr, "%s%s\n", prefix.c_str(), line.text.c_str());
    }
    // Quiet mode does not silence the sink. It runs with the mutex held, so a sink must not log or
    // change log settings itself.
    if (sink()) sink()(line);
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = format(fmt, args);
    va_end(args);
    emit(LogLevel::Info, nullptr, std::move(text));
}

void warn(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = format(fmt, args);
    va_end(args);
    emit(LogLevel::Warning, nullptr, std::move(text));
}

void logAt(LogLevel level, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = format(fmt, args);
    va_end(args);
    emit(level, tag, std::move(text));
}

void setLogLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(logMutex());
    threshold = level;
}

LogLevel logLevel() {
    std::lock_guard<std::mutex> lock(logMutex());
    return threshold;
}

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

LogSink setLogSink(LogSink s) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void setLogQuiet(bool q) {
    std::lock_guard<std::mutex> lock(logMutex());
    quiet = q;
}

}  // namespace gfx
