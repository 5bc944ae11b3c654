// Serves the browser version's folder on this machine, with the headers the threaded build
// needs (cross-origin isolation: COOP and COEP) unless --no-isolation is given.
//
//   node tools/web/serve.mjs [--port N] [--no-isolation] [DIR]
//
// Prints "serving DIR at http://127.0.0.1:PORT/" once it listens (port 0: any free one).
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";

const args = process.argv.slice(2);
let port = 8080;
let isolate = true;
let dir = "build/web/site";
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--port") port = Number(args[++i]);
  else if (args[i] === "--no-isolation") isolate = false;
  else dir = args[i];
}
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error("serve: --port needs a number from 0 to 65535");
  process.exit(2);
}
const root = resolve(dir);
const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};

const server = createServer(async (req, res) => {
  const headers = { "Cache-Control": "no-cache", "X-Content-Type-Options": "nosniff" };
  if (isolate) {
    headers["Cross-Origin-Opener-Policy"] = "same-origin";
    headers["Cross-Origin-Embedder-Policy"] = "require-corp";
    headers["Cross-Origin-Resource-Policy"] = "same-origin";
  }
  if (req.method !== "GET" && req.method !== "HEAD") {
    res.writeHead(405, headers);
    return res.end();
  }
  let path;
  try {
    path = decodeURIComponent(new URL(req.url, "http://x").pathname);
  } catch {
    res.writeHead(400, headers);
    return res.end();
  }
  // Only files inside the folder: no "..", no absolute paths out of it.
  let file = normalize(join(root, path));
  if (file !== root && !file.startsWith(root + sep)) {
    res.writeHead(403, headers);
    return res.end();
  }
  try {
    if ((await stat(file)).isDirectory()) file = join(file, "index.html");
    const body = await readFile(file);
    headers["Content-Type"] = types[extname(file)] || "application/octet-stream";
    headers["Content-Length"] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === "HEAD" ? undefined : body);
  } catch {
    res.writeHead(404, headers);
    res.end("not found\n");
  }
});
server.listen(port, "127.0.0.1", () => {
  console.log(`serving ${root} at http://127.0.0.1:${server.address().port}/`);
});
