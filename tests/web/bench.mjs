// The web build's figures, for scripts/bench's table (not a test: nothing here passes or
// fails). In headless chromium (SwiftShader) in the phone context, each from a fresh context
// (nothing cached, no service worker):
//   - the time from the page's start to its first frame (the boot logo) and to the menu;
//   - everything the page fetches until the menu, in bytes on the wire (gzip'd by the server);
//   - frames per second and CPU milliseconds per frame (the game's own work per frame, from
//     window.sparkSquad) on the menu, and on level 12 with the bot playing, with the machine's
//     load average beside them (a software renderer on a shared machine).
//
//   node tests/web/bench.mjs --out FILE.json [--seconds S]
import fs from "node:fs";
import os from "node:os";
import * as web from "./support.mjs";

const args = process.argv.slice(2);
const arg = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const out = arg("--out");
const seconds = Number(arg("--seconds", "8"));
if (!out) {
  console.error("bench.mjs: --out FILE.json is needed");
  process.exit(2);
}

// Frames and work over `seconds` of the page's own clock.
async function rate(page, label) {
  const a = await page.evaluate(() => ({ t: performance.now(), f: sparkSquad.frames, w: sparkSquad.workMs }));
  const load = os.loadavg()[0];
  await page.waitForFunction((end) => performance.now() >= end, a.t + seconds * 1000,
                             { timeout: web.LONG, polling: 250 });
  const b = await page.evaluate(() => ({ t: performance.now(), f: sparkSquad.frames, w: sparkSquad.workMs }));
  const frames = b.f - a.f;
  const figures = { fps: frames / ((b.t - a.t) / 1000), cpuMsPerFrame: frames > 0 ? (b.w - a.w) / frames : null,
                    loadAverage: (load + os.loadavg()[0]) / 2 };
  console.error("bench.mjs: " + label + ": " + figures.fps.toFixed(1) + " fps, " +
                (figures.cpuMsPerFrame ?? 0).toFixed(2) + " CPU ms a frame, load " + figures.loadAverage.toFixed(1));
  return figures;
}

const server = await web.startServer();
const browser = await web.launch();
const result = { cores: os.cpus().length, ratio: web.PHONE.ratio, viewport: [web.PHONE.width, web.PHONE.height] };
try {
  // The menu, from a cold start: the download and the start-up times on the way.
  {
    const context = await web.phoneContext(browser, { serviceWorkers: "block" });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    let bytes = 0, requests = 0;
    cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; requests++; });
    await page.goto(server.url);
    await web.reached(page, "Menu");
    await web.settledRects(page, "MenuPanel/StartButton");
    const s = await web.status(page);
    result.firstFrameMs = s.firstFrameMs;
    result.menuMs = s.reached.Menu;
    result.downloadBytes = bytes;
    result.requests = requests;
    result.menu = await rate(page, "menu");
    await context.close();
  }
  // Level 12 with the bot playing it.
  {
    const context = await web.phoneContext(browser, { serviceWorkers: "block" });
    const page = await context.newPage();
    await page.goto(server.url + "?debug&autoplay&level=12");
    await web.reached(page, "InGame");
    await page.waitForFunction(() => sparkSquad.level === 12, null, { timeout: web.LONG });
    result.level12 = await rate(page, "level 12 with the bot");
    result.level12.stillInGame = (await web.status(page)).state === "InGame";
    await context.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
fs.writeFileSync(out, JSON.stringify(result, null, 1));
