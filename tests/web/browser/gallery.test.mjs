// The gallery of a served folder, in a real browser: its pictures and
// records, the filter, the full-size view, and a phone's width.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test, before, after } from "node:test";
import { artefacts, browser, runLumis, stop, tempFolder, writeGreyPng } from "./support.mjs";

const records = {
  "04011000.png": { station: "Hamburg", chart: "Surface analysis", start_utc: "2027-01-04T10:00:00Z", quality: 91 },
  "04011200.png": { station: "Northwood", chart: "Sea state", start_utc: "2027-01-04T12:00:00Z", quality: 64 },
};
let folder, server;

before(async () => {
  folder = tempFolder("gallery");
  // Three pictures, oldest first; the last has no record.
  const names = ["04011000.png", "04011200.png", "04011400.png"];
  for (const [n, name] of names.entries()) {
    writeGreyPng(path.join(folder, name), 640, 300, (x, y) => ((x >> 5) + (y >> 5) + n) % 2 ? 255 : (x * 255) / 639);
    const when = new Date(Date.UTC(2027, 0, 4, 10 + 2 * n));
    fs.utimesSync(path.join(folder, name), when, when);
    if (records[name]) {
      const record = { file: name, ...records[name], lpm: 120, ioc: 576, rows: 300 };
      fs.writeFileSync(path.join(folder, name.replace(".png", ".json")), JSON.stringify(record));
    }
  }
  // A broadcast every hour, on the hour.
  const schedule = path.join(folder, "..", "gallery-schedule.txt");
  fs.writeFileSync(schedule, [...Array(24).keys()].map((h) =>
    `${String(h).padStart(2, "0")}00  8682.0  120/576  NMF  Chart ${h}`).join("\n") + "\n");
  server = await runLumis(["serve", folder, "--http", "127.0.0.1:0", "--schedule", schedule]);
});

after(async () => {
  if (server) assert.equal(await stop(server.child), 0);
});

test("the API lists the records as they are, with their addresses", async () => {
  const response = await fetch(server.url + "api/pictures");
  const list = await response.json();
  assert.deepEqual(list.map((e) => e.file), ["04011400.png", "04011200.png", "04011000.png"]);
  for (const entry of list) {
    assert.equal(entry.url, "/pictures/" + entry.file);
    assert.equal(entry.thumbnail_url, "/thumbnails/" + entry.file);
    const written = records[entry.file];
    if (written) for (const [k, v] of Object.entries(written)) assert.deepEqual(entry[k], v);
  }
  assert.equal(list[0].end_utc, "2027-01-04T14:00:00Z");
});

test("the gallery shows every picture, newest first, and filters them", async () => {
  const b = await browser(1024, 800);
  try {
    await b.page.goto(server.url);
    const items = b.page.locator("#gallery li.picture");
    assert.equal(await items.count(), 3);
    assert.match(await items.nth(1).innerText(), /Northwood\s+Sea state/);
    assert.match(await items.nth(1).innerText(), /2027-01-04 12:00 UTC/);
    assert.match(await items.nth(1).innerText(), /quality 64/);
    assert.match(await items.nth(2).innerText(), /Hamburg\s+Surface analysis/);
    assert.match(await items.nth(0).innerText(), /04011400\.png/);
    // The next broadcast first, counted down: the coming hour's, or the
    // one whose slot is still open.
    const shown = (await b.page.locator("#coming li").first().innerText()).match(
      /^(on the air|in \d+ s|in \d+ min|in 1 h 00 min) (\d\d):00 UTC NMF Chart (\d+)$/);
    assert.ok(shown, "the first broadcast is shown with its countdown");
    const hour = new Date().getUTCHours();
    assert.ok([hour, (hour + 1) % 24].includes(Number(shown[2])));
    assert.equal(Number(shown[3]), Number(shown[2]));
    assert.equal(shown[1] === "on the air", Number(shown[2]) === hour || new Date().getUTCMinutes() >= 58);
    // Every thumbnail loaded, 160 wide.
    await b.page.waitForFunction(() => [...document.querySelectorAll("#gallery img")].every((i) => i.complete && i.naturalWidth > 0));
    const widths = await b.page.$$eval("#gallery img", (imgs) => imgs.map((i) => i.naturalWidth));
    assert.deepEqual(widths, [160, 160, 160]);
    await b.page.screenshot({ path: path.join(artefacts, "gallery-desktop.png"), fullPage: true });

    await b.page.selectOption("select[name=station]", "Hamburg");
    assert.equal(await b.page.locator("#gallery li.picture:visible").count(), 1);
    await b.page.selectOption("select[name=station]", "");

    // The full-size view, and the picture itself.
    await items.nth(2).locator("a.open").click();
    const full = b.page.locator(".viewer img");
    await b.page.waitForFunction(() => document.querySelector(".viewer img").naturalWidth === 640);
    assert.equal(await b.page.locator(".viewer").isVisible(), true);
    await b.page.screenshot({ path: path.join(artefacts, "gallery-viewer.png") });
    await b.page.mouse.wheel(0, -300);
    assert.match(await full.getAttribute("style"), /scale\(/);
    await b.page.keyboard.press("Escape");
    assert.equal(await b.page.locator(".viewer").isVisible(), false);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});

test("a phone's 360 pixels need no sideways scrolling", async () => {
  const b = await browser(360, 740);
  try {
    await b.page.goto(server.url);
    await b.page.waitForFunction(() => [...document.querySelectorAll("#gallery img")].every((i) => i.complete));
    const [scroll, inner] = await b.page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
    assert.ok(scroll <= inner, `the page is ${scroll} pixels wide in ${inner}`);
    await b.page.screenshot({ path: path.join(artefacts, "gallery-phone.png"), fullPage: true });
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});

test("without JavaScript the page is a plain list of the pictures", async () => {
  const b = await browser(360, 740);
  try {
    await b.context.route("**/lumis.js", (route) => route.abort());
    await b.page.goto(server.url + "?station=Northwood");
    const items = b.page.locator("#gallery li.picture");
    assert.equal(await items.count(), 1);
    const href = await items.first().locator("a.open").getAttribute("href");
    assert.equal(href, "/pictures/04011200.png");
    await b.page.screenshot({ path: path.join(artefacts, "gallery-no-script.png"), fullPage: true });
  } finally {
    await b.close();
  }
});
