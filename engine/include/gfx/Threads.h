#pragma once
// Whether this build can start threads: every build but the browser's build without them
// (emscripten without -pthread, for pages served without cross-origin isolation), where work
// that would have a thread of its own runs on the main thread or is left out.

namespace gfx {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreadsAvailable = false;
#else
constexpr bool kThreadsAvailable = true;
#endif

}  // namespace gfx
