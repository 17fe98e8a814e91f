// The page around the game: its loading bar, the card that asks a sideways phone to turn, the
// launcher's icons, and the request to keep the saves.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { limit, openPage, playing, savesStored, siteAndBrowser, waitForGame } from "./harness.js";

const site = siteAndBrowser();

describe("rotate card", () => {
  const cases = [
    { name: "a phone held sideways", options: { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true }, shown: true },
    { name: "a phone held upright", options: { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true }, shown: false },
    { name: "a tablet held sideways", options: { viewport: { width: 1180, height: 820 }, hasTouch: true, isMobile: true }, shown: false },
    { name: "a desktop's wide window", options: { viewport: { width: 1280, height: 720 } }, shown: false },
  ];
  for (const { name, options, shown } of cases) {
    test(`${name}: the card is ${shown ? "shown" : "not shown"}`, limit, async (t) => {
      const page = await openPage(await site.context(t, options), site.url);
      await waitForGame(page, playing);
      const card = page.locator("#rotate");
      assert.equal(await card.isVisible(), shown);
      if (shown) assert.match(await card.innerText(), /Rotate your phone/);
    });
  }
});

test("the loading bar is up from the first frame and fills with the bytes received", limit, async (t) => {
  // The page's own throttling does not reach a service worker's fetches, so none is let in.
  const context = await site.context(t, { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, serviceWorkers: "block" });
  // The bar's value every animation frame from the first one, with its time since navigation.
  await context.addInitScript(() => {
    window.knifeBar = [];
    const look = () => {
      const bar = document.getElementById("progress");
      const loading = document.getElementById("loading");
      if (bar) window.knifeBar.push({ at: performance.now(), shown: !loading.hidden, value: Number(bar.getAttribute("aria-valuenow")) });
      if (!window.knifeGame) requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  const page = await context.newPage();
  // A slow line, so loading takes a few seconds and many frames see the bar part-filled.
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false, latency: 40, downloadThroughput: (6e6 / 8), uploadThroughput: (4e6 / 8),
  });
  await page.goto(site.url);
  await waitForGame(page, playing);
  const samples = await page.evaluate(() => window.knifeBar);
  // The page's very first frame shows it (how soon that is, measure.js reports).
  assert.ok(samples[0].shown, "the first frame shows the loading bar");
  const values = samples.map((s) => s.value);
  assert.ok(values.every((v, i) => i === 0 || v >= values[i - 1]), "the bar never goes back");
  assert.ok(values.some((v) => v > 10 && v < 90), `the bar fills as bytes arrive: ${[...new Set(values)].join(" ")}`);
  assert.equal(values.at(-1), 100);
});

test("the manifest offers a maskable icon beside the others, and screenshots for the install card", limit,
  async () => {
    const manifest = await (await fetch(site.url + "manifest.webmanifest")).json();
    assert.equal(manifest.icons.filter((icon) => icon.purpose === "maskable").length, 1);
    assert.ok(manifest.icons.some((icon) => icon.purpose === "any"));
    assert.ok(manifest.screenshots.length >= 1 && manifest.screenshots.every((shot) => shot.label));
    assert.equal(manifest.lang, "en");
    assert.ok(manifest.categories.includes("games"));
    // Every picture it names is served, and the width and height of its header match the size given.
    for (const picture of [...manifest.icons, ...manifest.screenshots]) {
      const png = Buffer.from(await (await fetch(site.url + picture.src)).arrayBuffer());
      assert.equal(png.subarray(1, 4).toString(), "PNG", picture.src);
      assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, picture.sizes, picture.src);
    }
  });

test("the browser is asked to keep the saves once, when there is first something saved", limit, async (t) => {
  const context = await site.context(t, { viewport: { width: 390, height: 844 } });
  await context.addInitScript(() => {
    window.knifePersistAsked = [];
    navigator.storage.persist = () => {
      window.knifePersistAsked.push(Boolean(window.Module && Module.engineStorage));
      return Promise.resolve(true);
    };
  });
  const page = await openPage(context, site.url);
  await waitForGame(page, playing);
  await savesStored(page);
  await page.waitForFunction(() => window.knifePersistAsked.length > 0, null, { timeout: 20000 });
  // A later save does not ask again.
  await page.evaluate(() => new Promise((resolve) => {
    FS.writeFile("/persistent/knifegame/probe.txt", "x");
    setTimeout(resolve, 500);
  }));
  await savesStored(page);
  assert.deepEqual(await page.evaluate(() => window.knifePersistAsked), [true]);
});

describe("the canvas covers the viewport at the device's pixel ratio", () => {
  const shapes = [
    { name: "a phone upright", options: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true } },
    { name: "a tablet upright", options: { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true } },
    { name: "a tablet sideways", options: { viewport: { width: 1180, height: 820 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true } },
    { name: "a desktop window", options: { viewport: { width: 1366, height: 768 } } },
  ];
  const cover = () => {
    const canvas = document.getElementById("canvas");
    const box = canvas.getBoundingClientRect();
    return {
      box: [box.left, box.top, box.width, box.height],
      viewport: [0, 0, innerWidth, innerHeight],
      pixels: [canvas.width, canvas.height],
      wanted: [Math.round(innerWidth * devicePixelRatio), Math.round(innerHeight * devicePixelRatio)],
    };
  };
  for (const { name, options } of shapes) {
    test(name, limit, async (t) => {
      const page = await openPage(await site.context(t, options), site.url);
      await waitForGame(page, playing);
      const seen = await page.evaluate(cover);
      assert.deepEqual(seen.box, seen.viewport);
      assert.deepEqual(seen.pixels, seen.wanted);
      assert.ok(await page.locator("#rotate").isHidden(), "plays, no rotate card");
    });
  }

  test("a phone turned: the canvas follows, and the stage goes on", limit, async (t) => {
    const page = await openPage(await site.context(t, { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true }), site.url + "?autoplay&mute");
    await waitForGame(page, () => window.knifeGame && window.knifeGame.throws >= 2);
    await page.setViewportSize({ width: 844, height: 390 });
    await page.setViewportSize({ width: 390, height: 844 });
    const before = (await page.evaluate(() => window.knifeGame)).throws;
    await page.waitForFunction((count) => window.knifeGame.throws > count, before, { timeout: 60000 });
    const seen = await page.evaluate(cover);
    assert.deepEqual(seen.pixels, seen.wanted);
    assert.equal((await page.evaluate(() => window.knifeGame)).fails, 0);
  });
});
