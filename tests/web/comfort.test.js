// The comfort settings in the browser: reduced motion follows the system's
// prefers-reduced-motion until the player chooses, and vibration reaches navigator.vibrate.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import {
  centreOf, describeUi, findButton, limit, openPage, pagePoint, phone, playing, siteAndBrowser, touch, waitForGame,
} from "./harness.js";

const site = siteAndBrowser();

async function freshPage(t, options, query = "") {
  const context = await site.context(t, { ...phone, deviceScaleFactor: 2, ...options });
  // Every pulse the game asks for, kept where the test can read it.
  await context.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => {
      window.vibrations.push(pattern);
      return true;
    };
  });
  return openPage(context, site.url + query);
}

// The face the settings page shows for the reduced-motion switch.
async function reducedMotionFace(page) {
  await waitForGame(page, playing);
  let ui = await describeUi(page);
  await touch(page, await pagePoint(page, ui, centreOf(findButton(ui, "Settings"))), 100);
  await page.waitForTimeout(600);
  ui = await describeUi(page);
  const names = ui.buttons.map((b) => b.path.split("/").pop());
  return names.filter((name) => name.startsWith("Reduced motion"));
}

describe("comfort settings", () => {
  test("reduced motion starts on when the system asks for it", limit, async (t) => {
    const reduced = await freshPage(t, { reducedMotion: "reduce" });
    assert.deepEqual(await reducedMotionFace(reduced), ["Reduced motion on"]);
    const usual = await freshPage(t, { reducedMotion: "no-preference" });
    assert.deepEqual(await reducedMotionFace(usual), ["Reduced motion off"]);
  });

  test("a knife that sticks vibrates the phone", limit, async (t) => {
    const page = await freshPage(t, {}, "?autoplay&stages=1&seed=7&mute");
    await page.waitForFunction(() => window.vibrations.length > 0, null, { timeout: 60000, polling: 100 });
    const pulses = await page.evaluate(() => window.vibrations);
    assert.ok(pulses.every((ms) => ms > 0 && ms <= 200), `pulses of ${pulses.join(", ")} ms`);
  });
});
