// The page in a phone context: it reaches the menu cleanly, START starts level 1 by touch, a
// drag steers the squad, and extra fingers or a cancelled touch never leave a press held.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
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

async function menuPage() {
  const context = await web.phoneContext(browser);
  const page = await context.newPage();
  const problems = web.watch(page);
  await page.goto(server.url);
  await web.reached(page, "Menu");
  return { context, page, problems };
}

async function startLevel(page) {
  const [start] = await web.settledRects(page, "MenuPanel/StartButton");
  const at = web.center(start);
  await page.touchscreen.tap(at.x, at.y);
  await web.reached(page, "InGame");
}

test("the page reaches the menu with no console error and no failed request", async () => {
  const { context, page, problems } = await menuPage();
  await web.frames(page, 30);
  const s = await web.status(page);
  assert.equal(s.state, "Menu");
  assert.ok(s.firstFrameMs > 0 && s.firstFrameMs < s.reached.Menu, "the boot scene drew before the menu");
  assert.equal(s.storage.loaded, true, "the saves' folder came from IndexedDB");
  assert.equal(s.loaded, 1, "the loading bar counted the code and the data to their ends");
  assert.deepEqual(problems, []);
  await context.close();
});

test("a tap on START starts level 1, and the analytics notice says so", async () => {
  const { context, page, problems } = await menuPage();
  await startLevel(page);
  await page.waitForFunction(() => window.sparkSquad.notices.some((n) => n.event === "level_started"));
  const s = await web.status(page);
  assert.deepEqual(s.notices.filter((n) => n.event === "level_started"), [{ event: "level_started", level: 1 }]);
  assert.equal(s.level, 1);
  assert.deepEqual(problems, []);
  await context.close();
});

test("a touch drag moves the squad sideways, and lifting the finger lets go", async () => {
  const { context, page, problems } = await menuPage();
  await startLevel(page);
  const x0 = (await web.status(page)).squadX;
  assert.equal(typeof x0, "number");
  const touch = await web.Touch.on(page);
  const y = web.PHONE.height * 0.7;
  let x = web.PHONE.width / 2;
  await touch.start([{ id: 1, x, y }]);
  await page.waitForFunction(() => window.sparkSquad.pointerHeld);
  // To the right in small steps, a frame apart, as a finger moves.
  for (let i = 0; i < 12; i++) {
    x += 10;
    await touch.move([{ id: 1, x, y }]);
    await web.frames(page, 1);
  }
  await page.waitForFunction((start) => window.sparkSquad.squadX > start + 0.5, x0);
  await touch.end();
  await page.waitForFunction(() => !window.sparkSquad.pointerHeld);
  assert.deepEqual(problems, []);
  await context.close();
});

test("a second finger or a cancelled touch leaves no press held", async () => {
  const { context, page, problems } = await menuPage();
  await startLevel(page);
  const touch = await web.Touch.on(page);
  const first = { id: 1, x: 150, y: 600 };
  const second = { id: 2, x: 260, y: 500 };

  // Two fingers down, the first lifts: the press ends with it; the second finger moving on
  // starts nothing.
  await touch.start([first]);
  await page.waitForFunction(() => window.sparkSquad.pointerHeld);
  await touch.start([first, second]);
  await web.frames(page, 2);
  assert.equal((await web.status(page)).pointerHeld, true, "the first finger still steers");
  await touch.lift([first]);
  await page.waitForFunction(() => !window.sparkSquad.pointerHeld);
  await touch.move([{ ...second, x: 300 }]);
  await web.frames(page, 3);
  assert.equal((await web.status(page)).pointerHeld, false, "the second finger is ignored");
  await touch.end();

  // A touch the browser cancels (a system gesture, a call) ends the press too.
  await touch.start([first]);
  await page.waitForFunction(() => window.sparkSquad.pointerHeld);
  await touch.cancel();
  await page.waitForFunction(() => !window.sparkSquad.pointerHeld);
  assert.deepEqual(problems, []);
  await context.close();
});
