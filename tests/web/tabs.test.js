// One tab plays at a time: a second tab of the same browser says the game is open elsewhere and
// offers to play there instead; taking over stops the first tab after it saved, and the second
// plays on with what the first had not yet written.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  centreOf, describeUi, findButton, limit, openPage, pagePoint, phone, playing, siteAndBrowser, touch,
  waitForGame,
} from "./harness.js";

const readMute = () => {
  try {
    return JSON.parse(new TextDecoder().decode(FS.readFile("/persistent/knifegame/prefs.json"))).MutePreference ?? 0;
  } catch {
    return 0;
  }
};

const site = siteAndBrowser();

async function press(page, name) {
  const ui = await describeUi(page);
  await touch(page, await pagePoint(page, ui, centreOf(findButton(ui, name))), 120);
}

test("a second tab shows the notice, and 'Play here' moves the game there with everything kept", limit, async (t) => {
  const context = await site.context(t, phone);
  const first = await openPage(context, site.url);
  await waitForGame(first, playing);
  // A change the first tab holds in memory when the second one opens: the sound switched off.
  await press(first, "Settings");
  await first.waitForTimeout(600);
  await press(first, "Sound on");

  const second = await openPage(context, site.url);
  const notice = second.locator("#elsewhere");
  await notice.waitFor({ state: "visible", timeout: 60000 });
  assert.match(await notice.innerText(), /The game is open in another tab/);
  assert.equal(await second.evaluate(() => window.knifeGame ?? null), null, "the second tab has not started");
  assert.equal((await first.evaluate(() => window.knifeGame.state)), "playing", "the first tab plays on meanwhile");

  await second.locator("#play-here").click();
  await waitForGame(second, playing);
  assert.equal(await second.evaluate(readMute), 1, "the switch the first tab had not saved reached the second");
  assert.equal(await second.locator("#elsewhere").isVisible(), false);

  const stopped = await first.evaluate(() => ({ state: window.knifeGame.state, frame: window.knifeGame.frame }));
  assert.equal(stopped.state, "left");
  await first.locator("#elsewhere").waitFor({ state: "visible", timeout: 10000 });
  await first.waitForTimeout(500);
  assert.equal(await first.evaluate(() => window.knifeGame.frame), stopped.frame, "the first tab draws no more frames");
  assert.deepEqual([...first.errors, ...second.errors], []);
});
