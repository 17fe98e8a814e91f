// The browser build played in Debian's Chromium: it loads, takes touches, replays a seed, keeps
// its saves, works offline and keeps its buttons inside a phone's safe area.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  centreOf, describeUi, findButton, gameState, limit, openPage, pagePoint, phone, playing, savesStored,
  siteAndBrowser, startServer, touch, waitForGame,
} from "./harness.js";

const site = siteAndBrowser();

async function freshPage(t, query = "") {
  return openPage(await site.context(t), site.url + query);
}

describe("first visit", () => {
  test("loads without console errors and shows the home screen", limit, async (t) => {
    const page = await freshPage(t);
    await waitForGame(page, playing);
    const ui = await describeUi(page);
    findButton(ui, "Play");
    // Something is drawn: the canvas is not one flat colour.
    const shot = await page.locator("#canvas").screenshot();
    assert.ok(shot.length > 20000, `a canvas screenshot of ${shot.length} bytes looks empty`);
    // The phone is taller than 9:16, and the frame is still the whole canvas: its top edge is the
    // game's sky, not a band of the page's colour.
    const bar = await page.screenshot({ clip: { x: 0, y: 0, width: 390, height: 20 } });
    const [barColour, pageColour] = await page.evaluate(async (png) => {
      const image = new Image();
      image.src = "data:image/png;base64," + png;
      await image.decode();
      const probe = document.createElement("canvas").getContext("2d");
      probe.drawImage(image, 0, 0);
      return [Array.from(probe.getImageData(10, 10, 1, 1).data.slice(0, 3)),
        getComputedStyle(document.body).backgroundColor.match(/[0-9]+/g).map(Number)];
    }, bar.toString("base64"));
    assert.notDeepEqual(barColour, pageColour, "a band of the page's colour above the game");
    assert.deepEqual(page.errors, []);
  });
});

describe("touch", () => {
  test("each real touch throws one knife, and the knives stick", limit, async (t) => {
    const page = await freshPage(t, "?seed=7");
    await waitForGame(page, playing);
    let ui = await describeUi(page);
    await touch(page, await pagePoint(page, ui, centreOf(findButton(ui, "Play"))));
    await page.waitForTimeout(1500);
    const before = await gameState(page);
    // The touch on Play was Play's alone: had it counted again, it would have thrown a knife.
    assert.equal(before.throws, 0, "the touch on Play threw no knife");
    ui = await describeUi(page);
    const middle = await pagePoint(page, ui, { x: ui.screen.width / 2, y: ui.screen.height * 0.3 });
    for (let i = 1; i <= 3; ++i) {
      await touch(page, middle);
      await waitForGame(page, `window.knifeGame.throws >= ${before.throws + i}`, 5000);
      await page.waitForTimeout(700);
    }
    const after = await gameState(page);
    assert.equal(after.throws - before.throws, 3, "one knife per touch, never two");
    assert.equal(after.fails, 0, "the knives stuck");
    assert.deepEqual(page.errors, []);
  });
});

describe("the page's life", () => {
  test("sound starts at the first touch", limit, async (t) => {
    const page = await freshPage(t);
    await waitForGame(page, playing);
    // Headless Chromium lets sound start unasked; a phone's browser holds it until a gesture.
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), "suspended");
    await touch(page, { x: 20, y: 20 });
    await page.waitForFunction(() => Module.SDL2.audioContext.state === "running", null, { timeout: 5000 });
  });

  test("a hidden tab stops the game, and it goes on without a jump in time", limit, async (t) => {
    const page = await freshPage(t);
    await waitForGame(page, playing);
    const setHidden = (hidden) => page.evaluate((value) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => value });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (value ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
      return performance.now();
    }, hidden);
    await setHidden(true);
    const hidden = await gameState(page);
    await page.waitForTimeout(2000);
    assert.equal((await gameState(page)).frame, hidden.frame, "no frames while hidden");
    const shownAt = await setHidden(false);
    await waitForGame(page, `window.knifeGame.frame > ${hidden.frame + 3}`, 10000);
    const { shown, wall } = await page.evaluate((since) => ({
      shown: window.knifeGame, wall: (performance.now() - since) / 1000,
    }), shownAt);
    // Game time follows the wall clock since the tab came back; a jump would add a whole
    // capped step (1/3 s) to the first frame.
    const gameSeconds = shown.time - hidden.time;
    assert.ok(gameSeconds < wall + 0.15, `${gameSeconds.toFixed(2)} s of game time in ${wall.toFixed(2)} s`);
  });
});

