// A duel between the browser build and a desktop game through a real tarvolo-server on free
// loopback ports: the server listens on UDP for the desktop and on WebSocket for the page;
// the page's duel bot (?autoplay&duel&room=...) makes a room, the desktop's headless duel bot
// joins it, and each side must reach a result, at least one of them a win.
//
//   node tests/web/duel_test.mjs BUILD_WEB_DIR TARVOLO TARVOLO_SERVER
// Exits 0 when every check holds, 1 with the failed check on stderr, 77 when there is no
// browser build, no puppeteer-core (npm install in tests/web) or no Chromium to test with.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";

import { browserOrSkipReason, launchChromium, probe, serve, until } from "./page_support.mjs";

const [buildDirArgument, gameBinary, serverBinary] = process.argv.slice(2);
const buildDir = path.resolve(buildDirArgument ?? "build/web");
const kSkip = 77;
// Two minutes of game time for the desktop, as in the desktop's own duel test; the page gets
// as long in real time, with room for a slow software-drawn browser.
const kDuelFrames = 60 * 120;
const kPageSeconds = 240;

function fail(message) {
  console.error(`duel test: ${message}`);
  process.exitCode = 1;
  throw new Error(message);
}

/// Starts the server on free ports; resolves with its ports once its log names both.
function startServer() {
  const server = spawn(serverBinary, ["--host", "127.0.0.1", "--port", "0", "--ws-port", "0", "--boards", ":memory:"], {
    stdio: ["ignore", "pipe", "pipe"],
  });
  server.log = "";
  const heard = (chunk) => { server.log += chunk; };
  server.stdout.on("data", heard);
  server.stderr.on("data", heard);
  return server;
}

/// Starts the desktop's headless duel: its process, and its JSON summary once it ends (null when
/// it printed none).
function runDesktopDuel(port, dataDir) {
  let game;
  const summary = new Promise((resolve) => {
    game = spawn(gameBinary, ["--headless", "--autoplay", "--duel", "--room-server", `127.0.0.1:${port}`,
                                    "--frames", String(kDuelFrames), "--data-dir", dataDir],
                       { stdio: ["ignore", "pipe", "ignore"] });
    let out = "";
    game.stdout.on("data", (chunk) => { out += chunk; });
    game.on("close", () => {
      try { resolve(JSON.parse(out)); } catch { resolve(null); }
    });
  });
  return { game, summary };
}

async function main() {
  const { puppeteer, chromium, skip } = await browserOrSkipReason(buildDir);
  if (skip) {
    console.error(`duel test: ${skip}; skipped`);
    return kSkip;
  }
  const roomServer = startServer();
  const pageServer = await serve(buildDir);
  const scratch = mkdtempSync(path.join(os.tmpdir(), "tarvolo-web-duel-"));
  const browser = await launchChromium(puppeteer, chromium, path.join(scratch, "chromium"));
  let desktopRun = null;
  try {
    const udpPort = await until("the server's UDP port", () => roomServer.log.match(/listening on 127\.0\.0\.1:(\d+)/)?.[1], 20);
    const wsPort = await until("the server's WebSocket port",
                                 () => roomServer.log.match(/WebSocket connections on 127\.0\.0\.1:(\d+)/)?.[1], 20);
    const page = await browser.newPage();
    await page.setViewport({ width: 450, height: 800 });
    page.on("console", (message) => {
      if (/\[(error|critical)\]/.test(message.text())) console.error(`page: ${message.text()}`);
    });
    page.on("pageerror", (error) => fail(`the page threw: ${error.message}`));
    await page.goto(`http://127.0.0.1:${pageServer.address().port}/index.html?autoplay&duel&room=127.0.0.1:${wsPort}`);
    await until("the game to start", () => page.evaluate(() => window.tarvoloReady === true), 60);
    // Two players who look at the same moment each make a room of their own and wait apart,
    // so the desktop comes once the page has made its room.
    await until("the page to make a room", () => /created room/.test(roomServer.log), 120);
    desktopRun = runDesktopDuel(udpPort, path.join(scratch, "desktop"));
    const duelStart = { real: Date.now(), game: (await probe(page)).game_seconds };

    const pageState = await until("the page's duel result", async () => {
      const state = await probe(page);
      return state.duel_result === "win" || state.duel_result === "lose" ? state : null;
    }, kPageSeconds);
    const speed = (pageState.game_seconds - duelStart.game) / ((Date.now() - duelStart.real) / 1000);
    if (pageState.duel_stop !== "the duel has ended") fail(`the page's duel bot stopped: ${pageState.duel_stop}`);
    const desktop = await desktopRun.summary;
    if (!desktop) fail("the desktop game printed no summary");
    if (desktop.stopped !== "the duel has ended" || (desktop.duel_result !== "win" && desktop.duel_result !== "lose")) {
      fail(`the desktop game reached no result: ${JSON.stringify(desktop)}`);
    }
    // The first at the gate wins; both win only when they reach it within the message delay.
    if (pageState.duel_result === "lose" && desktop.duel_result === "lose") fail("both sides lost");
    console.log(`the page: ${pageState.duel_result}, the desktop: ${desktop.duel_result} (${desktop.stopped}); ` +
                `the page played at ${speed.toFixed(1)} times real time`);
    return 0;
  } finally {
    desktopRun?.game.kill("SIGTERM");
    await browser.close();
    pageServer.close();
    roomServer.kill("SIGTERM");
    rmSync(scratch, { recursive: true, force: true });
  }
}

main().then((status) => { process.exitCode = status; }, (error) => {
  if (!process.exitCode) console.error(`duel test: ${error.stack ?? error}`);
  process.exitCode = 1;
});
