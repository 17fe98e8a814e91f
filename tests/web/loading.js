// A first visit on slow lines (run, not asserted): for each line, Chromium's own network
// throttling (Network.emulateNetworkConditions), a fresh browser profile, and the figures: the
// page's arrival, the loading card's first paint, the game's first frame, the home screen
// playable (its Play button shown) and the background package in (ms after navigation), and the
// bytes the page had received by each (on the wire, as the server sends them), for each kind of
// server: plain, gzip on the fly, and the folder's Brotli copies. The service worker is kept out:
// the page's throttling does not reach the worker's own fetches, which carry a first visit's files; with a worker the page waits one more round trip
// (for sw.js) before it fetches.
// Usage: KNIFE_WEB_SITE=DIR node tests/web/loading.js
import { describeUi, findButton, launchBrowser, playing, siteFolder, startServer } from "./harness.js";

const lines = [
  { name: "1.6 Mbit/s, 150 ms", latency: 150, bitsPerSecond: 1.6e6 },
  { name: "9 Mbit/s, 60 ms", latency: 60, bitsPerSecond: 9e6 },
  { name: "unthrottled", latency: 0, bitsPerSecond: -1 },
];

function conditions({ latency, bitsPerSecond }) {
  const bytes = bitsPerSecond < 0 ? -1 : bitsPerSecond / 8;
  return { offline: false, latency, downloadThroughput: bytes, uploadThroughput: bytes };
}

const kb = (bytes) => (bytes / 1000).toFixed(0) + " kB";
const kinds = [
  { name: "plain", options: {} },
  { name: "gzip", options: { gzip: true } },
  { name: "brotli", options: { brotli: true, gzip: true } },
];
for (const kind of kinds) {
  const server = await startServer(siteFolder(), kind.options);
  try {
    for (const line of lines) {
      const browser = await launchBrowser();
      try {
        const context = await browser.newContext({
          viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true, serviceWorkers: "block",
        });
        const page = await context.newPage();
        const cdp = await context.newCDPSession(page);
        await cdp.send("Network.enable");
        await cdp.send("Network.emulateNetworkConditions", conditions(line));
        await page.goto(server.url, { waitUntil: "commit" });
        await page.waitForFunction(() => window.knifeGame && window.knifeGame.frame >= 1, null, { timeout: 180000, polling: "raf" });
        const { page: arrived, paint, frame } = await page.evaluate(() => ({
          page: performance.getEntriesByType("navigation")[0].responseEnd,
          paint: (performance.getEntriesByName("first-contentful-paint")[0] ||
            performance.getEntriesByName("first-paint")[0] || { startTime: NaN }).startTime,
          frame: performance.now(),
        }));
        await page.waitForFunction(playing, null, { timeout: 180000, polling: "raf" });
        findButton(await describeUi(page), "Play");
        const home = await page.evaluate(() => performance.now());
        await page.waitForFunction(() => Module.knifeStreamed === true, null, { timeout: 180000 });
        const rest = await page.evaluate(() => performance.now());
        // What the page had received by then, by the browser's own count of each response's bytes
        // on the wire (the server writes each file at once; the throttled line delivers it later).
        const responses = await page.evaluate(() => [...performance.getEntriesByType("navigation"),
          ...performance.getEntriesByType("resource")].map((entry) => ({ end: entry.responseEnd, bytes: entry.transferSize })));
        const by = (moment) => responses.filter(({ end }) => end <= moment).reduce((sum, { bytes }) => sum + bytes, 0);
        console.log(`${kind.name.padEnd(7)} ${line.name.padEnd(20)} page in ${arrived.toFixed(0)} ms, bar painted ${paint.toFixed(0)} ms, ` +
          `first frame ${frame.toFixed(0)} ms (${kb(by(frame))} received), home screen playable ${home.toFixed(0)} ms ` +
          `(${kb(by(home))}), the rest in ${rest.toFixed(0)} ms (${kb(by(rest))} in all)`);
      } finally {
        await browser.close();
      }
    }
  } finally {
    await server.close();
  }
}
