#pragma once

#include <functional>
#include <string>

namespace gfx {

// The engine's log. Every line goes to standard error and, when one is set,
// to a sink (tests capture lines with it). Safe to call from any thread.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink; an empty function removes it. Returns the previous one.
using LogSink = std::function<void(const std::string& line)>;
LogSink setLogSink(LogSink sink);

// Silences standard error (the sink still receives every line).
void setLogQuiet(bool quiet);

}  // namespace gfx
