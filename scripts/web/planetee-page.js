// The page around the game module: checks what the browser can do; downloads the game's parts
// with a progress bar (a failed download resumes where it stopped when the player tries again,
// and the bar never goes back); starts the game once the first screens' files are there and
// downloads the rest in the background, holding the game with a small progress mark when it
// needs a file still on its way; keeps the parts for offline starts (with the service worker,
// sw.js); keeps the canvas in portrait inside the screen's safe area and asks for portrait when
// a phone is held sideways; gives the game its command line; keeps the data folder in the
// browser's storage (IndexedDB); answers the game's web requests (the time-stamp service falls
// back to its host's clock); starts the sound on the first touch; pauses sound and frames while
// the page is hidden; turns the phone's back button into the game's back action, and leaves the
// page when the game quits.
(function () {
  "use strict";
  // Written by scripts/build-web: the site's version, its parts (the compressed file, the plain
  // one, their sizes) and where the game looks for its font.
  const SITE = /*SITE*/ { version: "dev", parts: {}, font: "" };
  const $ = id => document.getElementById(id);
  const loading = $("loading"), progress = $("progress"), fill = $("fill"), percent = $("percent");
  const message = $("message"), messageText = $("message-text"), retry = $("retry"), notice = $("notice");
  const canvas = $("canvas"), safe = $("safe"), waiting = $("waiting"), waitingText = $("waiting-text");
  const turn = $("turn");
  const params = new URLSearchParams(location.search);
  // What the tests read: the shares shown over time, when the game's first frame ran, when its
  // first screen took taps, and the waits for late files.
  const state = window.planetee = { version: SITE.version, progress: [], firstFrame: 0, tappable: 0, frames: 0,
                                  paused: false, backs: 0, waits: [], laterDone: 0, resumed: 0 };

  // A message card: over the loading screen's sky before the game runs, over the game after.
  function showMessage(text, button, onButton) {
    loading.hidden = !!state.firstFrame;
    progress.hidden = true;
    messageText.textContent = text;
    retry.textContent = button || "";
    retry.hidden = !onButton;
    retry.onclick = onButton ? () => { message.hidden = true; onButton(); } : null;
    message.hidden = false;
  }
  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
  }
  let shownShare = 0;
  function showProgress(share) {
    // Never backwards: a host that ignores a resumed range sends the part again from its start.
    const shown = Math.max(shownShare, Math.min(100, Math.floor(share * 100)));
    shownShare = shown;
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
  // The game draws with WebGL (asked once the downloads have started: making a context takes a while).
  function hasWebGL() {
    const probe = document.createElement("canvas");
    return !!(probe.getContext("webgl2") || probe.getContext("webgl"));
  }

  // No page scroll, zoom, selection or callout under a finger: the canvas takes every gesture.
  for (const type of ["touchmove", "gesturestart", "gesturechange", "dblclick", "contextmenu", "selectstart"])
    document.addEventListener(type, e => { if (e.target !== retry) e.preventDefault(); }, { passive: false });
  document.addEventListener("touchstart", e => { if (e.touches.length > 1) e.preventDefault(); }, { passive: false });

  // Portrait 9:16, as large as the safe area allows, centred with bars around it (as the desktop
  // window). A phone held sideways would show it a finger wide: it is asked to turn instead.
  const aspect = 9 / 16;
  const touchScreen = !!(window.matchMedia && matchMedia("(pointer: coarse)").matches) || navigator.maxTouchPoints > 0;
  function sideways() {
    return touchScreen && window.innerWidth > window.innerHeight && window.innerHeight < 600;
  }
  function fit() {
    const area = safe.getBoundingClientRect();
    const width = Math.min(area.width, area.height * aspect), height = width / aspect;
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
    canvas.style.left = area.left + (area.width - width) / 2 + "px";
    canvas.style.top = area.top + (area.height - height) / 2 + "px";
    turn.hidden = !sideways();
    updateLoop();
    return { width, height };
  }
  // The drawing size: the portrait fit in device pixels, at most the game's reference size. A
  // page opened sideways draws for the portrait screen it will be turned to.
  const dpr = Math.min(window.devicePixelRatio || 1, 3);
  const portraitWidth = Math.min(window.innerWidth, window.innerHeight);
  const portraitHeight = Math.max(window.innerWidth, window.innerHeight);
  const fitted = sideways() ? Math.min(portraitWidth, portraitHeight * aspect) : null;
  const first = fit();
  window.addEventListener("resize", fit);
  window.addEventListener("orientationchange", fit);
  const drawWidth = Math.max(270, Math.min(1080, Math.round((fitted || first.width) * dpr)));
  const drawHeight = Math.round(drawWidth / aspect);

  const args = ["--data-dir", "/data", "--window", drawWidth + "x" + drawHeight,
                "--time-service", params.get("time-service") || location.origin];
  for (const name of ["seed", "fixed-dt", "max-seconds", "autoplay", "panel"]) {
    if (params.has(name)) args.push("--" + name, params.get(name));
  }
  if (params.has("report")) args.push("--report", "/data/report.json");

  // The service worker keeps the site for offline starts. A new version it installed during an
  // earlier visit takes over now, before anything of the game is loaded, and the page reloads once.
  // The registration (which fetches sw.js) runs beside the downloads: only a page the service
  // worker already answers can have a version waiting, and that is known without the network.
  async function takeOverWaitingVersion() {
    if (!("serviceWorker" in navigator)) return false;
    const registered = navigator.serviceWorker.register("sw.js").catch(e => {
      console.warn("planetee: no offline copy (" + e + ")");
      return null;
    });
    if (!navigator.serviceWorker.controller) return false;
    const registration = (await navigator.serviceWorker.getRegistration().catch(() => null)) || (await registered);
    if (!registration || !registration.waiting) return false;
    await new Promise(resolve => {
      navigator.serviceWorker.addEventListener("controllerchange", resolve, { once: true });
      registration.waiting.postMessage("activate");
      setTimeout(resolve, 5000);
    });
    location.reload();
    return true;
  }
  // Whether the service worker answered this page (from the offline copy) when it opened; the
  // first visit's downloads did not pass through it, even if it took over meanwhile.
  const servedOffline = !!(navigator.serviceWorker && navigator.serviceWorker.controller);

  // ---- Downloads --------------------------------------------------------------------------
  // Each part crosses the network compressed (by the build, so every host sends the same bytes)
  // and is decompressed here; a browser that cannot decompress takes the plain file.
  const inflates = typeof DecompressionStream === "function";
  const partFile = part => (inflates ? part.file : part.raw);
  const partBytes = part => (inflates ? part.bytes : part.rawBytes);
  const isGzip = bytes => bytes.length > 2 && bytes[0] === 0x1f && bytes[1] === 0x8b;
  const downloads = {};
  // Fetches a part whole, resuming with a range request where the last try stopped; onChunk
  // hears of each new chunk. A host that ignores the range sends the part from its start: the
  // bytes already received are skipped (a part's name is its content, so they are the same).
  async function fetchPart(part, onChunk) {
    const file = partFile(part);
    const d = downloads[file] || (downloads[file] = { chunks: [], received: 0, bytes: null });
    if (d.bytes) return d.bytes;
    const headers = d.received ? { Range: "bytes=" + d.received + "-" } : {};
    const response = await fetch(file, { headers });
    let skip = 0;
    if (d.received && response.status === 206 &&
        (response.headers.get("Content-Range") || "").startsWith("bytes " + d.received + "-")) {
      ++state.resumed;
    } else if (response.status === 200) {
      skip = d.received;
    } else {
      throw new Error(file + ": HTTP " + response.status);
    }
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      let chunk = value;
      if (skip) {
        if (skip >= chunk.length) { skip -= chunk.length; continue; }
        chunk = chunk.subarray(skip);
        skip = 0;
      }
      d.chunks.push(chunk);
      d.received += chunk.length;
      onChunk(chunk);
    }
    const bytes = new Uint8Array(d.received);
    let at = 0;
    for (const c of d.chunks) { bytes.set(c, at); at += c.length; }
    d.bytes = bytes;
    d.chunks = [bytes];
    keep(file, bytes);
    return bytes;
  }
  // The first visit stores each part it downloaded where the service worker looks for it.
  function keep(file, bytes) {
    if (!("caches" in window) || servedOffline) return;
    caches.open("planetee-parts")
      .then(cache => cache.put(file, new Response(bytes, { headers: { "Content-Length": String(bytes.length) } })))
      .catch(e => console.warn("planetee: the offline copy could not be stored (" + e + ")"));
  }
  async function inflate(bytes) {
    if (!inflates || !isGzip(bytes)) return bytes;  // a host may have decompressed it on the way
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }
  // A pack: "PLTPACK1", the index's length (4 bytes, little-endian), the index (JSON: path and
  // size of each file), then the files. Reads packs as their bytes arrive; onFile(path, bytes).
  function packReader(onFile) {
    let buffer = new Uint8Array(0), index = null, next = 0;
    return function push(chunk) {
      const joined = new Uint8Array(buffer.length + chunk.length);
      joined.set(buffer);
      joined.set(chunk, buffer.length);
      buffer = joined;
      if (!index) {
        if (buffer.length < 12) return;
        if (new TextDecoder().decode(buffer.subarray(0, 8)) !== "PLTPACK1") throw new Error("not a pack");
        const length = new DataView(buffer.buffer, buffer.byteOffset).getUint32(8, true);
        if (buffer.length < 12 + length) return;
        index = JSON.parse(new TextDecoder().decode(buffer.subarray(12, 12 + length)));
        buffer = buffer.slice(12 + length);
      }
      let at = 0;
      while (next < index.length && buffer.length - at >= index[next].size) {
        onFile(index[next].path, buffer.slice(at, at + index[next].size));
        at += index[next].size;
        ++next;
      }
      if (at) buffer = buffer.slice(at);
    };
  }

  // What the start waits for: the runtime, the module, the font, the authored data and the
  // first screens' pack. The bar shows the share of their bytes received.
  const FIRST = ["js", "wasm", "font", "data", "first"].filter(key => SITE.parts[key]);
  const total = FIRST.reduce((sum, key) => sum + partBytes(SITE.parts[key]), 0) || 1;
  let received = 0;
  const bodies = {};
  const firstFiles = [];
  // One download per part at a time: a retry joins the one still running.
  const running = {};
  function download(key) {
    if (!running[key]) running[key] = unpackPart(key).catch(e => { delete running[key]; throw e; });
    return running[key];
  }
  // The module compiles while it downloads, where the browser can (from the decompressed
  // stream); otherwise, or when that fails, from its bytes once they are all there.
  let compiled = null;
  function streamingCompiler() {
    if (!inflates || typeof WebAssembly.compileStreaming !== "function") return null;
    const stream = new DecompressionStream("gzip");
    const writer = stream.writable.getWriter();
    compiled = WebAssembly.compileStreaming(new Response(stream.readable, { headers: { "Content-Type": "application/wasm" } }));
    compiled.catch(() => {});
    let first = true;
    return {
      push(chunk) {
        if (first && !isGzip(chunk)) writer.abort();  // a host decompressed it on the way
        first = false;
        writer.write(chunk).catch(() => {});
      },
      end() { writer.close().catch(() => {}); },
      // A failed download compiles from its bytes after the retry.
      abort() { writer.abort().catch(() => {}); compiled = null; }
    };
  }
  async function unpackPart(key) {
    const compiler = key === "wasm" && !downloads[partFile(SITE.parts[key])] ? streamingCompiler() : null;
    let fetched;
    try {
      fetched = await fetchPart(SITE.parts[key], chunk => {
        received += chunk.length;
        showProgress(received / total);
        if (compiler) compiler.push(chunk);
      });
    } catch (e) {
      if (compiler) compiler.abort();
      throw e;
    }
    if (compiler) compiler.end();
    const bytes = await inflate(fetched);
    if (key === "data" || key === "first") packReader((path, data) => firstFiles.push([path, data]))(bytes);
    bodies[key] = bytes;
    // The game's own font, for this page's texts too.
    if (key === "font" && window.FontFace && document.fonts)
      new FontFace("Planetee", bytes).load().then(face => document.fonts.add(face), () => {});
  }

  // The later pack, in the background once the game runs: each file goes into the file system
  // as it arrives and the game hears of it. A failure tries again, resuming, after a pause.
  const laterPart = SITE.parts.later;
  let laterReceived = 0;
  function writeFile(path, data) {
    FS.mkdirTree(path.substring(0, path.lastIndexOf("/")) || "/");
    FS.writeFile(path, data);
  }
  async function downloadLater() {
    if (!laterPart) return;
    // Tests hold the later pack back to see the game wait for it (?hold-later=1, then planetee.releaseLater()).
    if (params.has("hold-later")) await new Promise(resolve => { state.releaseLater = resolve; });
    const unpack = packReader((path, data) => {
      writeFile(path, data);
      Module.ccall("planetee_file_arrived", null, ["string"], [path]);
      fileArrived();
    });
    const file = partFile(laterPart);
    let feed = unpack, finish = () => Promise.resolve();
    // Decompressed as it arrives, so the first files are there long before the last.
    if (inflates) {
      const stream = new DecompressionStream("gzip");
      const writer = stream.writable.getWriter();
      const reader = stream.readable.getReader();
      const pumped = (async () => {
        for (;;) {
          const { done, value } = await reader.read();
          if (done) return;
          unpack(value);
        }
      })();
      feed = chunk => { writer.write(chunk); };
      finish = () => writer.close().then(() => pumped);
    }
    for (let attempt = 0; ; ++attempt) {
      try {
        // Each new chunk goes on at once; a resumed range continues the same stream.
        await fetchPart(laterPart, chunk => {
          laterReceived += chunk.length;
          updateWaiting();
          feed(chunk);
        });
        await finish();
        state.laterDone = performance.now();
        return;
      } catch (e) {
        console.warn("planetee: the background download stopped (" + e + "), trying again");
        await new Promise(r => setTimeout(r, Math.min(30000, 2000 * 2 ** Math.min(attempt, 4))));
      }
    }
  }

  // ---- The game's file system, requests and frames --------------------------------------------
  // The data folder lives in IndexedDB; storage that is blocked or broken leaves the defaults in
  // memory, as a missing save does on the desktop.
  let storageReady = false;
  let syncing = false;
  function persist(done) {
    if (!storageReady || syncing) {
      if (done) done();
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn("planetee: could not store the data folder:", err);
      if (done) done();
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
  // The first screens' files and the font, where the game looks for them.
  function writeFirstFiles() {
    for (const [path, data] of firstFiles) writeFile(path, data);
    firstFiles.length = 0;
    if (bodies.font && SITE.font) writeFile(SITE.font, bodies.font);
  }
  // A script of timed input events (tests), fetched into the file system before the start.
  function loadScript() {
    const url = params.get("script");
    if (!url) return;
    addRunDependency("script");
    fetch(url).then(r => r.text()).then(text => {
      FS.writeFile("/script.json", text);
      args.push("--script", "/script.json");
      removeRunDependency("script");
    }).catch(err => {
      console.error("planetee: cannot load the script " + url + ": " + err);
      removeRunDependency("script");
    });
  }

  // The game's web requests. The time-stamp service comes first; where the host has none (a
  // plain static host answers 404), the time is the host's own clock: the Date header of a
  // fresh answer from the site's host (not cached: the service worker passes it by, and the
  // browser's cache is skipped), plus its Age when a cache in between kept it.
  const SERVICE = /\/timestamp\.php$/;
  function hostClock(response) {
    const date = Date.parse(response.headers.get("Date") || "");
    if (!isFinite(date)) return 0;
    const age = parseInt(response.headers.get("Age") || "0", 10);
    return Math.floor(date / 1000) + (age > 0 ? age : 0);
  }
  // A host found without a service is asked for its clock alone for a day (no request that
  // fails at every start), then the service is tried again.
  const NO_SERVICE = "planetee-no-time-service";
  function remembered() {
    try { return Date.now() - Number(localStorage.getItem(NO_SERVICE) || 0) < 86400000; } catch (e) { return false; }
  }
  function remember() {
    try { localStorage.setItem(NO_SERVICE, String(Date.now())); } catch (e) { /* storage blocked */ }
  }
  async function httpGet(url, signal) {
    if (!SERVICE.test(new URL(url, location.href).pathname)) {
      const r = await fetch(url, { signal });
      return { status: r.status, text: await r.text() };
    }
    let answer = null, clock = 0;
    if (!remembered()) {
      try {
        const r = await fetch(url, { signal, cache: "no-store" });
        answer = { status: r.status, text: await r.text() };
        if (r.status === 200 && /^\s*\d+\s*$/.test(answer.text)) return answer;
        // The host answered, without a service: its own clock is there if it is the site's host.
        if (r.status === 404 || r.status === 405 || r.status === 200) remember();
        if (new URL(r.url || url, location.href).origin === location.origin) clock = hostClock(r);
      } catch (e) {
        if (signal && signal.aborted) throw e;
      }
    }
    if (!clock) {
      // A HEAD request of the page's folder: the service worker passes it to the host.
      try {
        const r = await fetch(new URL("./", location.href), { method: "HEAD", signal, cache: "no-store" });
        clock = hostClock(r);
      } catch (e) {
        if (signal && signal.aborted) throw e;
      }
    }
    if (clock) {
      state.timeFrom = "host clock";
      return { status: 200, text: String(clock) };
    }
    if (answer) return answer;
    throw new Error("no answer from the time-stamp service or the site's host");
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

  // The frames run unless the page is hidden (another app, a locked screen: the sound stops
  // too), the phone is held sideways, or the game waits for a file still on its way.
  let waitingForFiles = false;
  function updateLoop() {
    if (!state.firstFrame || !gameRunning) return;
    const paused = document.hidden || !turn.hidden || waitingForFiles;
    if (paused === state.paused) return;
    state.paused = paused;
    const context = audioContext();
    if (paused) {
      Module.pauseMainLoop();
      if (document.hidden && context && context.state === "running") context.suspend();
      persist();
    } else {
      Module.resumeMainLoop();
      if (context && soundWanted && context.state !== "running") context.resume();
    }
  }
  document.addEventListener("visibilitychange", updateLoop);
  window.addEventListener("pagehide", () => persist());
  let unloading = false;
  window.addEventListener("beforeunload", () => { unloading = true; });

  // A frame needed a file of the later pack: the frames wait, with a small mark of that pack's
  // progress, until the next file arrives (the game asks again if it needs more).
  let hideWaiting = 0;
  function updateWaiting() {
    if (waiting.hidden || !laterPart) return;
    const share = Math.floor(100 * Math.min(1, laterReceived / partBytes(laterPart)));
    waitingText.textContent = "Loading… " + share + " %";
  }
  function onWaitingForFiles() {
    clearTimeout(hideWaiting);
    if (!waitingForFiles) state.waits.push({ at: performance.now() });
    waitingForFiles = true;
    waiting.hidden = false;
    updateWaiting();
    updateLoop();
  }
  function fileArrived() {
    if (!waitingForFiles) return;
    waitingForFiles = false;
    state.waits[state.waits.length - 1].until = performance.now();
    updateLoop();
    // Hidden only once the frames run on without asking again.
    hideWaiting = setTimeout(() => { if (!waitingForFiles) waiting.hidden = true; }, 300);
  }

  // The back button: the page keeps one history entry of its own above the start, so that back
  // comes here as a popstate instead of leaving; each one is the game's back action (Escape),
  // and the entry is put back. When the game quits, the page leaves the way the platform does.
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
  // Leaving: back past the page's own history entry to where the player came from (a tab goes
  // back; an installed app at its first entry closes, or is closed by window.close). Where the
  // browser stays on the page, it offers to play again instead of a dead page.
  function leave() {
    state.left = performance.now();
    const ours = history.state && history.state.planetee ? 2 : 1;
    if (history.length > ours) history.go(-ours);
    setTimeout(() => {
      try { window.close(); } catch (e) { /* not a window the page may close */ }
      setTimeout(() => {
        if (document.visibilityState === "visible")
          showMessage("Thanks for playing!", "Play again", () => location.reload());
      }, 500);
    }, 800);
  }

  function startGame() {
    showProgress(1);
    window.Module = {
      canvas: canvas,
      arguments: args,
      preRun: [mountStorage, writeFirstFiles, loadScript],
      print: text => console.log(text),
      printErr: text => {
        // The splash's end: the first screen that takes taps.
        if (!state.tappable && /splash: hidden/.test(text)) state.tappable = performance.now();
        return /\[error\]/.test(text) ? console.error(text) : console.log(text);
      },
      locateFile: path => path,
      httpGet: httpGet,
      onWaitingForFiles: onWaitingForFiles,
      instantiateWasm: function (imports, done) {
        const fromBytes = () => WebAssembly.instantiate(bodies.wasm, imports).then(r => [r.instance, r.module]);
        const start = compiled
          ? compiled.then(module => WebAssembly.instantiate(module, imports).then(instance => [instance, module]), fromBytes)
          : fromBytes();
        start.then(([instance, module]) => done(instance, module), err => {
          console.error("planetee: the game module does not start: " + err);
          showMessage("Planetee could not start in this browser.", "Try again", () => location.reload());
        });
        return {};
      },
      // The game knows whether the browser is online (no videos offered offline, say).
      onRuntimeInitialized: function () {
        const online = () => Module.ccall("planetee_set_online", null, ["number"], [navigator.onLine ? 1 : 0]);
        online();
        window.addEventListener("online", online);
        window.addEventListener("offline", online);
      },
      postMainLoop: function () {
        ++state.frames;
        if (state.firstFrame) return;
        state.firstFrame = performance.now();
        loading.hidden = true;
        gameRunning = true;
        holdBack();
        canvas.focus();
        updateLoop();
        downloadLater();
      },
      onGameQuit: function (own) {
        gameRunning = false;
        // Only the game's own quit leaves; a page already going away (a reload, a link) just saves.
        persist(own && !unloading ? leave : null);
      },
      onAbort: function (what) {
        gameRunning = false;
        showMessage("Planetee stopped unexpectedly.", "Try again", () => location.reload());
        console.error("planetee: aborted: " + what);
      }
    };
    // Saves reach IndexedDB every two seconds and whenever the page is hidden or left.
    setInterval(() => persist(), 2000);
    const script = document.createElement("script");
    script.src = URL.createObjectURL(new Blob([bodies.js], { type: "text/javascript" }));
    document.body.appendChild(script);
  }

  async function load() {
    loading.hidden = false;
    progress.hidden = false;
    showProgress(received / total);
    const all = Promise.all(FIRST.map(download));
    all.catch(() => {});
    if (!hasWebGL()) {
      showMessage("Planetee needs a browser with WebGL. Please turn on hardware acceleration or try another browser.");
      return;
    }
    try {
      await all;
    } catch (e) {
      console.warn("planetee: download failed: " + e);
      showMessage("Planetee could not be downloaded. Check your connection and try again.", "Try again", load);
      return;
    }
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
