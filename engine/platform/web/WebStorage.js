// The game's writable directory in IndexedDB (emscripten's IDBFS), loaded before the program
// starts. Module.farkleStorage: available (IndexedDB holds the directory), syncs and failures
// (counts), sync(upTo) (called by the program: hand the files written so far to IndexedDB),
// whenSynced() (a promise settling once nothing waits to be synced).
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  var dir = "/farkle";
  var st = {
    available: false,
    syncs: 0,
    failures: 0,
    busy: false,
    wanted: 0,
    waiters: [],
    sync: function (upTo) {
      st.wanted = Math.max(st.wanted, upTo);
      if (st.busy || !st.available) return;
      st.busy = true;
      var run = function () {
        var covers = st.wanted;
        FS.syncfs(false, function (err) {
          if (err) {
            st.failures++;
            console.warn("farkle: the browser refused to store the game: " + err);
          } else {
            st.syncs++;
          }
          Module["_gfxWebStorageSynced"](covers, err ? 0 : 1);
          if (st.wanted > covers) return run();
          st.busy = false;
          var waiting = st.waiters;
          st.waiters = [];
          waiting.forEach(function (resolve) { resolve(); });
        });
      };
      run();
    },
    whenSynced: function () {
      if (!st.busy) return Promise.resolve();
      return new Promise(function (resolve) { st.waiters.push(resolve); });
    },
  };
  Module.farkleStorage = st;
  FS.mkdir(dir);
  try {
    if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("no IndexedDB");
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    console.warn("farkle: no storage in this browser (" + e + "); nothing will be kept");
    return;
  }
  addRunDependency("farkle-storage");
  FS.syncfs(true, function (err) {
    if (err) console.warn("farkle: the browser refused storage (" + err + "); nothing will be kept");
    else st.available = true;
    removeRunDependency("farkle-storage");
  });
});
