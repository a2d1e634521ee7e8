// Plays the browser build in the system's Chromium (headless, WebGL 2 on SwiftShader):
// the page reaches the home screen, a real tap on PLAY starts the first level, a tap skips the
// preview of the next bosses and one more fires; the screenshot must show the level's colours.
// Then the bot plays in the same browser profile until it has cleared a level, and a reload
// must find the profile as the bot left it (coins and level kept in the page's storage).
//
//   node tests/web/browser_test.mjs BUILD_WEB_DIR [SCREENSHOT.png]
// Exits 0 when every check holds, 1 with the failed check on stderr, 77 when there is no
// browser build, no puppeteer-core (npm install in tests/web) or no Chromium to test with.
import { mkdtempSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";

import { browserOrSkipReason, launchChromium, probe, serve, until } from "./page_support.mjs";

const buildDir = path.resolve(process.argv[2] ?? "build/web");
const screenshotFile = process.argv[3] ?? path.join(os.tmpdir(), "tarvolo-browser-level.png");
const kSkip = 77;

function fail(message) {
  console.error(`browser test: ${message}`);
  process.exitCode = 1;
  throw new Error(message);
}

/// A real tap where the game shows the object: from the drawing buffer's pixels (origin at the
/// bottom left) to the page's CSS pixels.
async function tapObject(page, objectPath, what) {
  const state = await until(what, async () => {
    const answer = await probe(page, objectPath);
    return answer.x !== undefined ? answer : null;
  }, 30);
  const box = await (await page.$("#canvas")).boundingBox();
  const x = box.x + (state.x / state.width) * box.width;
  const y = box.y + (1 - state.y / state.height) * box.height;
  await page.mouse.click(x, y);
}

async function openGame(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 450, height: 800 });
  page.on("console", (message) => {
    if (/\[(error|critical)\]/.test(message.text())) console.error(`page: ${message.text()}`);
  });
  page.on("pageerror", (error) => fail(`the page threw: ${error.message}`));
  await page.goto(url);
  await until("the game to start", () => page.evaluate(() => window.tarvoloReady === true), 60);
  await until("the home screen", async () => {
    const state = await probe(page);
    return state.scene === 1 && state.level !== undefined;
  }, 60);
  return page;
}

/// Counts the screenshot's pixels near an RGB colour.
async function pixelsNear(page, file, [red, green, blue], tolerance) {
  return page.evaluate(async (bytes, colour, slack) => {
    const image = new Image();
    image.src = "data:image/png;base64," + bytes;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    let count = 0;
    for (let at = 0; at < pixels.length; at += 4) {
      if (Math.abs(pixels[at] - colour[0]) <= slack && Math.abs(pixels[at + 1] - colour[1]) <= slack &&
          Math.abs(pixels[at + 2] - colour[2]) <= slack) ++count;
    }
    return count;
  }, (await import("node:fs")).readFileSync(file).toString("base64"), [red, green, blue], tolerance);
}

async function main() {
  const { puppeteer, chromium, skip } = await browserOrSkipReason(buildDir);
  if (skip) {
    console.error(`browser test: ${skip}; skipped`);
    return kSkip;
  }
  const server = await serve(buildDir);
  const address = `http://127.0.0.1:${server.address().port}/index.html`;
  const profileDir = mkdtempSync(path.join(os.tmpdir(), "tarvolo-chromium-"));
  const browser = await launchChromium(puppeteer, chromium, profileDir);
  try {
    // A new profile: PLAY, skip the preview, one shot.
    let page = await openGame(browser, address);
    const fresh = await probe(page);
    await tapObject(page, "MainCanvas/PanelMain/BtnStart", "the PLAY button");
    await tapObject(page, "MainCanvas/PanelNextWanted/NextWanted/btnSkip", "the preview's skip button");
    await until("the level to wait for a tap", async () => (await probe(page)).game_state !== undefined, 10);
    await new Promise((resolve) => setTimeout(resolve, 2500));  // the character walks to its first stop
    const box = await (await page.$("#canvas")).boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height * 0.6);
    await new Promise((resolve) => setTimeout(resolve, 300));
    await page.screenshot({ path: screenshotFile });
    const levelOneBackground = [104, 63, 50];
    const background = await pixelsNear(page, screenshotFile, levelOneBackground, 6);
    if (background < (450 * 800) / 50) fail(`the level's background colour covers only ${background} pixels`);
    console.log(`level in play: ${background} pixels of the map's background; screenshot ${screenshotFile}`);
    await page.close();

    // The bot clears a level; a reload keeps what it won.
    page = await openGame(browser, address + "?autoplay");
    const won = await until("the bot to clear a level", async () => {
      const state = await probe(page);
      return state.level > fresh.level ? state : null;
    }, 240);
    await page.close();
    page = await openGame(browser, address);
    const reloaded = await probe(page);

    if (reloaded.level !== won.level || reloaded.coins !== won.coins) {
      fail(`after a reload the profile reads level ${reloaded.level} and ${reloaded.coins} coins, ` +
           `not level ${won.level} and ${won.coins} coins`);
    }
    console.log(`reload kept level ${reloaded.level} and ${reloaded.coins} coins (a new profile: level ${fresh.level}, ${fresh.coins} coins)`);
    return 0;
  } finally {
    await browser.close();
    server.close();
    rmSync(profileDir, { recursive: true, force: true });
  }
}

main().then((status) => { process.exitCode = status; }, (error) => {
  if (!process.exitCode) console.error(`browser test: ${error.stack ?? error}`);
  process.exitCode = 1;
});
