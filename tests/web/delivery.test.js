// What a player's browser may do to the page: a server that sends damaged files or a new
// release, a portal's frame without storage, storage that fills up or is cleared, no network,
// a browser without JavaScript, WebAssembly or WebGL, and a strict Content-Security-Policy.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import {
  centreOf, describeUi, findButton, launchBrowser, limit, openPage, pagePoint, phone, playing, savesStored,
  siteFolder, startServer, touch, waitForGame,
} from "./harness.js";

const repo = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const damagedText = "The download was damaged. Reload to try again";
const streamedIn = () => window.Module && Module.knifeStreamed === true;

// One server and one browser for the file; each test sets what the server does.
let server;
let browser;
const fresh = async (t, options = phone) => {
  server ??= await startServer();
  browser ??= await launchBrowser();
  server.damage.clear();
  server.headers = {};
  server.lastModified = null;
  server.root = siteFolder();
  const context = await browser.newContext(options);
  t.after(() => context.close());
  return context;
};
test.after(async () => {
  await browser?.close();
  await server?.close();
});

async function tapButton(page, name) {
  const ui = await describeUi(page);
  await touch(page, await pagePoint(page, ui, centreOf(findButton(ui, name))));
}

const labelShown = (page, text) => page.waitForFunction((wanted) => {
  const ui = JSON.parse(Module.ccall("knife_describe_ui", "string", [], []));
  return ui.labels.some((label) => label.text === wanted);
}, text, { timeout: 20000 });
// Keeps every note the page shows, however briefly.
const keepNotes = () => {
  window.knifeNotes = [];
  let last = "";
  new MutationObserver(() => {
    const text = document.getElementById("note")?.textContent || "";
    if (text && text !== last) window.knifeNotes.push(text);
    last = text;
  }).observe(document, { subtree: true, childList: true, characterData: true });
};
const noted = (text) => page => page.waitForFunction((wanted) => window.knifeNotes.includes(wanted), text, { timeout: 60000 });

describe("a damaged download", () => {
  const kinds = ["index.js", "index.wasm", "index.data", "streamed.js", "streamed.data"];
  for (const file of kinds) {
    for (const how of ["truncate", "flip"]) {
      test(`${file}, ${how === "truncate" ? "truncated" : "one bit flipped"}: said plainly, kept nowhere, and one reload after the fix plays`, limit, async (t) => {
        const context = await fresh(t);
        server.damage.set("/" + file, how);
        const page = await openPage(context, server.url);
        await page.locator("#problem").waitFor({ state: "visible", timeout: 120000 });
        assert.equal(await page.locator("#problem-text").innerText(), damagedText);
        assert.ok(await page.locator("#problem-reload").isVisible(), "a Reload button");
        const asked = server.served.filter((s) => s.path === "/" + file).length;
        assert.ok(asked >= 2, `fetched again past the caches (${asked} requests)`);

        server.damage.clear();
        await page.locator("#problem-reload").click();
        await waitForGame(page, playing, 120000);
        await page.waitForFunction(streamedIn, null, { timeout: 120000 });
        assert.ok(await page.locator("#problem").isHidden());
      });
    }
  }
});

// Another release of the site in a new folder: its page marks itself, and its worker lists the
// new page's bytes.
function nextRelease(t) {
  const next = mkdtempSync(join(tmpdir(), "knife-web-release-"));
  t.after(() => rmSync(next, { recursive: true, force: true }));
  cpSync(siteFolder(), next, { recursive: true });
  const page = readFileSync(join(next, "index.html"), "utf8");
  writeFileSync(join(next, "index.html"), page.replace("<title>", '<meta name="release" content="next">\n<title>'));
  execFileSync("cmake", [`-DSITE=${next}`, `-DTEMPLATE=${join(repo, "packaging/web/sw.js.in")}`, "-DVERSION=99.0.0",
    "-P", join(repo, "packaging/web/StampServiceWorker.cmake")]);
  return next;
}
const releaseOf = (page) => page.evaluate(() => document.querySelector('meta[name="release"]')?.content ?? "the old one");

