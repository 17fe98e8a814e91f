// Figures of the browser build (run, not asserted): first-visit transfer gzipped, navigation to
// the first drawn frame, the frame callback's time while the built-in player plays at 390x844,
// and the page's memory. Usage: KNIFE_WEB_SITE=DIR node tests/web/measure.js
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { launchBrowser, openPage, siteFolder, startServer } from "./harness.js";

const site = siteFolder();
let raw = 0;
let gzipped = 0;
for (const name of readdirSync(site).sort()) {
  const bytes = readFileSync(join(site, name));
  const packed = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gzipped += packed;
  console.log(`${name.padEnd(22)} ${String(bytes.length).padStart(9)} B  gzip ${String(packed).padStart(9)} B`);
}
console.log(`${"first visit".padEnd(22)} ${String(raw).padStart(9)} B  gzip ${String(gzipped).padStart(9)} B`);

const server = await startServer(site);
const browser = await launchBrowser();
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true });
  // Times every animation-frame callback: the game's frame is the only one.
  await context.addInitScript(() => {
    const request = window.requestAnimationFrame.bind(window);
    window.knifeFrameMs = [];
    window.requestAnimationFrame = (callback) => request((time) => {
      const start = performance.now();
      callback(time);
      window.knifeFrameMs.push(performance.now() - start);
    });
  });
  const page = await openPage(context, server.url + "?autoplay&stages=3&seed=7&mute");
  await page.waitForFunction(() => window.knifeGame && window.knifeGame.frame >= 1, null, { polling: "raf" });
  const firstFrame = await page.evaluate(() => {
    window.knifeFrameMs = [];
    window.knifeWallStart = performance.now();
    return performance.now();
  });
  console.log(`navigation to first drawn frame: ${firstFrame.toFixed(0)} ms`);
  await page.waitForFunction(() => window.knifeGame && window.knifeGame.summary, null, { timeout: 240000, polling: 250 });
  const wall = await page.evaluate(() => (performance.now() - window.knifeWallStart) / window.knifeFrameMs.length);
  const frames = await page.evaluate(() => window.knifeFrameMs.slice(1));
  frames.sort((a, b) => a - b);
  const mean = frames.reduce((sum, ms) => sum + ms, 0) / frames.length;
  const at = (q) => frames[Math.min(frames.length - 1, Math.floor(q * frames.length))];
  console.log(`frame callback at 390x844 (dpr 3, ${frames.length} frames): mean ${mean.toFixed(2)} ms, ` +
    `median ${at(0.5).toFixed(2)} ms, p95 ${at(0.95).toFixed(2)} ms, max ${at(1).toFixed(2)} ms; ` +
    `one frame every ${wall.toFixed(1)} ms of wall time`);
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  const { metrics } = await cdp.send("Performance.getMetrics");
  const metric = (name) => metrics.find((m) => m.name === name)?.value ?? 0;
  const wasm = await page.evaluate(() => wasmMemory.buffer.byteLength);
  const mb = (bytes) => (bytes / 1048576).toFixed(1) + " MB";
  console.log(`memory: wasm ${mb(wasm)}, JS heap used ${mb(metric("JSHeapUsedSize"))} of ${mb(metric("JSHeapTotalSize"))}`);
  console.log((await page.evaluate(() => window.knifeGame.summary)));
} finally {
  await browser.close();
  await server.close();
}
