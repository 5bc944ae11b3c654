// The browser version end to end, as a new player would: Debian's chromium (headless, through
// playwright-core) loads the served folder and plays the first game by clicks (the rules, a new
// game with a typed name, roll, set aside, bank), by touch and by keys, reloads in the middle
// of the game and resumes it, and checks the page's console stays free of errors. The pictures
// at three moments are compared with the native headless program's frames of the same seed and
// moves.
//
//   node tests/web/e2e.mjs SITE_DIR FARKLE_BINARY OUT_DIR
//
// Prints one line per check and "N passed, N failed" last; exit status 1 on any failure.
import { spawn, execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync, rmSync } from "node:fs";
import { join, resolve } from "node:path";
import { createRequire } from "node:module";

const [siteDir, farkle, outDir] = process.argv.slice(2).map((p) => resolve(p));
if (!siteDir || !farkle || !outDir) {
  console.error("usage: node tests/web/e2e.mjs SITE_DIR FARKLE_BINARY OUT_DIR");
  process.exit(2);
}
const here = new URL(".", import.meta.url).pathname;
const require = createRequire(process.env.FARKLE_NODE_MODULES || join(here, "../../build/web/node/"));
const { chromium } = require("playwright-core");
mkdirSync(outDir, { recursive: true });

let passed = 0, failed = 0;
function check(ok, what) {
  if (ok) ++passed;
  else ++failed;
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
}

// The design is 1024 x 600 with its origin at the lower left; the page at 1024 x 600 CSS
// pixels shows it one to one.
const H = 600;
const SEED = 3;

// --- The native frames: the same seed and the same moves, headless.
function nativeFrames() {
  const data = join(outDir, "native-data");
  rmSync(data, { recursive: true, force: true });
  const first = `wait 3
tap 175 75
wait 1
key back
wait 1
tap 500 380
text Ann
key return
wait 0.5
tap 635 125
wait 1.5
tap 925 100
wait 2.5
shot ${outDir}/native-rolled.png
tap 672 278
wait 0.5
tap 578 500
wait 1
shot ${outDir}/native-aside.png
tap 125 411
wait 12
`;
  const again = `wait 3
tap 175 75
wait 1.5
shot ${outDir}/native-resume-offer.png
`;
  writeFileSync(join(outDir, "first.script"), first);
  writeFileSync(join(outDir, "again.script"), again);
  for (const script of ["first.script", "again.script"])
    execFileSync(farkle, ["--headless", "--seed", String(SEED), "--data-dir", data, "--script",
      join(outDir, script)], { stdio: ["ignore", "inherit", "inherit"] });
}

