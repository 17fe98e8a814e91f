// A phone may take the page's WebGL context away (a backgrounded tab, low memory) and give it
// back: the game then draws again, pictures and all, and plays on.
import { test } from "node:test";
import assert from "node:assert/strict";
import { gameState, limit, openPage, phone, playing, siteAndBrowser, waitForGame } from "./harness.js";

const site = siteAndBrowser();

// Distinct colours on a coarse grid of the canvas as shown: a blank canvas has one or two.
async function coloursShown(page) {
  const shot = await page.locator("#canvas").screenshot();
  return page.evaluate(async (png) => {
    const image = new Image();
    image.src = "data:image/png;base64," + png;
    await image.decode();
    const probe = document.createElement("canvas");
    probe.width = image.width;
    probe.height = image.height;
    const context = probe.getContext("2d");
    context.drawImage(image, 0, 0);
    const seen = new Set();
    for (let y = 0.05; y < 1; y += 0.05)
      for (let x = 0.05; x < 1; x += 0.05)
        seen.add(context.getImageData(Math.floor(x * image.width), Math.floor(y * image.height), 1, 1).data.join());
    return seen.size;
  }, shot.toString("base64"));
}

// Runs `action` of the WEBGL_lose_context extension of the canvas's own WebGL context; the
// extension is kept from the first call, since a lost context hands out none.
function onContext(page, action) {
  return page.evaluate((name) => {
    if (!window.loseContextForTest) {
      const canvas = document.getElementById("canvas");
      const gl = canvas.getContext("webgl2") || canvas.getContext("webgl");
      window.loseContextForTest = gl && gl.getExtension("WEBGL_lose_context");
    }
    if (!window.loseContextForTest) throw new Error("no WEBGL_lose_context on the canvas's context");
    window.loseContextForTest[name]();
  }, action);
}

test("a lost graphics context comes back and the game is drawn again", limit, async (t) => {
  const context = await site.context(t, phone);
  const page = await openPage(context, site.url);
  await waitForGame(page, playing);
  const before = await coloursShown(page);
  assert.ok(before > 20, `the home screen shows ${before} colours before the loss`);

  await onContext(page, "loseContext");
  await page.waitForTimeout(500);
  await onContext(page, "restoreContext");
  const frame = (await gameState(page)).frame;
  await page.waitForFunction((f) => window.knifeGame.frame > f + 30, frame, { timeout: 30000, polling: 100 });

  const restored = await coloursShown(page);
  assert.ok(restored > 20, `after the context came back the canvas shows ${restored} colours (blank)`);
  assert.ok(restored > before / 2, `after the context came back: ${restored} colours against ${before} before`);
  assert.deepEqual(page.errors, []);
});
