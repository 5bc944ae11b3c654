#include "gfx/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace gfx {
namespace {

std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogSink& sink() {
    static LogSink s;
    return s;
}
bool quiet = false;

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);

    std::lock_guard<std::mutex> lock(logMutex());
    if (!quiet) std::fprintf(stderr, "%s\n", line.c_str());
    if (sink()) sink()(line);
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
