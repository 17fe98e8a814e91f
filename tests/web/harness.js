// Shared pieces of the browser tests: a static server for the built site on 127.0.0.1 (a free
// port per run), Debian's Chromium through playwright-core, and readers of the page's game hooks.
import { after, before } from "node:test";
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { execFileSync } from "node:child_process";
import { extname, join, normalize } from "node:path";
import { gzipSync } from "node:zlib";
import { chromium } from "playwright-core";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".css": "text/css", ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

export function siteFolder() {
  const site = process.env.KNIFE_WEB_SITE;
  if (!site) throw new Error("KNIFE_WEB_SITE must name the built site (scripts/web-test.sh sets it)");
  return site;
}

// Serves `root` until close(); the port is whatever the system hands out, so runs never collide.
// It sends no validators and no cache headers at all (the plainest server there is), and
// keeps every file it served in `served`: its path, its bytes and the bytes sent. With `gzip`
// it compresses what it sends, as most servers do; with `brotli` it sends the folder's own
// FILE.br copy where there is one (scripts/web.sh --out writes them), as a tuned server does. What it serves can change under it, as a
// live server's does: `root` (another release), `damage` (path -> "truncate" or "flip": the
// file's second half missing, or one bit of its middle byte flipped), `headers` sent with
// every answer and `lastModified` (a date: sent as Last-Modified, which lets a browser keep
// files on its own guess).
export async function startServer(root = siteFolder(), { gzip = false, brotli = false } = {}) {
  const served = [];
  const packed = new Map();
  const control = { served, root, damage: new Map(), headers: {}, lastModified: null };
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = normalize(join(control.root, path.endsWith("/") ? path + "index.html" : path));
    if (!file.startsWith(normalize(control.root))) return response.writeHead(403).end();
    try {
      if (!(await stat(file)).isFile()) throw new Error("not a file");
      const body = damaged(await readFile(file), control.damage.get(path));
      const headers = { "Content-Type": types[extname(file)] || "application/octet-stream", ...control.headers };
      if (control.lastModified) headers["Last-Modified"] = control.lastModified.toUTCString();
      let sent = body;
      const accepts = request.headers["accept-encoding"] || "";
      const packedCopy = brotli && /\bbr\b/.test(accepts) && !control.damage.has(path)
        ? await readFile(file + ".br").catch(() => null) : null;
      if (packedCopy) {
        sent = packedCopy;
        headers["Content-Encoding"] = "br";
      } else if (gzip && /\bgzip\b/.test(accepts)) {
        const key = file + (control.damage.get(path) || "");
        if (!packed.has(key)) packed.set(key, gzipSync(body, { level: 9 }));
        sent = packed.get(key);
        headers["Content-Encoding"] = "gzip";
      }
      response.writeHead(200, headers);
      response.end(sent);
      served.push({ path, bytes: body.length, sent: sent.length });
    } catch {
      response.writeHead(404).end();
    }
  });
  return Object.assign(control, await listenOnFreePort(server));
}

function damaged(body, how) {
  if (how === "truncate") return body.subarray(0, Math.floor(body.length / 2));
  if (how === "flip") {
    const copy = Buffer.from(body);
    copy[copy.length >> 1] ^= 0x10;
    return copy;
  }
  return body;
}

// Starts `server` on 127.0.0.1 at a port the system hands out; its `close` cuts the network for
// good, open keep-alive connections too.
async function listenOnFreePort(server) {
  const sockets = new Set();
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => {
      for (const socket of sockets) socket.destroy();
      if (server.listening) server.close(() => resolve());
      else resolve();
    }),
  };
}

function chromiumPath() {
  if (process.env.KNIFE_CHROMIUM) return process.env.KNIFE_CHROMIUM;
  try {
    return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
  } catch {
    throw new Error("no chromium on PATH; install Debian's chromium or set KNIFE_CHROMIUM");
  }
}

// WebGL through SwiftShader: a headless machine has no GPU. Background services stay off, so
// nothing reaches for the network but the page.
function launchOptions() {
  return {
    executablePath: chromiumPath(),
    headless: true,
    args: ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic",
      "--autoplay-policy=user-gesture-required"],
  };
}

export function launchBrowser() {
  return chromium.launch(launchOptions());
}

// A step that hangs fails the test instead of the whole run.
export const limit = { timeout: 240000 };
// A phone held upright.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// The built site served and one browser, shared by a test file's tests: started before the
// first, closed after the last. `site.url` is the site's address; `site.context(t, options)` a
// new browser context (its own storage and service workers) closed when test `t` ends.
export function siteAndBrowser() {
  const site = {
    server: null,
    browser: null,
    get url() {
      return site.server.url;
    },
    async context(t, options = phone) {
      const context = await site.browser.newContext(options);
      t.after(() => context.close());
      return context;
    },
  };
  before(async () => {
    site.server = await startServer();
    site.browser = await launchBrowser();
  });
  after(async () => {
    await site.browser?.close();
    await site.server?.close();
  });
  return site;
}

