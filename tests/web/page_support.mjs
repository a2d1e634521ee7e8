// What the browser tests share: finding and starting the system's Chromium, serving the build
// folder on a free loopback port, and the game's probe.
import { spawnSync } from "node:child_process";
import { createReadStream, existsSync, statSync } from "node:fs";
import http from "node:http";
import path from "node:path";

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    const found = spawnSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).stdout.trim();
    if (found) return found;
  }
  return null;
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
