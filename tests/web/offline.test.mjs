// Installable and offline: after the first visit the page reloads without a network, and a new
// build of the site is what the next visit gets (its own cache replacing the old one).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import * as web from "./support.mjs";

let browser;
before(async () => { browser = await web.launch(); });
after(async () => { await browser?.close(); });

test("after the first visit the page reloads offline", async () => {
  const server = await web.startServer();
  const context = await web.phoneContext(browser);
  const page = await context.newPage();
  await page.goto(server.url);
  await web.reached(page, "Menu");
  await page.waitForFunction(() => window.sparkSquad.offlineReady, null, { timeout: web.LONG });
  await context.setOffline(true);
  await server.stop();  // no network and no server
  const problems = web.watch(page);
  await page.reload();
  await web.reached(page, "Menu");
  assert.deepEqual(problems, []);
  await context.close();
});

test("a rebuild is served on the next visit", async () => {
  // A site of our own to rebuild: the same program, a new build name.
  const dir = web.tempDir("site");
  const out = path.join(dir, "site");
  const make = (stamp) => execFileSync("/usr/bin/python3", [path.join(web.repo, "scripts/webtools/site.py"),
    "--root", web.repo, "--bin", path.join(web.repo, "build-web/bin"), "--out", out, "--stamp", stamp],
    { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }).trim();
  try {
    const first = make("first visit");
    // The same files make the same build: a player's cached copy stays good until a change.
    assert.equal(make("first visit"), first);
    const server = await web.startServer(out);
    const context = await web.phoneContext(browser);
    const page = await context.newPage();
    await page.goto(server.url);
    await web.reached(page, "Menu");
    await page.waitForFunction(() => window.sparkSquad.offlineReady, null, { timeout: web.LONG });
    assert.equal((await web.status(page)).build, first);

    const second = make("second visit");
    assert.notEqual(second, first);
    const problems = web.watch(page);
    await page.goto(server.url);
    await web.reached(page, "Menu");
    assert.equal((await web.status(page)).build, second);
    // The new build's worker takes over and the old build's cache goes.
    await page.waitForFunction(() => window.sparkSquad.offlineReady, null, { timeout: web.LONG });
    await page.waitForFunction(async () => (await caches.keys()).length === 1, null, { timeout: web.LONG });
    assert.deepEqual(await page.evaluate(() => caches.keys()), ["sparksquad-" + second]);
    assert.deepEqual(problems, []);
    await context.close();
    await server.stop();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
