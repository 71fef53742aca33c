// What the browser tests share: the site's server, Debian's chromium through playwright-core,
// phone contexts, console and network watching, touches through the DevTools protocol, and
// waits on the game's own status object (window.sparkSquad, see apps/sparksquad/web/loader.js).
import { spawn, execFileSync } from "node:child_process";
import { once } from "node:events";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";

export const repo = process.env.SPARK_REPO || path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
export const site = process.env.SPARK_WEB_SITE || path.join(repo, "build-web/site");
// A software-rendered browser on a shared machine: the game's own start takes ~6 s of real time.
export const LONG = 120_000;

export const PHONE = { width: 390, height: 844, ratio: 3 };

export function chromiumPath() {
  if (process.env.SPARK_CHROMIUM) return process.env.SPARK_CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
}

// Flags for headless chromium on a machine without a GPU: WebGL 2 runs on SwiftShader.
export function chromiumArgs() {
  const args = ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--mute-audio"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return args;
}

// The site's server (scripts/webtools/serve.py) on a free port.
export async function startServer(dir = site) {
  const child = spawn("/usr/bin/python3", [path.join(repo, "scripts/webtools/serve.py"), "--dir", dir, "--port", "0"],
                      { stdio: ["ignore", "pipe", "inherit"] });
  let buffered = "";
  const url = await new Promise((resolve, reject) => {
    child.stdout.on("data", (chunk) => {
      buffered += chunk;
      const m = /Serving (http:\/\/\S+)/.exec(buffered);
      if (m) resolve(m[1]);
    });
    child.on("exit", (code) => reject(new Error("the server exited (" + code + ")")));
  });
  return { url, stop: async () => { child.kill("SIGTERM"); await once(child, "exit").catch(() => {}); } };
}

export async function launch() {
  return chromium.launch({ executablePath: chromiumPath(), args: chromiumArgs(), headless: true });
}

// A phone: 390 x 844 CSS pixels at ratio 3, mobile, touch (or other sizes and ratios).
export async function phoneContext(browser, { width = PHONE.width, height = PHONE.height, ratio = PHONE.ratio,
                                               serviceWorkers = "allow" } = {}) {
  return browser.newContext({ viewport: { width, height }, deviceScaleFactor: ratio, isMobile: true,
                              hasTouch: true, serviceWorkers });
}

// Console errors, uncaught exceptions and failed or refused requests of a page, as lines.
export function watch(page) {
  const problems = [];
  page.on("console", (m) => { if (m.type() === "error") problems.push("console error: " + m.text()); });
  page.on("pageerror", (e) => problems.push("page error: " + e.message));
  page.on("requestfailed", (r) => problems.push("request failed: " + r.url() + " " + (r.failure()?.errorText || "")));
  page.on("response", (r) => { if (r.status() >= 400) problems.push("HTTP " + r.status() + ": " + r.url()); });
  return problems;
}

// Waits until the game has reached a state (Loading, Menu, InGame...).
export async function reached(page, state, timeout = LONG) {
  await page.waitForFunction((s) => window.sparkSquad && s in window.sparkSquad.reached, state, { timeout });
}

export async function status(page) {
  return page.evaluate(() => {
    const { uiRects, debug, ...plain } = window.sparkSquad;
    return JSON.parse(JSON.stringify(plain));
  });
}

// Waits for `frames` more frames of the game.
export async function frames(page, count = 3) {
  const start = await page.evaluate(() => window.sparkSquad.frames);
  await page.waitForFunction((f) => window.sparkSquad.frames >= f, start + count, { timeout: LONG });
}

// UI nodes' rects in CSS pixels, once they have stopped moving (panels fade and cards settle):
// the same answer on two frames in a row.
export async function settledRects(page, uiPath) {
  let last = null;
  for (;;) {
    const rects = await page.evaluate((p) => window.sparkSquad.uiRects(p), uiPath);
    const text = JSON.stringify(rects);
    if (text === last && rects.length > 0) return rects;
    last = text;
    await frames(page, 2);
  }
}

export function center(rect) {
  return { x: rect.x + rect.width / 2, y: rect.y + rect.height / 2 };
}

// Touches through the DevTools protocol, which reach the page as real touch events; points are
// [{id, x, y}] in CSS pixels. start() and move() take every finger on the screen; lift() takes
// the fingers that leave it (the others stay down), end() and cancel() end every finger.
export class Touch {
  static async on(page) {
    const t = new Touch();
    t.cdp = await page.context().newCDPSession(page);
    return t;
  }
  async send(type, points) {
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points.map((p) => ({ id: p.id, x: p.x, y: p.y })) });
  }
  start(points) { return this.send("touchStart", points); }
  move(points) { return this.send("touchMove", points); }
  lift(points) { return this.send("touchEnd", points); }
  end() { return this.send("touchEnd", []); }
  cancel() { return this.send("touchCancel", []); }
}

export function tempDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), "sparksquad-" + name + "-"));
}
