// A first visit plays before the background package (streamed.js / streamed.data: the other
// bands, the bosses, the other knives, the music) has arrived; a stage that needs its pictures
// waits under the curtain with a turning knife and starts once they are in. Held back at the
// server: the page's throttling never reaches the service worker's own fetches.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  describeUi, findButton, holdBack, launchBrowser, limit, openPage, phone, playing, startServer, waitForGame,
} from "./harness.js";

const spinnerPath = /Arrival wait\/Spinner$/;
const streamedIn = () => window.Module && Module.knifeStreamed === true;

async function phonePage(t, url) {
  const server = await startServer();
  const front = await holdBack(server, ["/streamed.data"]);
  const browser = await launchBrowser();
  t.after(async () => {
    await browser.close();
    await front.close();
    await server.close();
  });
  const context = await browser.newContext(phone);
  return { front, page: await openPage(context, front.url + url) };
}

// Images shown with no picture would draw as plain boxes: what a missing picture looks like.
function blankImages(ui) {
  return ui.images.filter((image) => image.picture === "").map((image) => image.path);
}

describe("streaming", () => {
  test("the home screen plays before the rest arrives; a stage without its pictures waits under the spinner",
    limit, async (t) => {
      const { front, page } = await phonePage(t, "");
      await waitForGame(page, playing);
      findButton(await describeUi(page), "Play");
      assert.equal(await page.evaluate(streamedIn), false, "the home screen came before the rest");
      await page.goto(front.url + "?autoplay&stages=7&mute");
      await waitForGame(page, playing);

      // The built-in player clears the first band's five stages; the boss after them is streamed.
      const blanks = new Set();
      let spun = null;
      while (!spun) {
        const ui = await describeUi(page);
        for (const path of blankImages(ui)) blanks.add(path);
        spun = ui.images.find((image) => spinnerPath.test(image.path));
        if (!spun) await page.waitForTimeout(200);
        assert.ok((await page.evaluate(() => window.knifeGame.stages)) <= 5, "no stage past the first band began");
      }
      const waiting = await page.evaluate(() => window.knifeGame.stages);
      assert.equal(waiting, 5, "it waits after the first band");
      await page.waitForTimeout(2000);
      const stillWaiting = await describeUi(page);
      assert.ok(stillWaiting.images.some((image) => spinnerPath.test(image.path)), "the spinner stays while held back");
      assert.equal(await page.evaluate(() => window.knifeGame.stages), 5);

      front.release();
      await page.waitForFunction(streamedIn, null, { timeout: 60000 });
      await waitForGame(page, () => window.knifeGame.stages >= 6, 120000);
      for (const path of blankImages(await describeUi(page))) blanks.add(path);
      assert.deepEqual([...blanks], [], "no image was shown without its picture");
      // Chromium blocks the built-in player's vibrations: no one tapped.
      assert.deepEqual(page.errors.filter((error) => !/navigator\.vibrate/.test(error)), []);
    });

  test("the rest is fetched again when the line drops on its way", limit, async (t) => {
    const { front, page } = await phonePage(t, "");
    await waitForGame(page, playing);
    await front.heldAskedFor;
    front.drop();
    await page.waitForFunction(streamedIn, null, { timeout: 30000 });
    assert.ok(page.lines.some((line) => /did not arrive .*trying again/.test(line)), "the first try failed");
    assert.equal(await page.evaluate(() => Module.FS.analyzePath("/knifegame/art/boss_00.png").exists), true);
  });

  test("after the first visit, a visit offline has everything and a seeded run replays the native line",
    limit, async (t) => {
      // Through the first boss, whose picture is streamed: long enough to need both packages, short
      // enough for a slow machine, where the page plays at a third of real time.
      const { front, page } = await phonePage(t, "?autoplay&stages=6&seed=11&mute");
      front.release();
      const report = await waitForGame(page, () => window.knifeGame && window.knifeGame.summary, 200000);
      t.diagnostic(report.summary);
      const native = process.env.KNIFE_NATIVE_PROGRAM;
      if (native) {
        const data = mkdtempSync(join(tmpdir(), "knifegame-stream-native-"));
        t.after(() => rmSync(data, { recursive: true, force: true }));
        const out = execFileSync(native, ["--headless", "--autoplay", "--stages", "6", "--seed", "11", "--data-dir", data],
          { encoding: "utf8" });
        assert.equal(report.summary, out.trim().split("\n").pop(), "the browser replays the native run");
      }
      await page.waitForFunction(() => Module.knifeOffline === true, null, { timeout: 60000 });

      await front.close();
      await page.goto(front.url);
      await waitForGame(page, playing);
      await page.waitForFunction(streamedIn, null, { timeout: 30000 });
      const files = await page.evaluate(() => ["art/boss_00.png", "sounds/background.ogg"]
        .map((name) => Module.FS.analyzePath("/knifegame/" + name).exists));
      assert.deepEqual(files, [true, true], "the streamed pictures and music are there offline");
    });
});
