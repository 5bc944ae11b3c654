#pragma once

#include <string>

namespace gfx {

// Whether what the program keeps for the player (settings, a saved game) reaches the disk.
// Writers report every outcome; the game asks takeWarning() when it can show a message, so the
// player hears once, in words, that something cannot be stored, and play goes on. Safe to call
// from any thread.
class StorageHealth {
  public:
    // The outcome of writing `path`. A failure while nothing else was failing starts a new
    // spell of failures and arms one warning; a later success of `path` ends its part of it.
    static void reportWrite(const std::string& path, bool written);
    // True once per spell of failures; `path` (when given) is set to the first file that
    // failed in it.
    static bool takeWarning(std::string* path = nullptr);
    // True while some reported file has failed since its last success.
    static bool failing();
    // Forgets every report (tests, a change of writable directory).
    static void reset();
    // Called with the path of every write reported as written, on the writer's thread, after
    // the report was taken (a platform whose files need one more step to be kept, the
    // browser's storage); null for none. Not forgotten by reset().
    using WriteObserver = void (*)(const std::string& path);
    static void setWriteObserver(WriteObserver observer);
};

}  // namespace gfx
