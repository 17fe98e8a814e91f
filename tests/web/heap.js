// The browser build's memory over a long run (run, not asserted): the wasm heap, the bytes its
// allocator hands out, the bytes held in the in-memory file system and the stages played, once a
// minute, at 390x844 (dpr 3).
// Usage: KNIFE_WEB_SITE=DIR node tests/web/heap.js [MINUTES] [QUERY]
//   defaults: 30 minutes of ?autoplay&stages=999
import { launchBrowser, openPage, siteFolder, startServer } from "./harness.js";

const minutes = Number(process.argv[2] || 30);
const query = process.argv[3] || "?autoplay&stages=999";

// Runs in the page: what the heap and the file system hold now.
function sample() {
  let files = 0;
  let count = 0;
  const walk = (path) => {
    for (const name of FS.readdir(path)) {
      if (name === "." || name === "..") continue;
      const child = path === "/" ? "/" + name : path + "/" + name;
      // Device and process folders hold no bytes of their own.
      if (child === "/dev" || child === "/proc") continue;
      const stat = FS.stat(child);
      if (FS.isDir(stat.mode)) walk(child);
      else if (FS.isFile(stat.mode)) {
        files += stat.size;
        count += 1;
      }
    }
  };
  walk("/");
  const game = window.knifeGame || {};
  return {
    heap: wasmMemory.buffer.byteLength, used: Module.ccall("knife_heap_in_use", "number", [], []), files, count,
    stages: game.stages ?? 0, state: game.state,
  };
}

const mib = (bytes) => (bytes / 1048576).toFixed(1);
const server = await startServer(siteFolder());
const browser = await launchBrowser();
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true });
  const page = await openPage(context, server.url + query);
  await page.waitForFunction(() => window.knifeGame && window.knifeGame.frame >= 1, null, { timeout: 120000 });
  const started = Date.now();
  console.log("minute  heap MiB  in use MiB  files MiB (count)  stages");
  for (let minute = 0; minute <= minutes; ++minute) {
    const wait = started + minute * 60000 - Date.now();
    if (wait > 0) await page.waitForTimeout(wait);
    const s = await page.evaluate(sample);
    console.log(`${String(minute).padStart(6)}  ${mib(s.heap).padStart(8)}  ${mib(s.used).padStart(10)}  ` +
      `${mib(s.files).padStart(9)} (${s.count})  ` +
      `${String(s.stages).padStart(6)} ${s.state}`);
    if (s.state !== "playing") break;
  }
  if (page.errors.length) console.log("page errors:\n" + page.errors.join("\n"));
} finally {
  await browser.close();
  await server.close();
}
