// A first visit on slow lines (run, not asserted): for each line, Chromium's own network
// throttling (Network.emulateNetworkConditions, on the page and on its service worker), a
// fresh browser profile, and the figures: the loading bar's first paint and the game's first
// frame (ms after navigation), and the bytes the server sent before that frame (gzipped on the
// wire, as a server with compression sends them).
// Usage: KNIFE_WEB_SITE=DIR node tests/web/loading.js
import { launchBrowser, siteFolder, startServer } from "./harness.js";

const lines = [
  { name: "1.6 Mbit/s, 150 ms", latency: 150, bitsPerSecond: 1.6e6 },
  { name: "9 Mbit/s, 60 ms", latency: 60, bitsPerSecond: 9e6 },
  { name: "unthrottled", latency: 0, bitsPerSecond: -1 },
];

function conditions({ latency, bitsPerSecond }) {
  const bytes = bitsPerSecond < 0 ? -1 : bitsPerSecond / 8;
  return { offline: false, latency, downloadThroughput: bytes, uploadThroughput: bytes };
}

// Throttles every service worker of the browser as soon as it appears: a first visit's files
// pass through the worker's own fetches, which the page's throttling does not cover. The page
// waits for the worker to take over before it fetches anything, so this comes in time.
async function throttleWorkers(browser, line) {
  const cdp = await browser.newBrowserCDPSession();
  let id = 0;
  const send = (sessionId, method, params = {}) => cdp.send("Target.sendMessageToTarget", {
    sessionId, message: JSON.stringify({ id: ++id, method, params }),
  });
  cdp.on("Target.targetCreated", async ({ targetInfo }) => {
    if (targetInfo.type !== "service_worker") return;
    const { sessionId } = await cdp.send("Target.attachToTarget", { targetId: targetInfo.targetId, flatten: false });
    await send(sessionId, "Network.enable");
    await send(sessionId, "Network.emulateNetworkConditions", conditions(line));
  });
  await cdp.send("Target.setDiscoverTargets", { discover: true });
  return cdp;
}

const kb = (bytes) => (bytes / 1000).toFixed(0) + " kB";
const server = await startServer(siteFolder(), { gzip: true });
try {
  for (const line of lines) {
    const browser = await launchBrowser();
    try {
      const workers = await throttleWorkers(browser, line);
      const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
      await context.addInitScript(() => {
        requestAnimationFrame(() => { window.knifeFirstPaint = performance.now(); });
      });
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send("Network.enable");
      await cdp.send("Network.emulateNetworkConditions", conditions(line));
      server.served.length = 0;
      await page.goto(server.url, { waitUntil: "commit" });
      await page.waitForFunction(() => window.knifeGame && window.knifeGame.frame >= 1, null, { timeout: 180000, polling: "raf" });
      const before = server.served.reduce((sum, { sent }) => sum + sent, 0);
      const { paint, frame } = await page.evaluate(() => ({ paint: window.knifeFirstPaint, frame: performance.now() }));
      console.log(`${line.name.padEnd(20)} bar painted ${paint.toFixed(0)} ms, first frame ${frame.toFixed(0)} ms, ` +
        `${kb(before)} sent before it (${server.served.map((s) => s.path).join(" ")})`);
      await workers.detach();
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.close();
}
