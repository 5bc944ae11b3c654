#pragma once
// The page's storage: the writable directory ("/farkle/") is emscripten's IDBFS, loaded from
// the browser's IndexedDB before the program starts (WebStorage.js, a --pre-js of the program).
//
// Contract:
// - Every file write the engine reports to StorageHealth as written is handed to IndexedDB by
//   the next webStorageSync() (the driver calls it after every frame and when the page is
//   hidden), one sync at a time; writes reported while one runs are synced right after it.
// - A sync that fails, or a browser that refused storage at start (private mode, no quota, no
//   IndexedDB), turns the writes into failures reported to StorageHealth: the game shows its
//   storage notice and plays on what it holds in memory.
// - The page can wait for the files to be in IndexedDB: Module.farkleStorage.whenSynced() is a
//   promise that settles once no write is waiting and no sync runs.
// - Main thread only.

namespace gfx {

// The writable directory inside the page's file system, with its trailing '/'.
constexpr const char* kWebStorageDir = "/farkle/";

// True when IndexedDB holds the writable directory (false: refused, in memory only).
bool webStorageAvailable();
// Watches StorageHealth for written files (once, before the first write).
void watchWebStorage();
// Starts handing the files written since the last sync to IndexedDB, if any.
void webStorageSync();

}  // namespace gfx
