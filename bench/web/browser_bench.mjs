// The browser build against the desktop's, in one run on this machine:
//  - the cost of a game frame: the bot plays the same levels with the same seed in headless
//    Chromium (undrawn steps of the page's fast-forward) and in `tarvolo --headless --autoplay`;
//    the ratio of the mean step times (goal: at most 2);
//  - what a phone downloads: the page, script, WebAssembly and packed assets, gzip-compressed
//    as a web server sends them (goal: under 10 MB).
//
//   node bench/web/browser_bench.mjs BUILD_WEB_DIR DESKTOP_TARVOLO [FRAMES]
import { execFileSync, spawnSync } from "node:child_process";
import { createReadStream, existsSync, mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import zlib from "node:zlib";

const buildDir = path.resolve(process.argv[2] ?? "build/web");
const desktop = path.resolve(process.argv[3] ?? "build/release/tarvolo");
const frames = Number(process.argv[4] ?? 6000);
const kSeed = 7;
const require = createRequire(path.resolve("tests/web/package.json"));
const puppeteer = require("puppeteer-core");

function serve(folder) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
  const server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, "http://x").pathname) || "index.html";
    const file = path.join(folder, name);
    if (!existsSync(file) || !statSync(file).isFile()) return response.writeHead(404).end();
    response.writeHead(200, { "Content-Type": types[path.extname(file)] ?? "application/octet-stream" });
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

async function browserMillisecondsPerFrame() {
  const server = await serve(buildDir);
  const profile = mkdtempSync(path.join(os.tmpdir(), "tarvolo-bench-"));
  const chromium = spawnSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).stdout.trim();
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || chromium, headless: true, userDataDir: profile,
    args: ["--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 450, height: 800 });
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html?autoplay&seed=${kSeed}`);
    await page.waitForFunction(() => window.tarvoloReady === true, { timeout: 60000 });
    // As on the desktop, the frames after the first `frames` (the start-up's are left out).
    const probe = async () => JSON.parse(await page.evaluate(() => Module.ccall("tarvolo_probe", "string", ["string"], [""])));
    let first = null;
    for (;;) {
      const state = await probe();
      if (!first && state.undrawn_steps >= frames) first = state;
      if (first && state.undrawn_steps >= 2 * frames) {
        return (state.undrawn_milliseconds - first.undrawn_milliseconds) / (state.undrawn_steps - first.undrawn_steps);
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  } finally {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

function desktopWallSeconds(count) {
  const data = mkdtempSync(path.join(os.tmpdir(), "tarvolo-bench-data-"));
  try {
    const out = execFileSync(desktop, ["--headless", "--autoplay", "--seed", String(kSeed), "--frames", String(count),
                                       "--data-dir", data], { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
    return JSON.parse(out).wall_seconds;
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

/// The second half of a run of twice the frames, so that the start-up is not counted.
function desktopMillisecondsPerFrame() {
  return ((desktopWallSeconds(2 * frames) - desktopWallSeconds(frames)) * 1000) / frames;
}

const browserFrame = await browserMillisecondsPerFrame();
const desktopFrame = desktopMillisecondsPerFrame();
const download = ["index.html", "tarvolo.js", "tarvolo.wasm", "tarvolo.data"]
  .map((name) => zlib.gzipSync(readFileSync(path.join(buildDir, name)), { level: 9 }).length)
  .reduce((sum, bytes) => sum + bytes, 0);
console.log(`figure browser frame ${browserFrame.toFixed(3)} ms, desktop frame ${desktopFrame.toFixed(3)} ms (${frames} frames of the bot, seed ${kSeed})`);
console.log(`ratio browser/desktop frame = ${(browserFrame / desktopFrame).toFixed(2)} (goal <= 2)`);
console.log(`figure download ${(download / 1e6).toFixed(2)} MB gzip-compressed (goal < 10 MB)`);
