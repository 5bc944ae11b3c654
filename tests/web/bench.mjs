// Figures of the browser version, each beside its goal in the same run:
// - the folder's transfer size, every file gzip-compressed (goal: at most 4 MB in all), with
//   the program and the content apart;
// - from loading the page to the splash's first frame, beside a bare SDL page that only clears
//   (built and served the same way; goal: at most 1.5 times it), and when the menu takes
//   touches after that first frame (goal: within 100 ms of the splash's 2.5 s);
// - while the dice roll, the frames drawn in a second beside the animation frames offered;
// - at the table waiting for a human, the frames drawn in 5 s (goal: none), counted as
//   animation frames in which the page's WebGL drew anything, beside the animation frames the
//   browser offered in the same 5 s (the floor a page drawing every frame would reach).
//
//   node tests/web/bench.mjs SITE_DIR BARE_DIR
import { execFileSync, spawn } from "node:child_process";
import { readFileSync, readdirSync, statSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { join, resolve } from "node:path";
import { createRequire } from "node:module";

const site = resolve(process.argv[2] || "build/web/site");
const bare = resolve(process.argv[3] || "build/web/bench-bare");
const here = new URL(".", import.meta.url).pathname;
const require = createRequire(join(here, "../../build/web/node/"));
const { chromium } = require("playwright-core");

function files(dir) {
  return readdirSync(dir).flatMap((n) => {
    const p = join(dir, n);
    return statSync(p).isDirectory() ? files(p) : [p];
  });
}
const MB = 1024 * 1024;
let total = 0, content = 0, program = 0;
for (const f of files(site)) {
  const size = gzipSync(readFileSync(f), { level: 9 }).length;
  total += size;
  if (f.endsWith(".data")) content += size;
  else program += size;
}
// A page loads one of the two builds: what one visit transfers.
const oneBuild = total - files(join(site, "st")).reduce((s, f) => s + gzipSync(readFileSync(f), { level: 9 }).length, 0);
console.log(`transfer (gzip) of one visit (the page, the threaded build, the content): ${(oneBuild / MB).toFixed(2)} MB (goal <= 4 MB); the whole folder with both builds ${(total / MB).toFixed(2)} MB: content ${(content / MB).toFixed(2)} MB, programs ${(program / MB).toFixed(2)} MB`);

function serve(dir) {
  const server = spawn(process.execPath, [join(here, "../../tools/web/serve.mjs"), "--port", "0", dir],
    { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((ok) => server.stdout.on("data", (c) => {
    const m = /at (http:\S+)/.exec(String(c));
    if (m) ok({ server, url: m[1] });
  }));
}
const { server, url } = await serve(site);
const bareServed = await serve(bare);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"]).toString().trim(),
  args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"],
});
const median = (v) => v.slice().sort((a, b) => a - b)[Math.floor(v.length / 2)];
// Milliseconds of the page's clock at which a console line matching `pattern` (its number in
// `unit`s) came, in a fresh page.
async function stamped(address, patterns) {
  const ctx = await browser.newContext({ viewport: { width: 1024, height: 600 } });
  const page = await ctx.newPage();
  const found = {};
  const done = new Promise((ok) => page.on("console", (m) => {
    for (const [name, re, scale] of patterns) {
      const hit = re.exec(m.text());
      if (hit && !(name in found)) found[name] = Number(hit[1]) * scale;
    }
    if (Object.keys(found).length === patterns.length) ok();
  }));
  await page.goto(address);
  await Promise.race([done, page.waitForTimeout(20000)]);
  await ctx.close();
  return found;
}
try {
  const runs = 5, bareFirst = [], gameFirst = [], touches = [];
  for (let i = 0; i < runs; ++i) {
    bareFirst.push((await stamped(bareServed.url, [["first", /^bare-first-frame ([0-9.]+)/, 1]])).first);
    const game = await stamped(`${url}?timestamps&nosw`, [
      ["first", /^gfx-timestamp first-frame ([0-9.]+)/, 1000],
      ["touches", /^gfx-timestamp takes-touches ([0-9.]+)/, 1000]]);
    gameFirst.push(game.first);
    touches.push(game.touches - game.first);
  }
  const b = median(bareFirst), g = median(gameFirst);
  console.log(`page load to the first frame, median of ${runs}: the game ${g.toFixed(0)} ms, a bare SDL page ${b.toFixed(0)} ms: ${(g / b).toFixed(2)} times (goal <= 1.5)`);
  console.log(`the menu takes touches ${median(touches).toFixed(0)} ms after the splash's first frame (goal <= 2600 ms: the splash's 2.5 s and 100 ms)`);

  const page = await browser.newPage({ viewport: { width: 1024, height: 600 } });
  await page.addInitScript(() => {
    window.__frames = 0;
    window.__drawnFrames = 0;
    let drew = false;
    for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype])
      for (const name of ["drawArrays", "drawElements", "clear"]) {
        const f = proto[name];
        proto[name] = function (...a) { drew = true; return f.apply(this, a); };
      }
    const count = () => {
      ++window.__frames;
      if (drew) ++window.__drawnFrames;
      drew = false;
      requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
  });
  const t0 = Date.now();
  await page.goto(`${url}?seed=3&nosw`);
  await page.waitForFunction(() => window.__drawnFrames > 0, null, { timeout: 20000 });
  const click = (x, y) => page.mouse.click(x, 600 - y);
  await page.waitForTimeout(3200);
  await click(175, 75);
  await page.waitForTimeout(1000);
  await page.keyboard.press("Escape");
  await page.waitForTimeout(1000);
  await click(635, 125);
  await page.waitForTimeout(2500);
  // While the dice roll: frames drawn beside the frames the browser offered (its own rate is
  // the ceiling; the frame callback costs none of it).
  await click(925, 100);
  const rollStart = await page.evaluate(() => [window.__frames, window.__drawnFrames]);
  await page.waitForTimeout(1000);
  const rollEnd = await page.evaluate(() => [window.__frames, window.__drawnFrames]);
  console.log(`while the dice roll, 1 s: ${rollEnd[1] - rollStart[1]} frames drawn of ${rollEnd[0] - rollStart[0]} animation frames offered (floor: all of them)`);
  await page.waitForTimeout(2500);
  const before = await page.evaluate(() => [window.__frames, window.__drawnFrames]);
  await page.waitForTimeout(5000);
  const after = await page.evaluate(() => [window.__frames, window.__drawnFrames]);
  console.log(`idle at the table waiting for a human, 5 s: ${after[1] - before[1]} frames drawn (goal 0) of ${after[0] - before[0]} animation frames offered`);
} finally {
  await browser.close();
  server.kill();
  bareServed.server.kill();
}
