// A keyboard player in the browser build: Enter and Space press each screen's default button,
// and during play they throw.
import { test } from "node:test";
import assert from "node:assert/strict";
import { describeUi, findButton, limit, openPage, playing, siteAndBrowser, waitForGame } from "./harness.js";

const desktop = { viewport: { width: 540, height: 960 } };

const site = siteAndBrowser();

const shown = (ui, name) => ui.buttons.some((b) => b.path.split("/").pop() === name);

test("Enter on the home screen starts a stage", limit, async (t) => {
  const context = await site.context(t, desktop);
  const page = await openPage(context, site.url + "?seed=7");
  await waitForGame(page, playing);
  findButton(await describeUi(page), "Play");
  await page.waitForTimeout(1000);  // the home screen's buttons settle

  await page.keyboard.press("Enter");
  await page.waitForTimeout(1500);
  const ui = await describeUi(page);
  assert.ok(!shown(ui, "Play"), "the home screen is gone");
  assert.equal((await page.evaluate(() => window.knifeGame)).throws, 0, "the press that started the stage threw nothing");

  await page.keyboard.press("Space");
  await waitForGame(page, "window.knifeGame.throws >= 1", 5000);
  assert.deepEqual(page.errors, []);
});
