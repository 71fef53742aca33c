// Screenshots of the web build as a player meets it, in the phone context (390x844 at ratio 3):
// the menu, level 1 after a tap on START with a drag, the settings popup and its privacy notice,
// the success screen after level 1, level 12 with the bot, the menu in landscape, the privacy
// page. Not a test: for looking at what players see.
//
//   tests/web/run --shots DIR
import path from "node:path";
import * as web from "./support.mjs";

const out = process.argv[process.argv.indexOf("--out") + 1];
if (!out || out.startsWith("--")) throw new Error("shots.mjs: --out DIR");
const server = await web.startServer();
const browser = await web.launch();
const shot = (page, name) => page.screenshot({ path: path.join(out, name + ".png") });

async function phone(query = "", size = {}) {
  const context = await web.phoneContext(browser, size);
  const page = await context.newPage();
  await page.goto(server.url + query);
  return { context, page };
}

try {
  {
    const { context, page } = await phone();
    await web.reached(page, "Menu");
    await web.settledRects(page, "MenuPanel/StartButton");
    await shot(page, "01-menu");
    const touch = await web.Touch.on(page);
    const [start] = await web.settledRects(page, "MenuPanel/StartButton");
    const c = web.center(start);
    await touch.start([{ id: 1, ...c }]);
    await touch.end();
    await web.reached(page, "InGame");
    await web.frames(page, 90);
    await touch.start([{ id: 1, x: 195, y: 600 }]);
    for (let i = 1; i <= 10; ++i) await touch.move([{ id: 1, x: 195 + 8 * i, y: 600 }]);
    await web.frames(page, 30);
    await touch.end();
    await web.frames(page, 60);
    await shot(page, "02-level-1");
    const [gear] = await web.settledRects(page, "SettingsPanel/SettingsButton");
    await touch.start([{ id: 1, ...web.center(gear) }]);
    await touch.end();
    await web.frames(page, 40);
    await shot(page, "03-settings-popup");
    const [privacy] = await web.settledRects(page, "SettingsPanel/SettingsPopup/Window/PrivacyButton");
    await touch.start([{ id: 1, ...web.center(privacy) }]);
    await touch.end();
    await web.frames(page, 40);
    await shot(page, "04-privacy-notice");
    await context.close();
  }
  {
    // The bot plays level 1 and stops on the success screen; the count-up has run after 4 s.
    const { context, page } = await phone("?debug&autoplay&levels=1&seed=1");
    await web.reached(page, "FinishSuccess");
    await web.frames(page, 240);
    await shot(page, "05-level-won");
    await context.close();
  }
  {
    const { context, page } = await phone("?debug&autoplay&level=12&seed=1");
    await web.reached(page, "InGame");
    await web.frames(page, 600);
    await shot(page, "06-level-12-bot");
    await context.close();
  }
  {
    const { context, page } = await phone("", { width: 844, height: 390 });
    await web.reached(page, "Menu");
    await web.settledRects(page, "MenuPanel/StartButton");
    await shot(page, "07-menu-landscape");
    await page.goto(server.url + "privacy.html");
    await shot(page, "08-privacy-page");
    await context.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
