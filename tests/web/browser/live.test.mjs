// lumis receive --http on a recording paced in real time: the picture in
// progress grows in the browser row by row, then joins the gallery
// without the page being reloaded.
import assert from "node:assert/strict";
import path from "node:path";
import { test } from "node:test";
import { artefacts, browser, runLumis, runToEnd, stop, tempFolder, writePgm } from "./support.mjs";

test("the live picture grows, then joins the gallery", async () => {
  const folder = tempFolder("live");
  const pgm = path.join(folder, "..", "live-source.pgm");
  const wav = path.join(folder, "..", "live.wav");
  // 80 lines at 240 a minute: 20 seconds of picture, bars across a wedge.
  writePgm(pgm, 640, 80, (x, y) => (y % 20 < 4 ? 0 : (x * 255) / 639));
  await runToEnd(["generate", "--lpm", "240", "--start", "3", "--stop", "3", "--tail", "12", pgm, wav]);
  const receiver = await runLumis(["receive", "--input", `wav:${wav},realtime`, "--lpm", "240", "--compression", "1:1",
                                   "--out", folder, "--http", "127.0.0.1:0"]);
  const b = await browser(360, 740);
  try {
    await b.page.goto(receiver.url);
    const rows = b.page.locator("#rows");
    const stage = b.page.locator("#stage");
    // It waits, then receives: the rows counted up one look after another.
    await b.page.waitForFunction(() => Number(document.getElementById("rows").textContent) >= 10, null,
                                 { timeout: 60000 });
    const first = Number(await rows.textContent());
    assert.equal(await stage.textContent(), "receiving");
    await b.page.screenshot({ path: path.join(artefacts, "live-receiving.png"), fullPage: true });
    await b.page.waitForFunction((n) => Number(document.getElementById("rows").textContent) >= n + 20, first,
                                 { timeout: 60000 });
    // The canvas holds the rows drawn: its top row shows the black bar,
    // a row further down the wedge from dark to light.
    const drawn = await b.page.evaluate(() => {
      const c = document.getElementById("picture").getContext("2d");
      const dark = c.getImageData(320, 1, 1, 1).data[0];
      const left = c.getImageData(40, 10, 1, 1).data[0], right = c.getImageData(600, 10, 1, 1).data[0];
      return { dark, left, right };
    });
    assert.ok(drawn.dark < 60, `row 1 is black: ${drawn.dark}`);
    assert.ok(drawn.right > drawn.left + 100, `the wedge goes from dark to light: ${drawn.left} to ${drawn.right}`);
    await b.page.screenshot({ path: path.join(artefacts, "live-growing.png"), fullPage: true });

    // Saved: the picture appears in the gallery, the page never reloaded.
    await b.page.evaluate(() => { window.sameDocument = true; });
    await b.page.locator("#gallery li.picture").first().waitFor({ timeout: 60000 });
    assert.equal(await b.page.evaluate(() => window.sameDocument), true);
    await b.page.waitForFunction(() => document.querySelector("#gallery img").naturalWidth === 160);
    assert.match(await b.page.locator("#gallery li.picture").first().innerText(), /\.PNG/);
    const [scroll, inner] = await b.page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
    assert.ok(scroll <= inner, `the page is ${scroll} pixels wide in ${inner}`);
    await b.page.screenshot({ path: path.join(artefacts, "live-saved.png"), fullPage: true });
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
    await stop(receiver.child);
  }
});
