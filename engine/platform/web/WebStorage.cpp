#include "platform/web/WebStorage.h"

#include <emscripten.h>

#include <map>
#include <string>

#include "gfx/StorageHealth.h"

namespace gfx {

namespace {

// Files written and not yet known to be in IndexedDB, with the number of the write.
std::map<std::string, int>& unsynced() {
    static std::map<std::string, int> files;
    return files;
}
int lastWrite = 0;
int lastSyncAsked = 0;

void written(const std::string& path) {
    if (!webStorageAvailable()) {
        // Kept in memory only: the player hears so, once, from the game's notice.
        StorageHealth::reportWrite(path, false);
        return;
    }
    unsynced()[path] = ++lastWrite;
}

}  // namespace

// Called by WebStorage.js when the sync that covered the writes up to `upTo` ended.
extern "C" EMSCRIPTEN_KEEPALIVE void gfxWebStorageSynced(int upTo, int ok) {
    auto& files = unsynced();
    for (auto it = files.begin(); it != files.end();) {
        if (it->second > upTo) {
            ++it;
            continue;
        }
        if (!ok) StorageHealth::reportWrite(it->first, false);
        it = files.erase(it);
    }
}

bool webStorageAvailable() {
    return EM_ASM_INT({ return Module.farkleStorage && Module.farkleStorage.available ? 1 : 0; });
}

void watchWebStorage() {
    StorageHealth::setWriteObserver(written);
}

void webStorageSync() {
    if (lastWrite == lastSyncAsked) return;
    lastSyncAsked = lastWrite;
    EM_ASM({ Module.farkleStorage.sync($0); }, lastWrite);
}

}  // namespace gfx
