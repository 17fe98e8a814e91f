"use strict";
// The page around the program: loading, checking every download, the offline copy and its
// updates, one tab at a time, and what to say when the game cannot start.
(function () {
  const canvas = document.getElementById("canvas");
  const insetProbe = document.getElementById("insets");
  const note = document.getElementById("note");
  // name -> { size, sha256 } of every file the page fetches itself, stamped in at build time.
  const files = JSON.parse(document.getElementById("files").textContent);
  const startFiles = ["index.js", "index.wasm", "index.data"];
  const streamedFiles = ["streamed.js", "streamed.data"];

  // A download whose bytes are not the build's, even after fetching it again past every cache.
  class Damaged extends Error {}
  // Something the browser lacks: the message says what.
  class Missing extends Error {}

  function showProblem(text) {
    document.getElementById("loading").hidden = true;
    document.getElementById("problem-text").textContent = text;
    document.getElementById("problem").hidden = false;
  }
  document.getElementById("problem-reload").addEventListener("click", () => location.reload());

  let noteTimer = 0;
  function showNote(text) {
    note.textContent = text;
    clearTimeout(noteTimer);
    noteTimer = setTimeout(() => { note.textContent = ""; }, 4000);
  }
  // Each of these is said once a page, however often it happens.
  const said = new Set();
  function sayOnce(text) {
    if (said.has(text)) return;
    said.add(text);
    showNote(text);
  }
  const noStorage = "Progress can't be saved in this browser window";
  // A browser may refuse any storage (a portal's frame with third-party storage blocked throws
  // at the first touch): the game plays on without it.
  function guarded(what, action, otherwise) {
    try {
      return action();
    } catch (error) {
      console.warn(what + " is not available here: " + error);
      sayOnce(noStorage);
      return otherwise;
    }
  }
  // The player learns once that saves fail; the store keeps trying, and says when it got through.
  function storageEvent(kind) {
    if (kind === "unavailable") sayOnce(noStorage);
    if (kind === "failed") showNote("Progress couldn't be saved. Trying again…");
    if (kind === "saved") showNote("Progress saved");
  }
  const session = {
    get: (key) => guarded("sessionStorage", () => sessionStorage.getItem(key), null),
    set: (key, value) => guarded("sessionStorage", () => sessionStorage.setItem(key, value)),
    remove: (key) => guarded("sessionStorage", () => sessionStorage.removeItem(key)),
  };

  // The safe-area insets in CSS pixels, read again whenever the viewport changes.
  function readInsets() {
    const style = getComputedStyle(insetProbe);
    Module.knifeInsets = {
      top: parseFloat(style.paddingTop) || 0, right: parseFloat(style.paddingRight) || 0,
      bottom: parseFloat(style.paddingBottom) || 0, left: parseFloat(style.paddingLeft) || 0,
    };
  }

  // A store address has no handler in a browser: its web page opens instead.
  function webAddress(url) {
    const store = /^market:\/\/details\?id=([\w.]+)/.exec(url);
    return store ? "https://play.google.com/store/apps/details?id=" + store[1] : url;
  }
  const openWindow = window.open.bind(window);
  window.open = (url, target, features) => openWindow(webAddress(String(url)), target || "_blank", features);

  // Browsers keep sound locked until a gesture: SDL resumes its audio context at the first
  // tap or key (emscripten's autoResumeAudioContext).
  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }

  // Hidden like a minimised window: the game stops its frames, the sound stops with it.
  document.addEventListener("visibilitychange", () => {
    const context = audioContext();
    if (!context || Module.knifeLeft) return;
    if (document.hidden) context.suspend();
    else if (navigator.userActivation ? navigator.userActivation.hasBeenActive : true) context.resume();
  });

  // The loading bar: bytes received of the files the program starts with.
  const received = {};
  const bar = document.getElementById("progress");
  function showProgress() {
    let total = 0;
    let got = 0;
    for (const name of startFiles) {
      total += files[name].size;
      got += Math.min(received[name] || 0, files[name].size);
    }
    const percent = total ? Math.floor((100 * got) / total) : 0;
    bar.firstElementChild.style.width = percent + "%";
    bar.setAttribute("aria-valuenow", String(percent));
  }

  // Fetches `name`, counting its bytes as they arrive; resolves to the whole body. `reload`
  // goes past the browser's cache and the worker's copy to the server.
  async function download(name, reload) {
    const response = await fetch(name, { cache: reload ? "reload" : "default" });
    if (!response.ok) throw new Error(name + ": " + response.status + " " + response.statusText);
    const reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      length += value.length;
      received[name] = length;
      showProgress();
    }
    const body = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      body.set(chunk, at);
      at += chunk.length;
    }
    return body;
  }

  function hex(bytes) {
    return Array.from(new Uint8Array(bytes), (byte) => byte.toString(16).padStart(2, "0")).join("");
  }

  // True when `body` is the build's `name`. Outside a secure context the browser has no digest
  // to offer (and no worker to keep a copy): the size is checked alone.
  async function intact(name, body) {
    if (body.length !== files[name].size) return false;
    if (!(window.crypto && crypto.subtle)) return true;
    return hex(await crypto.subtle.digest("SHA-256", body)) === files[name].sha256;
  }

  // A damaged copy may sit in a cache on the way: the second try goes to the server itself.
  async function downloadIntact(name) {
    for (const reload of [false, true]) {
      const body = await download(name, reload);
      if (await intact(name, body)) return body;
      console.warn(name + " arrived damaged (" + body.length + " of " + files[name].size + " bytes)" +
        (reload ? "" : "; fetching it again"));
    }
    throw new Damaged(name);
  }

  function integrityOf(name) {
    const bytes = files[name].sha256.match(/../g).map((pair) => parseInt(pair, 16));
    return "sha256-" + btoa(String.fromCharCode(...bytes));
  }

  // A script is fetched once, by the browser, with its digest: it runs those bytes or none.
  // Preloaded while the rest downloads; it counts on the bar once it is in.
  function preloadScript(name) {
    const link = document.createElement("link");
    link.rel = "preload";
    link.as = "script";
    link.href = name;
    link.integrity = integrityOf(name);
    link.addEventListener("load", () => {
      received[name] = files[name].size;
      showProgress();
    }, { once: true });
    document.head.appendChild(link);
  }

  function runScriptOnce(name) {
    return new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = name;
      script.integrity = integrityOf(name);
      script.addEventListener("load", resolve, { once: true });
      script.addEventListener("error", () => {
        script.remove();
        reject(new Damaged(name));
      }, { once: true });
      document.body.appendChild(script);
    });
  }

  // A script that did not run is fetched once more past every cache (which then hold the
  // server's current bytes): a line that is down fails here, and a file damaged on the server
  // fails its digest again.
  async function runScript(name) {
    try {
      return await runScriptOnce(name);
    } catch (error) {
      console.warn(name + " did not arrive whole; fetching it again");
      await (await fetch(name, { cache: "reload" })).arrayBuffer();
      return runScriptOnce(name);
    }
  }

  // The worker keeps the offline copy: it stores what it serves, so on a first visit the page
  // waits (briefly) for it to take over before fetching anything, and nothing is fetched twice.
  // Resolves to its registration, or null without one.
  function workerInCharge() {
    if (!("serviceWorker" in navigator)) return Promise.resolve(null);
    const registered = Promise.resolve()
      .then(() => navigator.serviceWorker.register("sw.js", { updateViaCache: "none" }))
      .catch((error) => {
        console.warn("no offline copy: " + error);
        return null;
      });
    if (navigator.serviceWorker.controller) return registered;
    return Promise.race([
      new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve, { once: true })),
      // Without a worker the page goes on at once.
      registered.then((registration) => (registration ? new Promise(() => {}) : undefined)),
      new Promise((resolve) => setTimeout(resolve, 3000)),
    ]).then(() => registered);
  }

  // A worker that finished installing a newer release waits until the page asks it to take over.
  function waitUntilInstalled(worker) {
    return new Promise((resolve) => {
      const check = () => {
        if (worker.state === "installing") return;
        worker.removeEventListener("statechange", check);
        resolve(worker.state === "installed");
      };
      worker.addEventListener("statechange", check);
      check();
    });
  }

  // The new release takes over and the page loads again, served by it.
  function restartWith(worker) {
    navigator.serviceWorker.addEventListener("controllerchange", () => location.reload(), { once: true });
    worker.postMessage("take-over");
  }

  // Before anything runs: a newer release the worker found (now, or on an earlier visit) is used
  // at once. Offline, or on a slow line, the release at hand plays.
  // A first visit has nothing older to replace (the worker it just installed is the release).
  const revisit = Boolean(navigator.serviceWorker && navigator.serviceWorker.controller);
  const updateCheckWait = 3000;
  async function newerRelease(registration) {
    if (!registration || !revisit) return null;
    if (!registration.waiting && !registration.installing) {
      await Promise.race([registration.update().catch(() => {}), new Promise((resolve) => setTimeout(resolve, updateCheckWait))]);
    }
    if (registration.installing) {
      document.querySelector("#loading .caption").textContent = "Updating…";
      await waitUntilInstalled(registration.installing);
    }
    return registration.waiting;
  }

  let release = null;
  async function newerReleaseFound() {
    if (!release) return false;
    await release.update().catch(() => {});
    return Boolean(release.installing || release.waiting);
  }

  // A release found while the game plays is offered at the home screen, never during a stage.
  function offerUpdates(registration) {
    if (!registration) return;
    const button = document.getElementById("update");
    let offered = null;
    const offer = async (worker) => {
      if (offered || !(await waitUntilInstalled(worker))) return;
      offered = worker;
      button.addEventListener("click", () => restartWith(worker), { once: true });
      // Shown only while the home screen is: a stage is never cut short by it.
      setInterval(() => { button.hidden = !(window.knifeGame && window.knifeGame.home); }, 500);
    };
    if (registration.waiting) offer(registration.waiting);
    registration.addEventListener("updatefound", () => offer(registration.installing));
  }

  // Once both packages are in, the worker completes its copy with what the page needs to start.
  function completeOfflineCopy() {
    if (!navigator.serviceWorker || !navigator.serviceWorker.controller) return;
    navigator.serviceWorker.addEventListener("message", (event) => {
      if (event.data === "offline-ready") Module.knifeOffline = true;
    });
    // The document, its script and style came before the worker did.
    const needed = ["./", "page.js", "page.css", ...startFiles, ...streamedFiles];
    navigator.serviceWorker.ready.then((registration) => registration.active.postMessage({ complete: needed }));
  }

  // The art and music the first stages do not need: a second package, fetched (through the worker,
  // which keeps it) once the game plays, and written into the running program's files; the game
  // waits for a picture of it only when a stage needs one (AssetArrival).
  function fetchStreamed() {
    return downloadIntact("streamed.data");
  }
  // file_packager's loader asks for its data by name: the page hands over what it fetched.
  const packages = {};
  function addStreamed(data) {
    packages["streamed.data"] = data;
    return runScript("streamed.js");
  }
  // A line lost on the way is tried again when the browser is back online, or after a while: a
  // stage waiting for these pictures would otherwise wait for good. Damage is not the line's:
  // the game stops to say so.
  const streamRetryWait = 5000;
  function streamTheRest() {
    fetchStreamed().then((parts) => {
      if (Module.knifeLeft) return undefined;
      return addStreamed(parts).then(() => {
        Module.knifeStreamed = true;
        completeOfflineCopy();
      });
    }).catch(async (error) => {
      // The server may have a newer release than this page: that one is offered at the home screen.
      if (error instanceof Damaged) return (await newerReleaseFound()) ? undefined : failed(error);
      console.warn("the rest of the art did not arrive (" + error + "); trying again");
      let tried = false;
      const again = () => {
        if (tried) return;
        tried = true;
        window.removeEventListener("online", again);
        streamTheRest();
      };
      window.addEventListener("online", again);
      setTimeout(again, streamRetryWait);
      return undefined;
    });
  }

  // One tab plays at a time: the saves belong to the tab that holds this lock. A tab that
  // takes over waits for the one it took from to say its saves are stored. Where the browser
  // refuses locks or channels, this tab simply plays.
  const lockName = "knifegame-saves";
  const tabs = guarded("BroadcastChannel", () => ("BroadcastChannel" in window ? new BroadcastChannel("knifegame-tabs") : null), null);
  const takeOverFlag = "knifegame-take-over";
  const handOverWait = 5000;
  function holdTheGame(steal) {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      const options = steal ? { steal: true } : { ifAvailable: true };
      Promise.resolve().then(() => navigator.locks.request(lockName, options, (lock) => {
        resolve(Boolean(lock));
        // Held for the page's life, or until another tab takes it.
        return lock ? new Promise(() => {}) : null;
      })).catch((error) => {
        if (error.name === "AbortError") return leave();
        console.warn("Web Locks are not available here: " + error);
        resolve(true);
        return undefined;
      });
    });
  }

  function savesHandedOver() {
    if (!tabs) return Promise.resolve();
    return Promise.race([
      new Promise((resolve) => tabs.addEventListener("message", (event) => {
        if (event.data === "saved") resolve();
      })),
      new Promise((resolve) => setTimeout(resolve, handOverWait)),
    ]);
  }

  // Takes the saves from whichever tab holds them, once that tab says it stored them (or the
  // other tab is gone by then: nothing to wait for).
  async function takeOver() {
    if (await holdTheGame(false)) return;
    const handedOver = savesHandedOver();
    await holdTheGame(true);
    await handedOver;
  }

  async function ownTheSaves() {
    if (session.get(takeOverFlag)) {
      session.remove(takeOverFlag);
      return takeOver();
    }
    if (await holdTheGame(false)) return undefined;
    document.getElementById("elsewhere").hidden = false;
    await new Promise((resolve) => document.getElementById("play-here").addEventListener("click", resolve, { once: true }));
    document.getElementById("elsewhere").hidden = true;
    return takeOver();
  }

  // Another tab took the game: this one saves, stops and says where the game went. A store
  // that cannot write does not hold the other tab up for longer than a hand-over may take.
  async function leave() {
    Module.knifeLeft = true;
    if (Module.knifeRunning) Module.ccall("knife_leave", null, [], []);
    const context = audioContext();
    if (context) context.suspend();
    const givenUp = Date.now() + handOverWait;
    while (Module.engineStorage && Module.engineStorage.busy && Date.now() < givenUp) {
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    if (tabs) tabs.postMessage("saved");
    document.getElementById("loading").hidden = true;
    document.getElementById("elsewhere").hidden = false;
    document.getElementById("play-here").addEventListener("click", () => {
      session.set(takeOverFlag, "1");
      location.reload();
    }, { once: true });
  }

  // The browser may drop an origin's storage under pressure unless asked to keep it.
  function keepSaves() {
    guarded("storage.persist", () => {
      if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().catch((error) => console.warn("storage not kept: " + error));
      }
    });
  }

  // What the game needs of the browser, said plainly before anything is downloaded.
  function checkBrowser() {
    if (typeof WebAssembly !== "object" || typeof WebAssembly.compile !== "function") {
      throw new Missing("This browser does not run WebAssembly, which the game is made of. " +
        "Turn it on, or open the game in an up-to-date browser.");
    }
    const probe = document.createElement("canvas");
    const gl = probe.getContext("webgl2") || probe.getContext("webgl");
    const spare = gl && gl.getExtension("WEBGL_lose_context");
    if (spare) spare.loseContext();
    if (!gl) {
      throw new Missing("This browser has WebGL turned off or unavailable, and the game draws with it. " +
        "Turn on hardware acceleration, or open the game in another browser.");
    }
  }

  window.Module = {
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    engineNote: showNote,
    engineStorageEvent: storageEvent,
    knifePageEvent: (name) => {
      if (name === "exited") document.getElementById("exited").hidden = false;
      if (name === "playing") {
        Module.knifeRunning = true;
        // Taken over while it was starting: it stops before anything is played.
        if (Module.knifeLeft) Module.ccall("knife_leave", null, [], []);
        else if (Module.knifeStreamed) completeOfflineCopy();
        else streamTheRest();
      }
    },
    engineFirstSave: keepSaves,
    onRuntimeInitialized: () => { document.getElementById("loading").hidden = true; },
  };
  document.getElementById("again").addEventListener("click", () => location.reload());
  readInsets();
  window.addEventListener("resize", readInsets);
  showProgress();

  // The program, its code and its data fetched side by side and checked; it runs once all three
  // are here and this tab holds the saves.
  async function start() {
    checkBrowser();
    const registration = await workerInCharge();
    const newer = await newerRelease(registration);
    if (newer) return restartWith(newer);
    release = registration;
    offerUpdates(registration);
    document.getElementById("icon").href = "icon-192.png";
    preloadScript("index.js");
    const wasm = downloadIntact("index.wasm").then((bytes) => WebAssembly.compile(bytes));
    const data = downloadIntact("index.data");
    // A seeded run replays the desktop's line frame for frame: it never waits for a picture, so it
    // starts with everything.
    const seeded = new URLSearchParams(location.search).has("seed");
    if (seeded) preloadScript("streamed.js");
    const streamed = seeded ? fetchStreamed() : null;
    const [compiled, packed, rest] = await Promise.all([wasm, data, streamed, ownTheSaves()]);
    if (Module.knifeLeft) return undefined;
    Module.instantiateWasm = (imports, receive) => {
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled));
      return {};
    };
    packages["index.data"] = packed;
    Module.getPreloadedPackage = (name) => packages[name].buffer;
    // Added before the program: the package joins the first one's files at its start.
    if (rest) {
      await addStreamed(rest);
      Module.knifeStreamed = true;
    }
    return runScript("index.js");
  }

  function failed(error) {
    console.error("the game could not be loaded: " + error);
    Module.knifeLeft = true;
    if (Module.knifeRunning) Module.ccall("knife_leave", null, [], []);
    if (error instanceof Missing) showProblem(error.message);
    else if (error instanceof Damaged) showProblem("The download was damaged. Reload to try again");
    else showProblem("The game could not be loaded. Check the connection and reload.");
  }
  start().catch(failed);
})();