describe("leaving", () => {
  test("the exit dialog's YES ends the run and leaves a page to play again from", limit, async (t) => {
    const page = await freshPage(t);
    await waitForGame(page, playing);
    await page.keyboard.press("Escape");
    await page.waitForTimeout(800);
    const ui = await describeUi(page);
    await touch(page, await pagePoint(page, ui, centreOf(findButton(ui, "Yes"))));
    const report = await waitForGame(page, () => window.knifeGame.state === "exited" && window.knifeGame.summary, 10000);
    assert.match(report.summary, /^stages=0 /);
    assert.ok(await page.locator("#exited").isVisible(), "the page says goodbye");
    await page.locator("#again").click();
    await waitForGame(page, playing);
    assert.deepEqual(page.errors, []);
  });
});

// The seed fixes the game's clock to one step per frame in the page as in a headless run, so
// the two lines agree; the native program of the same tree is the reference when given.
const seeded = "?autoplay&stages=3&seed=7&mute";
const finished = () => window.knifeGame && window.knifeGame.summary;

function nativeLine(program, args) {
  const data = mkdtempSync(join(tmpdir(), "knifegame-web-native-"));
  try {
    const out = execFileSync(program, [...args, "--data-dir", data], { encoding: "utf8" });
    return out.trim().split("\n").pop();
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

describe("autoplay", () => {
  test("a seeded run prints the native program's summary line in the console and on the page", limit, async (t) => {
    const page = await freshPage(t, seeded);
    const report = await waitForGame(page, finished, 240000);
    assert.match(report.summary, /^stages=3 bosses=\d+ throws=\d+ fails=\d+ coins=\d+ frames=\d+ seconds=[\d.]+$/);
    assert.ok(page.lines.includes(report.summary), "the summary line is in the console");
    const native = process.env.KNIFE_NATIVE_PROGRAM;
    if (native) {
      const line = nativeLine(native, ["--headless", "--autoplay", "--stages", "3", "--seed", "7"]);
      assert.equal(report.summary, line, "the browser replays the native run");
    }
    assert.deepEqual(page.errors, []);
  });
});

describe("saves", () => {
  const readPrefs = () => JSON.parse(new TextDecoder().decode(FS.readFile("/persistent/knifegame/prefs.json")));

  test("coins and the highest stage survive a reload", limit, async (t) => {
    // Coins from the daily gift, then two stages played by the built-in player.
    const page = await freshPage(t, "?seed=7");
    await waitForGame(page, playing);
    const ui = await describeUi(page);
    await touch(page, await pagePoint(page, ui, centreOf(findButton(ui, "Gift"))));
    await page.waitForFunction(() => {
      try {
        return JSON.parse(new TextDecoder().decode(FS.readFile("/persistent/knifegame/prefs.json"))).knife_COINS > 0;
      } catch {
        return false;
      }
    }, null, { timeout: 30000 });
    await page.goto(site.url + "?autoplay&stages=2&seed=7&mute");
    await waitForGame(page, finished, 120000);
    await savesStored(page);
    const saved = await page.evaluate(readPrefs);
    assert.ok(saved.knife_COINS > 0, `coins: ${JSON.stringify(saved)}`);
    assert.equal(saved.HIGHESTSTATE, 2);

    await page.goto(site.url);
    await waitForGame(page, playing);
    // A new page: its file system holds only what IndexedDB gave back.
    const loaded = await page.evaluate(readPrefs);
    assert.equal(loaded.knife_COINS, saved.knife_COINS);
    assert.equal(loaded.HIGHESTSTATE, saved.HIGHESTSTATE);
    const coins = (await describeUi(page)).labels.find((l) => l.path.endsWith("Home page/Coins/Amount"));
    assert.equal(coins?.text, String(saved.knife_COINS), "the home screen shows the saved balance");
  });

  test("a damaged save is set aside with a warning, and the game starts afresh", limit, async (t) => {
    const page = await freshPage(t);
    await waitForGame(page, playing);
    // The start's own values saved first: the running game saves what it holds as the page goes.
    await page.waitForTimeout(1500);
    await savesStored(page);
    await page.evaluate(() => new Promise((resolve, reject) => {
      FS.writeFile("/persistent/knifegame/prefs.json", "{\"knife_COINS\": 12");
      FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
    }));
    await page.reload();
    await waitForGame(page, playing);
    const files = await page.evaluate(() => FS.readdir("/persistent/knifegame"));
    assert.ok(files.some((name) => name.startsWith("prefs.json.damaged-")), `set aside: ${files.join(", ")}`);
    assert.ok(page.lines.some((line) => /damaged|set aside|renamed/i.test(line)), "a warning says so");
    const coins = (await describeUi(page)).labels.find((l) => l.path.endsWith("Home page/Coins/Amount"));
    assert.equal(coins?.text, "0");
    await savesStored(page);
    await page.reload();
    await waitForGame(page, playing);
    const kept = await page.evaluate(() => FS.readdir("/persistent/knifegame"));
    assert.ok(kept.some((name) => name.startsWith("prefs.json.damaged-")), "the set-aside copy is stored too");
  });
});

describe("offline", () => {
  test("a second visit with the network cut plays from the service worker", limit, async (t) => {
    const own = await startServer();
    t.after(() => own.close());
    const page = await openPage(await site.context(t), own.url);
    await waitForGame(page, playing);
    // The worker says when its copy holds every file.
    await page.waitForFunction(() => Module.knifeOffline === true, null, { timeout: 30000 });
    await own.close();
    await page.reload();
    await waitForGame(page, playing);
    assert.deepEqual(page.errors.filter((e) => !/ERR_CONNECTION_REFUSED/.test(e)), []);
  });
});

describe("safe area", () => {
  // The frame is the whole 390x844 screen, so every inset cuts into it: the safe area the game
  // reads is the insets in frame pixels, and every button shown stays inside it.
  const cases = [
    { name: "notch and gesture bar", insets: { top: 47, bottom: 34, left: 0, right: 0 } },
    { name: "deep insets on every side", insets: { top: 130, bottom: 110, left: 12, right: 12 } },
  ];
  for (const { name, insets } of cases) {
    test(`a 390x844 phone (${name}) keeps every shown button inside the safe area`, limit, async (t) => {
      const context = await site.context(t);
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
      await page.goto(site.url);
      await waitForGame(page, playing);
      const ui = await describeUi(page);
      const ratio = ui.screen.width / 390;
      const expected = {
        x: insets.left * ratio, y: insets.bottom * ratio,
        width: ui.screen.width - (insets.left + insets.right) * ratio,
        height: ui.screen.height - (insets.top + insets.bottom) * ratio,
      };
      for (const side of ["x", "y", "width", "height"])
        assert.ok(Math.abs(ui.safeArea[side] - expected[side]) <= 1,
          `safe area ${JSON.stringify(ui.safeArea)}, expected ${JSON.stringify(expected)}`);
      const slack = 0.5;
      const outside = ui.buttons.filter((b) => b.x < ui.safeArea.x - slack || b.y < ui.safeArea.y - slack ||
        b.x + b.width > ui.safeArea.x + ui.safeArea.width + slack ||
        b.y + b.height > ui.safeArea.y + ui.safeArea.height + slack);
      assert.deepEqual(outside.map((b) => b.path), []);
    });
  }
});
