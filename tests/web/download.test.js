// A first visit downloads each file once, even from a server that sends no validators and no
// cache headers (harness.js serves that way): the service worker keeps what it served the page
// instead of fetching the site again for its offline copy.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { launchBrowser, limit, openPage, playing, siteFolder, startServer, waitForGame } from "./harness.js";

test("a first visit fetches every file once and leaves a complete offline copy", { timeout: 240000 }, async (t) => {
  const server = await startServer();
  const browser = await launchBrowser();
  t.after(async () => {
    await browser.close();
    await server.close();
  });
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true });
  const page = await openPage(context, server.url);
  await waitForGame(page, playing);
  await page.waitForFunction(() => Module.knifeOffline === true, null, { timeout: 60000 });
  // Anything the browser fetches on its own after a moment (icons, the manifest) counts too.
  await page.waitForTimeout(1500);

  const times = new Map();
  for (const { path } of server.served) times.set(path, (times.get(path) || 0) + 1);
  // The page's own document, script and style are the exceptions: they arrive before the worker
  // is in charge, so the worker fetches them once more for the offline copy.
  const beforeTheWorker = ["/", "/page.js", "/page.css"];
  const twice = [...times].filter(([path, count]) => count > (beforeTheWorker.includes(path) ? 2 : 1));
  assert.deepEqual(twice, [], `no file fetched twice: ${server.served.map((s) => s.path).join(" ")}`);

  const site = siteFolder();
  const files = readdirSync(site).filter((name) => statSync(join(site, name)).isFile());
  const siteBytes = files.reduce((sum, name) => sum + statSync(join(site, name)).size, 0);
  const transferred = server.served.reduce((sum, { bytes }) => sum + bytes, 0);
  const documentBytes = ["index.html", "page.js", "page.css"].reduce((sum, name) => sum + statSync(join(site, name)).size, 0);
  t.diagnostic(`first visit: ${transferred} B for a site of ${siteBytes} B (${files.length} files)`);
  assert.ok(transferred <= siteBytes + documentBytes, `${transferred} B transferred for ${siteBytes} B of files`);

  // The offline copy is whole: the second visit with the server gone plays.
  await server.close();
  await page.reload();
  await waitForGame(page, playing);
  assert.deepEqual(page.errors.filter((e) => !/ERR_CONNECTION_REFUSED/.test(e)), []);
});