describe("a new release", () => {
  test("on a server that lets the browser guess (Last-Modified, no Cache-Control): the next load runs it", limit, async (t) => {
    const context = await fresh(t);
    const next = nextRelease(t);
    // A year-old Last-Modified: the browser may keep each file for weeks on its own guess.
    server.lastModified = new Date(Date.now() - 365 * 24 * 3600 * 1000);
    const page = await openPage(context, server.url);
    await waitForGame(page, playing, 120000);
    await page.waitForFunction(() => Module.knifeOffline === true, null, { timeout: 120000 });

    server.root = next;
    await page.reload();
    await waitForGame(page, playing, 120000);
    assert.equal(await releaseOf(page), "next");
    assert.deepEqual(page.errors, []);
  });

  test("found while a stage plays: offered at the home screen only, and a tap restarts on it", limit, async (t) => {
    const context = await fresh(t);
    const next = nextRelease(t);
    const page = await openPage(context, server.url);
    await waitForGame(page, playing, 120000);
    await page.waitForFunction(() => Module.knifeOffline === true, null, { timeout: 120000 });
    await tapButton(page, "Play");
    await page.waitForFunction(() => window.knifeGame.home === false, null, { timeout: 20000 });

    server.root = next;
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
    await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => Boolean(r.waiting)), null, { timeout: 120000 });
    await page.waitForTimeout(1500);
    assert.ok(await page.locator("#update").isHidden(), "not offered during a stage");
    assert.equal(await releaseOf(page), "the old one");

    // The stage ends (the game's own key for the continue offer, declined) and the player goes home.
    const buttonShown = (name) => page.waitForFunction((wanted) => JSON.parse(Module.ccall("knife_describe_ui", "string", [], []))
      .buttons.some((b) => b.path.endsWith("/" + wanted)), name, { timeout: 30000 });
    await page.keyboard.press("o");
    await buttonShown("No thanks");
    await page.waitForTimeout(500);
    await tapButton(page, "No thanks");
    await buttonShown("Home");
    await page.waitForTimeout(500);
    await tapButton(page, "Home");
    await page.locator("#update").waitFor({ state: "visible", timeout: 30000 });
    assert.equal(await page.locator("#update").innerText(), "Updated — tap to restart");
    await page.locator("#update").click();
    await page.waitForFunction(() => document.querySelector('meta[name="release"]')?.content === "next", null, { timeout: 60000 });
    await waitForGame(page, playing, 120000);
  });
});

describe("storage that is refused or fails", () => {
  test("a portal's cross-origin frame with third-party storage blocked plays, and says so once", limit, async (t) => {
    const context = await fresh(t);
    // What a browser blocking third-party storage does in the frame: every store refuses.
    await context.addInitScript(() => {
      if (window === window.top) return;
      const refuse = () => { throw new DOMException("Access is denied for this document.", "SecurityError"); };
      for (const name of ["sessionStorage", "localStorage"]) Object.defineProperty(window, name, { get: refuse });
      indexedDB.open = refuse;
      window.BroadcastChannel = function () { refuse(); };
      navigator.locks.request = () => Promise.reject(new DOMException("Access denied.", "SecurityError"));
      navigator.serviceWorker.register = () => Promise.reject(new DOMException("Access denied.", "SecurityError"));
      navigator.storage.persist = refuse;
    });
    await context.addInitScript(keepNotes);
    // The portal is another site: localhost against the game's 127.0.0.1.
    const game = server.url.replace("127.0.0.1", "localhost");
    const portal = createServer((request, response) => {
      response.writeHead(200, { "Content-Type": "text/html" });
      response.end(`<!doctype html><iframe src="${game}" width="390" height="700" allow="autoplay"></iframe>`);
    });
    await new Promise((resolve) => portal.listen(0, "127.0.0.1", resolve));
    t.after(() => portal.close());
    const page = await openPage(context, `http://127.0.0.1:${portal.address().port}/`);
    const frame = await (await page.waitForSelector("iframe")).contentFrame();
    await frame.waitForFunction(playing, null, { timeout: 120000, polling: 100 });
    await frame.waitForFunction(() => window.knifeNotes.includes("Progress can't be saved in this browser window"), null, { timeout: 30000 });
    assert.equal((await frame.evaluate(() => window.knifeNotes)).filter((n) => n.startsWith("Progress can't")).length, 1);
    assert.deepEqual(page.errors, []);
  });

  // Chromium's quota override stops the worker's cache at 20 kB, but its IndexedDB still takes the
  // small save file even with the origin megabytes over, so this does not reach a failing save.
  test("a 20 kB quota, the origin already over it: the gift's save fails and the player is told",
    { ...limit, todo: "Chromium's quota override does not fail IndexedDB writes" }, async (t) => {
    const context = await fresh(t);
    await context.addInitScript(keepNotes);
    const page = await openPage(context, server.url);
    await waitForGame(page, playing, 120000);
    // The offline copy alone is megabytes: from here on any write is over the quota.
    await page.waitForFunction(() => Module.knifeOffline === true, null, { timeout: 120000 });
    const cdp = await context.newCDPSession(page);
    await cdp.send("Storage.overrideQuotaForOrigin", { origin: server.url.replace(/\/$/, ""), quotaSize: 20 * 1024 });
    await tapButton(page, "Gift");
    await noted("Progress couldn't be saved. Trying again…")(page);
    assert.equal((await page.evaluate(() => window.knifeNotes)).filter((n) => n.startsWith("Progress couldn't")).length, 1);
  });

  test("storage cleared mid-session: the player is told, and the next try stores the coins", limit, async (t) => {
    const context = await fresh(t);
    await context.addInitScript(keepNotes);
    const page = await openPage(context, server.url);
    await waitForGame(page, playing, 120000);
    await savesStored(page);
    const cdp = await context.newCDPSession(page);
    await cdp.send("Storage.clearDataForOrigin", { origin: server.url.replace(/\/$/, ""), storageTypes: "indexeddb" });
    await tapButton(page, "Gift");
    await noted("Progress couldn't be saved. Trying again…")(page);
    await noted("Progress saved")(page);
    await savesStored(page);
    const coins = () => {
      const saved = JSON.parse(new TextDecoder().decode(FS.readFile("/persistent/knifegame/prefs.json")));
      const owed = (saved.knife_COINS ?? 0) + (saved.knife_GIFT_COINS_DUE ?? 0);
      return Object.keys(saved).some((key) => key.includes("DAILY_REWARD_TIME")) ? owed : 0;
    };
    const paid = await page.evaluate(coins);
    await page.reload();
    await waitForGame(page, playing, 120000);
    assert.ok(paid >= 50, `the gift paid ${paid}`);
    assert.ok((await page.evaluate(coins)) >= paid, "the coins shown before the reload are kept");
  });
});

