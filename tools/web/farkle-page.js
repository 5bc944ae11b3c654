// Starts the game on the page: the threaded build where the page is cross-origin isolated
// (served with COOP and COEP, so SharedArrayBuffer exists), the build without threads
// elsewhere; the game's options from the address (?seed=N, ?speak, ?verbose).
(function () {
  "use strict";
  var threads = self.crossOriginIsolated === true && typeof SharedArrayBuffer !== "undefined";
  var variant = threads ? "mt" : "st";
  var notice = document.getElementById("notice");
  var say = function (text) {
    notice.textContent = text;
    notice.style.display = text ? "block" : "none";
  };
  var params = new URLSearchParams(location.search);
  var args = [];
  if (/^[0-9]{1,10}$/.test(params.get("seed") || "")) args.push("--seed", params.get("seed"));
  if (params.has("speak")) args.push("--speak");
  if (params.has("verbose")) args.push("--verbose");
  // ?timestamps: the engine's start-up timestamps on the console (scripts/bench-web).
  var timestamps = params.has("timestamps");

  // Ctrl+S switches speech on and off in the game; the browser's "save page" stays out of it.
  window.addEventListener("keydown", function (e) {
    if ((e.ctrlKey || e.metaKey) && (e.key === "s" || e.key === "S")) e.preventDefault();
  }, true);

  var canvas = document.getElementById("canvas");
  window.Module = {
    canvas: canvas,
    arguments: args,
    farkleVariant: variant,
    // The content is the same for both builds: one copy beside the page.
    locateFile: function (path) { return path === "farkle.data" ? path : variant + "/" + path; },
    print: function (text) { console.log(text); },
    // The game's standard error carries its warnings and errors.
    printErr: function (text) { console.warn(text); },
    preRun: [function (m) { if (timestamps) m.ENV.GFX_TIMESTAMPS = "1"; }],
    onRuntimeInitialized: function () { say(""); canvas.focus(); },
    onFatal: function (title, message) { say(title + ": " + message); },
    onGameEnded: function () { say("The game has ended. Reload the page to play again."); },
    onAbort: function () { say("The game stopped. Reload the page to play again."); },
  };
  canvas.addEventListener("pointerdown", function () { canvas.focus(); });
  var script = document.createElement("script");
  script.src = variant + "/farkle.js";
  script.onerror = function () { say("The game could not be loaded."); };
  document.body.appendChild(script);

  // Installable and offline: the service worker keeps this build's files.
  if ("serviceWorker" in navigator && location.protocol !== "file:" && !params.has("nosw")) {
    navigator.serviceWorker.register("service-worker.js").catch(function (e) {
      console.warn("farkle: no offline copy: " + e);
    });
  }
})();
