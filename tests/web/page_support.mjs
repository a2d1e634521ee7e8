// What the browser tests share: finding and starting the system's Chromium, serving the build
// folder on a free loopback port, waiting for a condition, and the game's probe.
import { spawnSync } from "node:child_process";
import { createReadStream, existsSync, statSync } from "node:fs";
import http from "node:http";
import path from "node:path";

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    const found = spawnSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).stdout.trim();
    if (found) return found;
  }
  return null;
}

/// puppeteer-core and the Chromium it drives, or why the test cannot run here (it is then
/// skipped): no browser build in `buildDir`, no puppeteer-core (npm install in tests/web), or
/// no Chromium.
export async function browserOrSkipReason(buildDir) {
  if (!existsSync(path.join(buildDir, "tarvolo.wasm"))) return { skip: `no browser build in ${buildDir} (tools/web.sh makes it)` };
  const puppeteer = (await import("puppeteer-core").catch(() => null))?.default;
  if (!puppeteer) return { skip: "puppeteer-core is not installed (npm install in tests/web)" };
  const chromium = findChromium();
  if (!chromium) return { skip: "no Chromium on PATH (or in $CHROMIUM)" };
  return { puppeteer, chromium };
}

/// Resolves with the first true answer of `check`, polled every 0.1 s; throws after `seconds`.
export async function until(what, check, seconds) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const answer = await check();
    if (answer) return answer;
    if (Date.now() > deadline) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

/// Headless, WebGL 2 on SwiftShader, in a profile folder of the caller's.
export function launchChromium(puppeteer, chromium, profileDir) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profileDir,
    args: ["--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic",
           "--autoplay-policy=no-user-gesture-required",
           // A page that is not looked at would otherwise get its frames slowed down.
           "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
           // Chromium refuses to start as root with its sandbox; users' runs keep it.
           ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])],
  });
}

const kTypes = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };

/// Serves the build folder on a free loopback port.
export function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = path.normalize(decodeURIComponent(new URL(request.url, "http://x").pathname)).replace(/^\/+/, "");
    const file = path.join(folder, name || "index.html");
    if (!file.startsWith(folder) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": kTypes[path.extname(file)] ?? "application/octet-stream" });
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

export async function probe(page, objectPath = "") {
  return JSON.parse(await page.evaluate((at) => Module.ccall("tarvolo_probe", "string", ["string"], [at]), objectPath));
}