// --- The served folder.
function serve(...options) {
  return new Promise((resolveUrl, reject) => {
    const server = spawn(process.execPath, [join(here, "../../tools/web/serve.mjs"), "--port", "0",
      ...options, siteDir], { stdio: ["ignore", "pipe", "inherit"] });
    server.stdout.on("data", (chunk) => {
      const m = /at (http:\S+)/.exec(String(chunk));
      if (m) resolveUrl({ server, url: m[1] });
    });
    server.on("exit", (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (scripts/web installs Debian's; or set CHROMIUM)");
}

// Share of the pixels of two PNG files of the same size that differ by more than `tolerance`
// in some channel, computed in the page (the browser decodes both).
async function difference(page, a, b, tolerance = 24) {
  const toUrl = (f) => "data:image/png;base64," + readFileSync(f).toString("base64");
  return page.evaluate(async ([ua, ub, tol]) => {
    const load = (u) => new Promise((ok, no) => {
      const img = new Image();
      img.onload = () => ok(img);
      img.onerror = no;
      img.src = u;
    });
    const [ia, ib] = await Promise.all([load(ua), load(ub)]);
    if (ia.width !== ib.width || ia.height !== ib.height) return 1;
    const pixels = (img) => {
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    };
    const pa = pixels(ia), pb = pixels(ib);
    let differ = 0;
    for (let i = 0; i < pa.length; i += 4) {
      if (Math.abs(pa[i] - pb[i]) > tol || Math.abs(pa[i + 1] - pb[i + 1]) > tol ||
          Math.abs(pa[i + 2] - pb[i + 2]) > tol)
        ++differ;
    }
    return differ / (pa.length / 4);
  }, [toUrl(a), toUrl(b), tolerance]);
}

// Mean brightness (0-255) of a PNG picture, decoded in the page; with `above`, the share of
// its pixels brighter than that instead.
async function brightness(page, png, above = -1) {
  return page.evaluate(async ([u, above]) => {
    const img = new Image();
    await new Promise((ok, no) => { img.onload = ok; img.onerror = no; img.src = u; });
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, img.width, img.height).data;
    let sum = 0;
    for (let i = 0; i < d.length; i += 4) {
      const y = 0.299 * d[i] + 0.587 * d[i + 1] + 0.114 * d[i + 2];
      sum += above < 0 ? y : y > above ? 1 : 0;
    }
    return sum / (d.length / 4);
  }, ["data:image/png;base64," + png.toString("base64"), above]);
}

nativeFrames();
const { server, url } = await serve();
const browser = await chromium.launch({
  executablePath: chromiumPath(),
  args: ["--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--autoplay-policy=no-user-gesture-required"],
});
const errors = [];
try {
  const context = await browser.newContext({ viewport: { width: 1024, height: H }, hasTouch: true });
  // A stand-in for the browser's speech, which has no voice headless: it records the lines.
  await context.addInitScript(() => {
    window.__spoken = [];
    const synth = {
      getVoices: () => [{ name: "stand-in", lang: "en-US" }],
      cancel: () => window.__spoken.push("<cancel>"),
      speak: (u) => window.__spoken.push(u.text),
    };
    Object.defineProperty(window, "speechSynthesis", { value: synth, configurable: true });
    window.SpeechSynthesisUtterance = function (text) { this.text = text; };
  });
  const page = await context.newPage();
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(String(e)));
  const at = (x, y) => [x, H - y];
  const click = (x, y) => page.mouse.click(...at(x, y));
  const wait = (s) => page.waitForTimeout(s * 1000);

  await page.goto(`${url}?seed=${SEED}&nosw`);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 20000 });
  check(await page.evaluate(() => Module.farkleVariant === "mt"),
    "served with COOP/COEP the page runs the threaded build");
  check(await page.evaluate(() => Module.farkleStorage.available), "IndexedDB holds the game's files");
  await wait(3.2);
  await page.screenshot({ path: join(outDir, "web-menu.png") });

  // Play: the rules first (a first start); Esc closes them and the new-game dialog follows.
  await click(175, 75);
  await wait(1);
  await page.keyboard.press("Escape");
  await wait(1);
  await click(500, 380);
  await wait(0.3);  // the text box takes typing from the frame after the tap, as a player sees
  await page.keyboard.type("Ann");
  await page.keyboard.press("Enter");
  await wait(0.5);
  await click(635, 125);
  await wait(1.5);
  // Roll by a touch, the dice by the mouse.
  await page.touchscreen.tap(...at(925, 100));
  await wait(2.5);
  await page.screenshot({ path: join(outDir, "web-rolled.png") });
  await click(672, 278);
  await wait(0.5);
  await click(578, 500);
  await wait(1);
  await page.screenshot({ path: join(outDir, "web-aside.png") });
  for (const [name, limit] of [["rolled", 0.06], ["aside", 0.06]]) {
    const d = await difference(page, join(outDir, `web-${name}.png`), join(outDir, `native-${name}.png`));
    check(d <= limit, `the table "${name}" matches the native frame (${(d * 100).toFixed(2)}% of pixels differ)`);
  }
  // Bank It!, then the computer's turn.
  await click(125, 411);
  await wait(12);

  // Keys: speech on (Ctrl+S, kept from the browser), then roll with Space, pick and set aside
  // with the arrows, bank with B.
  await page.keyboard.press("Control+s");
  await wait(0.3);
  await page.keyboard.press("Space");
  await wait(2.5);
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowUp");
  await wait(0.5);
  const spoken = await page.evaluate(() => window.__spoken.slice());
  check(spoken.some((l) => /speech on/i.test(l)) && spoken.length >= 3,
    `Ctrl+S turned speech on and the game spoke (${spoken.length} lines, e.g. "${spoken.slice(-2).join('" / "')}")`);
  await page.keyboard.press("b");
  await wait(0.5);
  await page.keyboard.press("Control+s");

  // The page hidden (another tab, the home screen) is the background: the game saves, and the
  // files go to IndexedDB there and then.
  const syncsBefore = await page.evaluate(() => Module.farkleStorage.syncs);
  await page.evaluate(() => {
    for (const [key, value] of [["hidden", true], ["visibilityState", "hidden"]])
      Object.defineProperty(document, key, { value, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await page.evaluate(() => Module.farkleStorage.whenSynced());
  // The game saves after every roll and set-aside, so the hide may find nothing new to hand
  // on: what counts is that nothing waits to be synced once it has been dealt with.
  const hidden = await page.evaluate(() => [Module.farkleStorage.syncs,
    Module.FS.analyzePath("/farkle/game.txt").exists, Module.farkleStorage.busy,
    Module.farkleStorage.failures]);
  check(hidden[1] && !hidden[2] && hidden[3] === 0,
    `hidden, the page's game is in IndexedDB with nothing waiting (${hidden[0] - syncsBefore} syncs on hiding)`);
  await page.evaluate(() => {
    for (const [key, value] of [["hidden", false], ["visibilityState", "visible"]])
      Object.defineProperty(document, key, { value, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });

  // Reload in the middle of the game, once the files are in IndexedDB; Play offers the game.
  await page.evaluate(() => Module.farkleStorage.whenSynced());
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 20000 });
  await wait(3.2);
  await click(175, 75);
  await wait(1.5);
  await page.screenshot({ path: join(outDir, "web-resume-offer.png") });
  const d = await difference(page, join(outDir, "web-resume-offer.png"), join(outDir, "native-resume-offer.png"));
  check(d <= 0.06, `after a reload Play offers the saved game as natively (${(d * 100).toFixed(2)}% of pixels differ)`);

  check(errors.length === 0, `no error in the page's console${errors.length ? ": " + errors.join(" | ") : ""}`);

  // Installable and offline: after a first visit the service worker keeps the files, and the
  // game starts with no network.
  {
    const ctx = await browser.newContext({ viewport: { width: 1024, height: H } });
    const p = await ctx.newPage();
    const errs = [];
    p.on("pageerror", (e) => errs.push(String(e)));
    await p.goto(url);
    await p.evaluate(() => navigator.serviceWorker.ready);
    await p.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 })
      .catch(() => p.reload());
    await p.evaluate(() => navigator.serviceWorker.ready);
    const manifest = await p.evaluate(async () => (await fetch("manifest.webmanifest")).json());
    await ctx.setOffline(true);
    await p.reload();
    await p.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 20000 });
    await p.waitForTimeout(3200);
    await p.screenshot({ path: join(outDir, "web-offline.png") });
    const variant = await p.evaluate(() => Module.farkleVariant);
    check(manifest.name === "Farkle" && manifest.icons.length > 0 && variant === "mt" && errs.length === 0,
      `offline after the first visit the game starts from the service worker's copy (build ${variant})${errs.length ? ": " + errs.join(" | ") : ""}`);
    // The coach on (Settings), a new game: the chances to win, worked out on their own thread,
    // show above the tabs.
    await p.mouse.click(512, H - 75);
    await p.waitForTimeout(1000);
    await p.mouse.click(315, H - 224);
    await p.waitForTimeout(500);
    await p.keyboard.press("Escape");
    await p.waitForTimeout(1000);
    await p.mouse.click(175, H - 75);
    await p.waitForTimeout(1000);
    await p.keyboard.press("Escape");
    await p.waitForTimeout(1000);
    await p.mouse.click(635, H - 125);
    await p.waitForTimeout(4000);
    const text = await brightness(p, await p.screenshot({ clip: { x: 300, y: 533, width: 260, height: 18 } }), 150);
    check(text > 0.05, `with threads the chances to win show above the tabs (${(text * 100).toFixed(0)}% lettering)`);
    await ctx.close();
  }

  // Served without cross-origin isolation the page runs the build without threads; a browser
  // that refuses storage still plays. Each from the menu to a roll, with no error.
  const plain = await serve("--no-isolation");
  try {
    for (const [what, refuse] of [["without COOP/COEP", false], ["with storage refused", true]]) {
      const ctx = await browser.newContext({ viewport: { width: 1024, height: H } });
      if (refuse) await ctx.addInitScript(() => {
        Object.defineProperty(window, "indexedDB", { value: undefined, configurable: true });
      });
      const p = await ctx.newPage();
      const errs = [];
      p.on("console", (m) => { if (m.type() === "error") errs.push(m.text()); });
      p.on("pageerror", (e) => errs.push(String(e)));
      await p.goto(`${plain.url}?seed=${SEED}&nosw`);
      await p.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 20000 });
      await p.waitForTimeout(3200);
      await p.mouse.click(175, H - 75);
      await p.waitForTimeout(1000);
      await p.keyboard.press("Escape");
      await p.waitForTimeout(1000);
      await p.mouse.click(635, H - 125);
      // The game is saved as it starts: where that fails, the storage notice (a dark band
      // across the middle of the table) says so.
      await p.waitForTimeout(1200);
      const middle = await brightness(p, await p.screenshot({ clip: { x: 300, y: 337, width: 400, height: 8 } }));
      check(refuse ? middle < 60 : middle > 60,
        `${what}: ${refuse ? "the storage notice shows" : "no storage notice"} (brightness ${middle.toFixed(0)} in the middle)`);
      await p.waitForTimeout(300);
      await p.mouse.click(925, H - 100);
      await p.waitForTimeout(2500);
      await p.screenshot({ path: join(outDir, `web-${refuse ? "refused" : "unthreaded"}.png`) });
      const state = await p.evaluate(() => [Module.farkleVariant, Module.farkleStorage.available]);
      check(state[0] === "st" && state[1] === !refuse && errs.length === 0,
        `${what} the game plays (build ${state[0]}, storage ${state[1] ? "kept" : "in memory"})${errs.length ? ": " + errs.join(" | ") : ""}`);
      await ctx.close();
    }
  } finally {
    plain.server.kill();
  }
} finally {
  await browser.close();
  server.kill();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
