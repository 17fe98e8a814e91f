// Progress that outlives the page: a killed browser, a reload right after the gift, a switch
// flipped just before a reload. Nothing earned more than about a second ago may be lost.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  centreOf, describeUi, findButton, gameState, launchBrowserWithProfile, limit, openPage, pagePoint, phone,
  playing, savesStored, siteAndBrowser, touch, waitForGame,
} from "./harness.js";

const site = siteAndBrowser();

const readPrefs = () => {
  try {
    return JSON.parse(new TextDecoder().decode(FS.readFile("/persistent/knifegame/prefs.json")));
  } catch {
    return {};
  }
};

// In the page: the gift's timer is in the saved file (the gift's own forced save wrote it).
const giftTimerWritten = () => {
  try {
    return FS.readFile("/persistent/knifegame/prefs.json", { encoding: "utf8" }).includes("DAILY_REWARD_TIME");
  } catch {
    return false;
  }
};

// What a gift may pay, as the shipped scene data sets it.
const giftRange = () =>
  JSON.parse(readFileSync(new URL("../../data/scene.json", import.meta.url), "utf8")).economy;

const label = (ui, ending) => ui.labels.find((l) => l.path.endsWith(ending))?.text;

async function tapButton(page, name, holdMs) {
  const ui = await describeUi(page);
  await touch(page, await pagePoint(page, ui, centreOf(findButton(ui, name))), holdMs);
}

// SIGKILL to the browser this test launched on `profile` (a child of this process), as a phone's
// task killer ends it: no unload, no last save.
async function killBrowser(context, profile) {
  const children = execFileSync("ps", ["-o", "pid=", "--ppid", String(process.pid)], { encoding: "utf8" });
  const ours = children.split(/\s+/).filter(Boolean).filter((pid) => {
    try {
      return readFileSync(`/proc/${pid}/cmdline`, "utf8").includes(profile);
    } catch {
      return false;
    }
  });
  assert.ok(ours.length > 0, "the browser's process was not found");
  const closed = new Promise((resolve) => context.once("close", resolve));
  for (const pid of ours) process.kill(Number(pid), "SIGKILL");
  await closed;
}

describe("durable progress", () => {
  test("browser killed mid-stage → coins kept", limit, async (t) => {
    const profile = mkdtempSync(join(tmpdir(), "knife-web-kill-"));
    t.after(() => rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }));
    const first = await launchBrowserWithProfile(profile, phone);
    // On the real clock (no seed), as a player's game runs: its saves follow the wall's seconds.
    const page = await openPage(first, site.url + "?autoplay&mute");
    await waitForGame(page, () => window.knifeGame?.coins >= 1 && window.knifeGame.scene === "knifegame", 180000);
    // What was earned a second and a half before the kill; the stage goes on meanwhile.
    const earned = (await gameState(page)).coins;
    await page.waitForTimeout(1500);
    const atTheKill = await gameState(page);
    await killBrowser(first, profile);

    const second = await launchBrowserWithProfile(profile, phone);
    t.after(() => second.close());
    const again = await openPage(second, site.url);
    await waitForGame(again, playing);
    const kept = await again.evaluate(readPrefs);
    assert.ok(kept.knife_COINS >= earned, `kept ${kept.knife_COINS} of ${earned} (${atTheKill.coins} at the kill)`);
    assert.equal(label(await describeUi(again), "Home page/Coins/Amount"), String(kept.knife_COINS));
  });

  // The reload may come before the save reaches IndexedDB (on a slow phone it often does): then
  // nothing of the gift is kept and it is offered again. What may never be kept is its timer
  // without its coins: the timer and the coins are in one file, stored whole or not at all.
  test("reload right after taking the gift → paid and counting down, or offered again; never lost", limit, async (t) => {
    const context = await site.context(t, phone);
    const page = await openPage(context, site.url);
    await waitForGame(page, playing);
    await tapButton(page, "Gift", 60);
    // The moment the timer is written (the gift's own forced save), and not a frame more.
    await page.waitForFunction(giftTimerWritten, null, { timeout: 20000, polling: "raf" });
    await page.reload();
    await waitForGame(page, playing);

    const ui = await describeUi(page);
    const coins = Number(label(ui, "Home page/Coins/Amount"));
    const caption = ui.labels.map((l) => l.text).find((text) => text.startsWith("Wait for"));
    if (coins === 0) {
      assert.equal(caption, undefined, "a countdown with no coins: the gift was lost");
      assert.ok(!Object.keys(await page.evaluate(readPrefs)).some((key) => key.includes("DAILY_REWARD_TIME")),
        "the timer kept without the coins");
      findButton(ui, "Gift");
      return;
    }
    const { minRewardValue, maxRewardValue } = giftRange();
    assert.ok(coins >= minRewardValue && coins <= maxRewardValue && coins % 5 === 0, `the gift's coins: ${coins}`);
    assert.match(caption ?? "", /^Wait for\n1:59:[0-9]+$/, "the countdown of the gift that was paid");
    await page.waitForFunction((paid) => {
      const saved = JSON.parse(new TextDecoder().decode(FS.readFile("/persistent/knifegame/prefs.json")));
      return saved.knife_COINS === paid && !("knife_GIFT_COINS_DUE" in saved);
    }, coins, { timeout: 20000 });
  });

  test("the gift taken, its save stored, then a reload → coins kept", limit, async (t) => {
    const context = await site.context(t, phone);
    const page = await openPage(context, site.url);
    await waitForGame(page, playing);
    await tapButton(page, "Gift", 60);
    // The coins are the gift's once its timer is written: paid, or due and paid at the next start.
    await page.waitForFunction(giftTimerWritten, null, { timeout: 30000 });
    const saved = await page.evaluate(readPrefs);
    const owed = (saved.knife_COINS ?? 0) + (saved.knife_GIFT_COINS_DUE ?? 0);
    await savesStored(page);
    await page.reload();
    await waitForGame(page, playing);
    assert.ok(owed >= 50, `the gift owed ${owed}`);
    assert.equal(label(await describeUi(page), "Home page/Coins/Amount"), String(owed));
  });

  test("the Sound switch survives a reload right after it is flipped", limit, async (t) => {
    const context = await site.context(t, phone);
    const page = await openPage(context, site.url);
    await waitForGame(page, playing);
    await tapButton(page, "Settings");
    await page.waitForFunction(() => JSON.parse(Module.ccall("knife_describe_ui", "string", [], []))
      .buttons.some((b) => b.path.endsWith("/Sound on")), null, { timeout: 20000 });
    await tapButton(page, "Sound on");
    await page.waitForFunction(() => JSON.parse(Module.ccall("knife_describe_ui", "string", [], []))
      .buttons.some((b) => b.path.endsWith("/Sound off")), null, { timeout: 20000, polling: "raf" });
    await page.reload();
    await waitForGame(page, playing);
    assert.equal((await page.evaluate(readPrefs)).MutePreference, 1);
    await tapButton(page, "Settings");
    await page.waitForTimeout(500);
    assert.ok((await describeUi(page)).buttons.some((b) => b.path.endsWith("/Sound off")), "shown as off");
  });
});
