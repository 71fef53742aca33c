// Saves in the browser: a value committed right before a reload is there after it, and a value
// whose copy to IndexedDB has completed survives the browser being killed.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { once } from "node:events";
import fs from "node:fs";
import { chromium } from "playwright-core";
import * as web from "./support.mjs";

let server;
before(async () => { server = await web.startServer(); });
after(async () => { await server?.stop(); });

test("money added with a debug option survives a reload right after it", async () => {
  const browser = await web.launch();
  const context = await web.phoneContext(browser);
  const page = await context.newPage();
  const problems = web.watch(page);
  await page.goto(server.url + "?debug");
  await web.reached(page, "Menu");
  const before = (await web.status(page)).money;
  // The commit and the reload in one go: nothing waits for the copy to IndexedDB.
  // The old page is marked, so the wait below can only end on the reloaded one.
  const ran = await page.evaluate(() => {
    window.beforeReload = true;
    const ok = window.sparkSquad.debug("AddMoney_5K");
    location.reload();
    return ok;
  });
  assert.equal(ran, true);
  await page.waitForFunction(() => !window.beforeReload && window.sparkSquad && window.sparkSquad.state === "Menu",
                             null, { timeout: web.LONG });
  assert.equal((await web.status(page)).money, before + 5000);
  assert.deepEqual(problems, []);
  await browser.close();
});

// Chromium started by hand on a profile folder, so it can be killed like a crashed browser.
async function startChromium(profile) {
  const child = spawn(web.chromiumPath(), [...web.chromiumArgs(), "--headless=new", "--user-data-dir=" + profile,
                                           "--remote-debugging-port=0", "about:blank"],
                      { stdio: ["ignore", "ignore", "pipe"] });
  let text = "";
  const endpoint = await new Promise((resolve, reject) => {
    child.stderr.on("data", (chunk) => {
      text += chunk;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (m) resolve(m[1]);
    });
    child.on("exit", (code) => reject(new Error("chromium exited (" + code + "): " + text)));
  });
  const browser = await chromium.connectOverCDP(endpoint);
  return { child, browser };
}

test("a value copied to IndexedDB survives the browser being killed", async () => {
  const profile = web.tempDir("profile");
  try {
    let { child, browser } = await startChromium(profile);
    let page = await browser.contexts()[0].newPage();
    await page.goto(server.url + "?debug");
    await web.reached(page, "Menu");
    const before = (await web.status(page)).money;
    const copies = (await web.status(page)).storage.copies;
    assert.equal(await page.evaluate(() => window.sparkSquad.debug("AddMoney_500K")), true);
    // The game's own signal that the copy after the commit has landed (it takes milliseconds).
    await page.waitForFunction((c) => {
      const st = window.sparkSquad.storage;
      return st.copies > c && st.copies === st.issued;
    }, copies);
    child.kill("SIGKILL");
    await once(child, "exit");

    ({ child, browser } = await startChromium(profile));
    page = await browser.contexts()[0].newPage();
    await page.goto(server.url);
    await web.reached(page, "Menu");
    assert.equal((await web.status(page)).money, before + 500000);
    await browser.close();
    child.kill("SIGTERM");
    await once(child, "exit");
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
