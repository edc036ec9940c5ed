// The page around the game module: checks what the browser can do, downloads the game's files
// with a progress bar (and a retry when that fails), keeps them for offline starts (with the
// service worker, sw.js), keeps the canvas in portrait inside the screen's safe area, gives the
// game its command line, keeps the data folder in the browser's storage (IndexedDB), starts the
// sound on the first touch, pauses sound and frames while the page is hidden, and turns the
// phone's back button into the game's back action.
(function () {
  "use strict";
  // Written by scripts/build-web: the site's version, the downloaded parts and their sizes, and
  // where the game looks for its font.
  const SITE = /*SITE*/ { version: "dev", parts: {}, font: "" };
  const loading = document.getElementById("loading");
  const progress = document.getElementById("progress");
  const fill = document.getElementById("fill");
  const percent = document.getElementById("percent");
  const message = document.getElementById("message");
  const messageText = document.getElementById("message-text");
  const retry = document.getElementById("retry");
  const notice = document.getElementById("notice");
  const canvas = document.getElementById("canvas");
  const safe = document.getElementById("safe");
  const params = new URLSearchParams(location.search);
  // What the tests read: the shares shown over time, and when the game's first frame ran.
  const state = window.planetee = { version: SITE.version, progress: [], firstFrame: 0, frames: 0, paused: false,
                                  backs: 0 };

  // A message card: over the loading screen's sky before the game runs, over the game after.
  function showMessage(text, onRetry) {
    loading.hidden = !!state.firstFrame;
    progress.hidden = true;
    messageText.textContent = text;
    retry.hidden = !onRetry;
    retry.onclick = onRetry ? () => { message.hidden = true; onRetry(); } : null;
    message.hidden = false;
  }
  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
  }
  function showProgress(share) {
    const shown = Math.floor(share * 100);
    fill.style.width = shown + "%";
    percent.textContent = "Loading… " + shown + " %";
    progress.setAttribute("aria-valuenow", String(shown));
    const last = state.progress[state.progress.length - 1];
    if (!last || last.share !== shown) state.progress.push({ share: shown, at: performance.now() });
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    showMessage("Planetee needs a browser with WebAssembly. Please update your browser or try another one.");
    return;
  }

  // No page scroll, zoom, selection or callout under a finger: the canvas takes every gesture.
  for (const type of ["touchmove", "gesturestart", "gesturechange", "dblclick", "contextmenu", "selectstart"])
    document.addEventListener(type, e => { if (e.target !== retry) e.preventDefault(); }, { passive: false });
  document.addEventListener("touchstart", e => { if (e.touches.length > 1) e.preventDefault(); }, { passive: false });

  // Portrait 9:16, as large as the safe area allows, centred with bars around it (as the desktop window).
  const aspect = 9 / 16;
  function fit() {
    const area = safe.getBoundingClientRect();
    const width = Math.min(area.width, area.height * aspect), height = width / aspect;
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
    canvas.style.left = area.left + (area.width - width) / 2 + "px";
    canvas.style.top = area.top + (area.height - height) / 2 + "px";
    return { width, height };
  }
  const first = fit();
  window.addEventListener("resize", fit);
  window.addEventListener("orientationchange", fit);
  // The drawing size: the fitted size in device pixels, at most the game's reference size.
  const dpr = Math.min(window.devicePixelRatio || 1, 3);
  const drawWidth = Math.max(270, Math.min(1080, Math.round(first.width * dpr)));
  const drawHeight = Math.round(drawWidth / aspect);

  const args = ["--data-dir", "/data", "--window", drawWidth + "x" + drawHeight,
                "--time-service", params.get("time-service") || location.origin];
  for (const name of ["seed", "fixed-dt", "max-seconds", "autoplay", "panel"]) {
    if (params.has(name)) args.push("--" + name, params.get(name));
  }
  if (params.has("report")) args.push("--report", "/data/report.json");

  // The service worker keeps the site for offline starts. A new version it installed during an
  // earlier visit takes over now, before anything of the game is loaded, and the page reloads once.
  async function takeOverWaitingVersion() {
    if (!("serviceWorker" in navigator)) return false;
    let registration;
    try {
      registration = await navigator.serviceWorker.register("sw.js");
    } catch (e) {
      console.warn("planetee: no offline copy (" + e + ")");
      return false;
    }
    if (!registration.waiting || !navigator.serviceWorker.controller) return false;
    await new Promise(resolve => {
      navigator.serviceWorker.addEventListener("controllerchange", resolve, { once: true });
      registration.waiting.postMessage("activate");
      setTimeout(resolve, 5000);
    });
    location.reload();
    return true;
  }

  // Downloads the game's parts side by side; the bar shows the share of their bytes received.
  // A part that arrived is kept, so a retry fetches only what is missing.
  const FONT = "comfortaa-bold.ttf";
  const names = Object.keys(SITE.parts);
  const total = names.reduce((sum, name) => sum + SITE.parts[name], 0) || 1;
  const received = state.received = {};
  const bodies = {};
  function receivedShare() {
    let sum = 0;
    for (const name of names) sum += Math.min(received[name] || 0, SITE.parts[name]);
    return sum / total;
  }
  async function download(name) {
    if (bodies[name]) return;
    received[name] = 0;
    const response = await fetch(name, { cache: "no-cache" });
    if (!response.ok) throw new Error(name + ": HTTP " + response.status);
    const chunks = [];
    if (response.body && response.body.getReader) {
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        received[name] += value.length;
        showProgress(receivedShare());
      }
    } else {
      chunks.push(new Uint8Array(await response.arrayBuffer()));
    }
    const bytes = new Uint8Array(chunks.reduce((n, c) => n + c.length, 0));
    let at = 0;
    for (const c of chunks) { bytes.set(c, at); at += c.length; }
    received[name] = bytes.length;
    bodies[name] = bytes;
    showProgress(receivedShare());
    // The game's own font, for this page's texts too.
    if (name === FONT && window.FontFace && document.fonts) {
      new FontFace("Planetee", bytes).load().then(face => document.fonts.add(face), () => {});
    }
  }
  // The first visit stores what it downloaded in the version's cache (the service worker answers
  // from it from then on).
  async function keepForOffline() {
    if (!("caches" in window) || servedOffline) return;
    try {
      const cache = await caches.open("planetee-" + SITE.version);
      for (const name of names) {
        if (await cache.match(name)) continue;
        await cache.put(name, new Response(bodies[name], { headers: { "Content-Length": String(bodies[name].length) } }));
      }
    } catch (e) {
      console.warn("planetee: the offline copy could not be stored (" + e + ")");
    }
  }

  // Whether the service worker answered this page (from the offline copy) when it opened; the
  // first visit's downloads did not pass through it, even if it took over meanwhile.
  const servedOffline = !!(navigator.serviceWorker && navigator.serviceWorker.controller);

  // The data folder lives in IndexedDB; storage that is blocked or broken leaves the defaults in
  // memory, as a missing save does on the desktop.
  let storageReady = false;
  let syncing = false;
  function persist() {
    if (!storageReady || syncing) return;
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn("planetee: could not store the data folder:", err);
    });
  }
  function mountStorage() {
    FS.mkdir("/data");
    let idb = null;
    try { idb = window.indexedDB; } catch (e) { idb = null; }
    if (!idb) {
      showNotice("This browser blocks storage: your progress will not be kept after this visit.");
      return;
    }
    FS.mount(IDBFS, {}, "/data");
    addRunDependency("storage");
    FS.syncfs(true, function (err) {
      if (err) {
        console.warn("planetee: stored data could not be read, starting fresh:", err);
        showNotice("Your browser's storage could not be read: starting a new game.");
      } else {
        storageReady = true;
      }
      removeRunDependency("storage");
    });
  }
  // The font the page downloaded, where the game looks for it.
  function writeFont() {
    const font = bodies[FONT];
    if (!font || !SITE.font) return;
    FS.mkdirTree(SITE.font.substring(0, SITE.font.lastIndexOf("/")));
    FS.writeFile(SITE.font, font);
  }
  // A script of timed input events (tests), fetched into the file system before the start.
  function loadScript() {
    const url = params.get("script");
    if (!url) return;
    addRunDependency("script");
    fetch(url).then(r => r.text()).then(text => {
      // Kept with the site, so that an offline start replays it too.
      if ("caches" in window && !servedOffline)
        caches.open("planetee-" + SITE.version).then(c => c.put(url, new Response(text))).catch(() => {});
      FS.writeFile("/script.json", text);
      args.push("--script", "/script.json");
      removeRunDependency("script");
    }).catch(err => {
      console.error("planetee: cannot load the script " + url + ": " + err);
      removeRunDependency("script");
    });
  }

  // Browsers start sound only after a gesture: the first touch, click or key resumes it.
  let soundWanted = false;
  function audioContext() {
    const sdl = window.Module && Module.SDL2;
    return sdl && sdl.audioContext;
  }
  function unlockAudio() {
    soundWanted = true;
    const context = audioContext();
    if (context && context.state === "suspended" && !document.hidden) context.resume();
  }
  for (const type of ["pointerdown", "touchend", "keydown"])
    document.addEventListener(type, unlockAudio, { passive: true });

  // A hidden page (another app, a locked screen) stops its frames and its sound until it returns.
  function setPaused(paused) {
    if (!state.firstFrame || paused === state.paused) return;
    state.paused = paused;
    const context = audioContext();
    if (paused) {
      Module.pauseMainLoop();
      if (context && context.state === "running") context.suspend();
      persist();
    } else {
      Module.resumeMainLoop();
      if (context && soundWanted) context.resume();
    }
  }
  document.addEventListener("visibilitychange", () => setPaused(document.hidden));
  window.addEventListener("pagehide", persist);

  // The back button: the page keeps one history entry of its own above the start, so that back
  // comes here as a popstate instead of leaving; each one is the game's back action (Escape),
  // and the entry is put back. Leaving is the game's own decision.
  function sendBack() {
    ++state.backs;
    for (const type of ["keydown", "keyup"]) {
      const event = new KeyboardEvent(type, { key: "Escape", code: "Escape", keyCode: 27, which: 27, bubbles: true });
      if (event.keyCode !== 27) Object.defineProperty(event, "keyCode", { get: () => 27 });
      window.dispatchEvent(event);
    }
  }
  function holdBack() {
    if (!history.state || !history.state.planetee) history.pushState({ planetee: true }, "");
  }
  window.addEventListener("popstate", () => {
    if (gameRunning) {
      holdBack();
      sendBack();
    }
  });
  let gameRunning = false;

  function startGame() {
    showProgress(1);
    window.Module = {
      canvas: canvas,
      arguments: args,
      preRun: [mountStorage, writeFont, loadScript],
      print: text => console.log(text),
      printErr: text => (/\[error\]/.test(text) ? console.error(text) : console.log(text)),
      locateFile: path => path,
      instantiateWasm: function (imports, done) {
        WebAssembly.instantiate(bodies["planetee.wasm"], imports).then(r => done(r.instance, r.module), err => {
          console.error("planetee: the game module does not start: " + err);
          showMessage("Planetee could not start in this browser. Reload the page to try again.", () => location.reload());
        });
        return {};
      },
      getPreloadedPackage: name => (name.endsWith("planetee.data") ? bodies["planetee.data"].buffer : null),
      postMainLoop: function () {
        ++state.frames;
        if (state.firstFrame) return;
        state.firstFrame = performance.now();
        loading.hidden = true;
        gameRunning = true;
        holdBack();
        canvas.focus();
        if (document.hidden) setPaused(true);
      },
      onGameQuit: function () {
        gameRunning = false;
        persist();
        showMessage("Thanks for playing! Reload the page to play again.");
      },
      onAbort: function (what) {
        gameRunning = false;
        showMessage("Planetee stopped unexpectedly. Reload the page to try again.", () => location.reload());
        console.error("planetee: aborted: " + what);
      }
    };
    // Saves reach IndexedDB every two seconds and whenever the page is hidden or left.
    setInterval(persist, 2000);
    const script = document.createElement("script");
    script.src = URL.createObjectURL(new Blob([bodies["planetee.js"]], { type: "text/javascript" }));
    document.body.appendChild(script);
  }

  async function load() {
    loading.hidden = false;
    progress.hidden = false;
    showProgress(receivedShare());
    try {
      await Promise.all(names.map(download));
    } catch (e) {
      console.warn("planetee: download failed: " + e);
      showMessage("Planetee could not be downloaded. Check your connection and try again.", load);
      return;
    }
    await keepForOffline();
    // Tests hold the full bar on screen to photograph it (?hold-loading=1, then planetee.release()).
    if (params.has("hold-loading")) {
      state.heldAt = performance.now();
      await new Promise(resolve => { state.release = resolve; });
      state.releasedAt = performance.now();
    }
    startGame();
  }

  takeOverWaitingVersion().then(reloading => { if (!reloading) load(); });
})();
