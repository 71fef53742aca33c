// What a phone's browser adds: sound starts with the first touch, vibration goes through
// navigator.vibrate and follows the game's vibration switch, the debug console and options
// exist only with ?debug, and a recording made there comes out as a download.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import * as web from "./support.mjs";

let server, browser;
before(async () => {
  server = await web.startServer();
  browser = await web.launch();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

// A page whose navigator.vibrate records the calls it gets.
async function recordingPage(context) {
  await context.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => {
      window.vibrations.push(pattern);
      return true;
    };
  });
  return context.newPage();
}

async function tap(page, uiPath) {
  const [rect] = await web.settledRects(page, uiPath);
  const at = web.center(rect);
  await page.touchscreen.tap(at.x, at.y);
}

test("sound starts with the first touch", async () => {
  const context = await web.phoneContext(browser);
  const page = await context.newPage();
  const problems = web.watch(page);
  await page.goto(server.url);
  await web.reached(page, "Menu");
  // A phone's browser holds the page's audio until a gesture; headless chromium counts its
  // own navigation as one, so the hold is put in place here as a phone would have it.
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), "suspended");
  await page.touchscreen.tap(200, 300);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === "running");
  assert.deepEqual(problems, []);
  await context.close();
});

test("START vibrates through navigator.vibrate, and not once vibration is switched off", async () => {
  const context = await web.phoneContext(browser);
  const page = await recordingPage(context);
  const problems = web.watch(page);
  await page.goto(server.url);
  await web.reached(page, "Menu");
  await tap(page, "MenuPanel/StartButton");
  await web.reached(page, "InGame");
  await page.waitForFunction(() => window.vibrations.length > 0);

  // Next visit: vibration off in the settings, then START again.
  await page.reload();
  await web.reached(page, "Menu");
  await tap(page, "SettingsPanel/SettingsButton");
  await tap(page, "SettingsPanel/SettingsPopup/Window/Vibration");
  await tap(page, "SettingsPanel/SettingsPopup/Window/CloseButton");
  await web.frames(page, 30);
  await page.evaluate(() => { window.vibrations = []; });
  await tap(page, "MenuPanel/StartButton");
  await web.reached(page, "InGame");
  await web.frames(page, 30);
  assert.deepEqual(await page.evaluate(() => window.vibrations), []);
  assert.deepEqual(problems, []);
  await context.close();
});

test("the debug console and options exist only with ?debug", async () => {
  const context = await web.phoneContext(browser);
  const page = await context.newPage();
  const problems = web.watch(page);
  await page.goto(server.url + "?autoplay&option=AddMoney_500K");
  await web.reached(page, "Menu");
  await page.keyboard.press("F1");
  await web.frames(page, 60);
  let s = await web.status(page);
  assert.equal(s.consoleOpen, false, "F1 opens nothing");
  assert.equal(s.state, "Menu", "the bot does not play without ?debug");
  assert.equal(s.money, 100, "no debug option ran");
  assert.equal(await page.evaluate(() => typeof window.sparkSquad.debug), "undefined");
  assert.equal(await page.isVisible("#console-button"), false);

  await page.goto(server.url + "?debug");
  await web.reached(page, "Menu");
  await page.click("#console-button");
  await page.waitForFunction(() => window.sparkSquad.consoleOpen);
  await page.keyboard.press("F1");
  await page.waitForFunction(() => !window.sparkSquad.consoleOpen);
  assert.deepEqual(problems, []);
  await context.close();
});

test("a recording made from the debug console is offered as a download", async () => {
  const context = await web.phoneContext(browser);
  const page = await context.newPage();
  const problems = web.watch(page);
  await page.goto(server.url + "?debug");
  await web.reached(page, "Menu");
  // Recording starts the game afresh from its save: the boot scene and the menu again.
  assert.equal(await page.evaluate(() => sparkSquad.consoleAction("Replay", "Start recording (restarts from the save)")), true);
  await page.waitForFunction(() => window.sparkSquad.state === "Loading");
  await page.waitForFunction(() => window.sparkSquad.state === "Menu", null, { timeout: web.LONG });
  await tap(page, "MenuPanel/StartButton");
  await page.waitForFunction(() => window.sparkSquad.state === "InGame", null, { timeout: web.LONG });
  await web.frames(page, 30);
  const [download] = await Promise.all([
    page.waitForEvent("download"),
    page.evaluate(() => sparkSquad.consoleAction("Replay", "Stop recording and save")),
  ]);
  assert.match(download.suggestedFilename(), /\.replay$/);
  const file = await download.path();
  assert.ok(fs.statSync(file).size > 100, "the recording has its frames");
  assert.deepEqual(problems, []);
  await context.close();
});
