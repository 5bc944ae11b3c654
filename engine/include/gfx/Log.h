#pragma once

#include <functional>
#include <string>

namespace gfx {

// The engine's log. Every line goes to standard error and, when one is set, to a sink (tests
// capture lines with it). Safe to call from any thread.
enum class LogLevel { Debug, Info, Warning, Error };

// One line as the sink receives it. It converts to its text, so a sink that only wants the
// text can take a `const std::string&`.
struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string tag;   // "" for untagged lines
    std::string text;  // the formatted message, without level or tag
    operator const std::string&() const { return text; }
};

// An untagged line at info level; standard error shows the text alone.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// An untagged line at warning level: something failed and the program goes on without it.
// Standard error shows "warning: text".
void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line at `level` under `tag` (null or "" for none); standard error shows it as
// "tag: warning: text" (no level word for info, no tag part when untagged).
void logAt(LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The tag of the lines that failed non-fatal assertions write (at error level).
inline constexpr char kAssertTag[] = "assert";

// Lines below `level` are dropped (for standard error and the sink). Default: Info, so a host
// whose log keeps every line (the Android host) gets information lines too; the desktop
// programs show warnings and errors only unless they are run with --verbose.
void setLogLevel(LogLevel level);
LogLevel logLevel();

// Replaces the sink; an empty function removes it. Returns the previous one.
using LogSink = std::function<void(const LogLine& line)>;
LogSink setLogSink(LogSink sink);

// Silences standard error (the sink still receives every line).
void setLogQuiet(bool quiet);

// "debug", "info", "warning", "error".
const char* logLevelName(LogLevel level);

}  // namespace gfx