// A browser whose profile (IndexedDB included) lives in `profile` and outlasts the browser, as
// a phone's does when its browser is killed; `context` takes the options of a new context.
export function launchBrowserWithProfile(profile, context = {}) {
  return chromium.launchPersistentContext(profile, { ...launchOptions(), ...context });
}

// A page that keeps every console error and uncaught exception it sees.
// KNIFE_WEB_CPU_THROTTLE=4 runs every page on a quarter of the CPU, as a low-end phone would.
export async function openPage(context, url) {
  const page = await context.newPage();
  const throttle = Number(process.env.KNIFE_WEB_CPU_THROTTLE || 1);
  if (throttle > 1) await (await context.newCDPSession(page)).send("Emulation.setCPUThrottlingRate", { rate: throttle });
  page.errors = [];
  page.lines = [];
  page.on("console", (message) => {
    page.lines.push(message.text());
    if (message.type() === "error") page.errors.push(message.text());
  });
  page.on("pageerror", (error) => page.errors.push(String(error)));
  if (url) await page.goto(url);
  return page;
}

export function gameState(page) {
  return page.evaluate(() => window.knifeGame || null);
}

// Waits until the page's game report satisfies `accept` (a function of it, run in the page).
export async function waitForGame(page, accept, timeout = 60000) {
  await page.waitForFunction(accept, null, { timeout, polling: 100 });
  return gameState(page);
}

export const playing = () => window.knifeGame && window.knifeGame.state === "playing" && window.knifeGame.frame > 2;

export function describeUi(page) {
  return page.evaluate(() => JSON.parse(Module.ccall("knife_describe_ui", "string", [], [])));
}

// A point of the frame (pixels, origin bottom-left) in the page's CSS pixels: the frame is the
// whole canvas.
export async function pagePoint(page, ui, { x, y }) {
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const scale = box.width / ui.screen.width;
  return { x: box.left + x * scale, y: box.top + (ui.screen.height - y) * scale };
}

export function centreOf(rect) {
  return { x: rect.x + rect.width / 2, y: rect.y + rect.height / 2 };
}

export function findButton(ui, name) {
  const button = ui.buttons.find((b) => b.path.split("/").pop() === name);
  if (!button) throw new Error(`no shown button '${name}' among ${ui.buttons.map((b) => b.path).join(", ")}`);
  return button;
}

// One real touch (CDP touch input, as a phone's touch screen gives it): down, held, then up.
// Held long enough for the next knife to be ready, so mouse events a browser would make up at
// the release would throw it.
// One session per page, kept: a session's detaching takes the page's network emulation (offline)
// with it.
export async function touch(page, point, holdMs = 400) {
  page.touchSession ??= await page.context().newCDPSession(page);
  const cdp = page.touchSession;
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: point.x, y: point.y }] });
  await page.waitForTimeout(holdMs);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

// Waits for the saves to reach IndexedDB.
export function savesStored(page) {
  return page.waitForFunction(() => Module.engineStorage && !Module.engineStorage.busy, null, { timeout: 20000 });
}

// A front for `server` that passes every request on, holding those for the paths in `held` until
// release() (as a slow line delivers a large file late, and unlike the page's throttling it
// reaches a service worker's own fetches too), or until drop() cuts the ones held off, as a lost
// line would, and lets later ones pass. heldAskedFor resolves at the first request held. close() cuts it off, open connections too.
export async function holdBack(server, held) {
  const { request: httpRequest } = await import("node:http");
  let release;
  let dropping = false;
  let asked;
  const released = new Promise((resolve) => { release = resolve; });
  const heldAskedFor = new Promise((resolve) => { asked = resolve; });
  const front = createServer(async (request, response) => {
    if (held.includes(new URL(request.url, "http://127.0.0.1").pathname)) {
      asked();
      await released;
      // Cut off partway through the body: a connection cut before any answer the browser would
      // quietly try again itself.
      if (dropping) {
        response.writeHead(200, { "Content-Length": "1000000" });
        response.write(Buffer.alloc(1000));
        return setTimeout(() => request.socket.destroy(), 50);
      }
    }
    const upstream = httpRequest(new URL(request.url, server.url), { method: request.method, headers: request.headers },
      (answer) => {
        response.writeHead(answer.statusCode, answer.headers);
        answer.pipe(response);
      });
    upstream.on("error", () => response.writeHead(502).end());
    request.pipe(upstream);
  });
  return {
    ...(await listenOnFreePort(front)),
    release,
    // Resolves once a held file has been asked for.
    heldAskedFor,
    drop: () => {
      dropping = true;
      release();
      // Requests already waiting are cut off in this turn; the ones after it pass.
      setImmediate(() => { dropping = false; });
    },
  };
}
