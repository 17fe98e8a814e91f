// The release version reaches the browser: the manifest and the service worker's cache name carry
// CMake's project version, and the next release replaces the cached copy on the next visit.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { launchBrowser, limit, openPage, playing, siteFolder, startServer, waitForGame } from "./harness.js";

const tree = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const projectVersion = readFileSync(join(tree, "CMakeLists.txt"), "utf8").match(/project\(knifegame VERSION (\S+)/)[1];

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

// The site as the build stamps it, for VERSION: what the next release would put on the host.
function stampRelease(site, version) {
  execFileSync("cmake", [`-DSITE=${site}`, `-DTEMPLATE=${join(tree, "packaging/web/sw.js.in")}`,
    `-DVERSION=${version}`, "-P", join(tree, "packaging/web/StampServiceWorker.cmake")]);
}

function manifestVersion(site) {
  return JSON.parse(readFileSync(join(site, "manifest.webmanifest"), "utf8")).version;
}

// The game's cache names once exactly one copy is stored, named `prefix…`; the page's cache
// calls answer asynchronously, so they are polled from here.
async function settledCopy(page, prefix) {
  const deadline = Date.now() + 60000;
  for (;;) {
    const names = await page.evaluate(async () => {
      const ours = (await caches.keys()).filter((name) => name.startsWith("knifegame-"));
      return ours.length === 1 && (await (await caches.open(ours[0])).keys()).length > 0 ? ours : null;
    });
    if (names && names[0].startsWith(prefix)) return names[0];
    if (Date.now() > deadline) throw new Error(`no single cached copy named ${prefix}…: ${await page.evaluate(() => caches.keys())}`);
    await page.waitForTimeout(250);
  }
}

test("a new release replaces the cached copy on the next visit", limit, async (t) => {
  // A copy of its own: this test stamps the next release over it.
  const site = mkdtempSync(join(tmpdir(), "knifegame-release-"));
  t.after(() => rmSync(site, { recursive: true, force: true }));
  cpSync(siteFolder(), site, { recursive: true });
  const server = await startServer(site);
  t.after(() => server.close());
  const context = await browser.newContext();
  t.after(() => context.close());

  assert.equal(manifestVersion(site), projectVersion);
  const page = await openPage(context, server.url);
  await waitForGame(page, playing);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  const first = await settledCopy(page, `knifegame-${projectVersion}-`);
  assert.match(first, /-[0-9a-f]{16}$/);

  const next = `${projectVersion}.1`;
  stampRelease(site, next);
  assert.equal(manifestVersion(site), next);
  await page.reload();
  await waitForGame(page, playing);
  // The old copy is gone, the new one holds the new release's files.
  const second = await settledCopy(page, `knifegame-${next}-`);
  assert.match(second, /-[0-9a-f]{16}$/);
  const served = await page.evaluate(async () => (await (await fetch("manifest.webmanifest")).json()).version);
  assert.equal(served, next);
  assert.deepEqual(page.errors, []);
});