describe("no internet", () => {
  test("offline, the shop's FREE COINS opens \"No internet\"", limit, async (t) => {
    const context = await fresh(t);
    const page = await openPage(context, server.url);
    await waitForGame(page, playing, 120000);
    // The shop's pictures are in: offline from here on.
    await page.waitForFunction(streamedIn, null, { timeout: 120000 });
    await context.setOffline(true);
    await tapButton(page, "Shop");
    await page.waitForFunction(() => JSON.parse(Module.ccall("knife_describe_ui", "string", [], []))
      .buttons.some((b) => b.path.endsWith("/Free coins")), null, { timeout: 60000 });
    // The shop has finished coming in.
    await page.waitForTimeout(1500);
    await tapButton(page, "Free coins");
    await labelShown(page, "No internet");
  });

  test("offline, the continue panel's video button opens \"No internet\"", limit, async (t) => {
    const context = await fresh(t);
    const page = await openPage(context, server.url);
    await waitForGame(page, playing, 120000);
    await page.waitForFunction(streamedIn, null, { timeout: 120000 });
    await tapButton(page, "Play");
    await context.setOffline(true);
    // The game's own key for the continue offer ("o" while a stage plays).
    await page.waitForTimeout(1000);
    await page.keyboard.press("o");
    await page.waitForFunction(() => JSON.parse(Module.ccall("knife_describe_ui", "string", [], []))
      .buttons.some((b) => b.path.endsWith("/Video")), null, { timeout: 20000 });
    // The panel has come in (its offer counts down meanwhile).
    await page.waitForTimeout(500);
    await tapButton(page, "Video");
    await labelShown(page, "No internet");
  });
});

describe("what the browser lacks", () => {
  const cases = [
    { lacks: "JavaScript", options: { javaScriptEnabled: false }, card: "#no-script", says: /needs JavaScript/ },
    { lacks: "WebAssembly", init: () => { delete window.WebAssembly; }, card: "#problem", says: /WebAssembly/ },
    {
      lacks: "WebGL",
      init: () => {
        const original = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return /webgl/.test(kind) ? null : original.call(this, kind, ...rest);
        };
      },
      card: "#problem",
      says: /WebGL/,
    },
  ];
  for (const { lacks, options, init, card, says } of cases) {
    test(`without ${lacks}: a message that says so`, limit, async (t) => {
      const context = await fresh(t, { ...phone, ...options });
      if (init) await context.addInitScript(init);
      const page = await openPage(context, server.url);
      await page.locator(card).waitFor({ state: "visible", timeout: 30000 });
      assert.match(await page.locator(card).innerText(), says);
      assert.ok(await page.locator("#loading").isHidden() || card === "#no-script");
    });
  }
});

test("under a strict Content-Security-Policy the page plays, with nothing refused", limit, async (t) => {
  const context = await fresh(t);
  server.headers = { "Content-Security-Policy": "script-src 'self' 'wasm-unsafe-eval'; style-src 'self'" };
  const page = await openPage(context, server.url);
  await waitForGame(page, playing, 120000);
  await page.waitForFunction(streamedIn, null, { timeout: 120000 });
  assert.equal(await page.locator("#loading").isHidden(), true);
  assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector(".card")).borderRadius), "24px");
  assert.deepEqual(page.lines.filter((line) => /Content.Security.Policy|Refused/.test(line)), []);
  assert.deepEqual(page.errors, []);
});
