// The menu's START button and upgrade cards lie inside the page at pixel ratios 1 and 3 and in
// a landscape page.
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

const pages = [
  { name: "portrait phone at ratio 1", width: 390, height: 844, ratio: 1 },
  { name: "portrait phone at ratio 3", width: 390, height: 844, ratio: 3 },
  { name: "landscape phone at ratio 3", width: 844, height: 390, ratio: 3 },
];

for (const p of pages) {
  test("START and the cards lie inside a " + p.name, async () => {
    const context = await web.phoneContext(browser, p);
    const page = await context.newPage();
    const problems = web.watch(page);
    await page.goto(server.url);
    await web.reached(page, "Menu");
    const start = await web.settledRects(page, "MenuPanel/StartButton");
    const cards = await web.settledRects(page, "MenuPanel/Upgrades/Items/*");
    assert.equal(start.length, 1);
    assert.ok(cards.length >= 2, "the menu shows its upgrade cards: " + JSON.stringify(cards));
    for (const r of [...start, ...cards]) {
      const where = r.name + " " + JSON.stringify(r) + " in " + p.width + "x" + p.height;
      assert.ok(r.width > 0 && r.height > 0, where);
      assert.ok(r.x >= 0 && r.y >= 0, where);
      assert.ok(r.x + r.width <= p.width + 0.5 && r.y + r.height <= p.height + 0.5, where);
    }
    assert.deepEqual(problems, []);
    await context.close();
  });
}
