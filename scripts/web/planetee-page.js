// The page around the game module: checks what the browser can do, keeps the canvas in portrait
// at the window's size, gives the game its command line, keeps the data folder in the browser's
// storage (IndexedDB) and starts the sound on the first touch.
(function () {
  "use strict";
  const message = document.getElementById("message");
  const notice = document.getElementById("notice");
  const canvas = document.getElementById("canvas");
  const params = new URLSearchParams(location.search);

  function showMessage(text) {
    message.textContent = text;
    message.hidden = false;
  }
  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    showMessage("Planetee needs a browser with WebAssembly. Please update your browser or try another one.");
    return;
  }

  // Portrait 9:16, as large as the window allows, centred with bars around it (as the desktop window).
  const aspect = 9 / 16;
  function fit() {
    const w = window.innerWidth, h = window.innerHeight;
    const width = Math.min(w, h * aspect), height = width / aspect;
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
    canvas.style.left = (w - width) / 2 + "px";
    canvas.style.top = (h - height) / 2 + "px";
    return { width, height };
  }
  const first = fit();
  window.addEventListener("resize", fit);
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

  // Browsers start sound only after a gesture: the first touch, click or key resumes it.
  function unlockAudio() {
    const sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
  }
  for (const type of ["pointerdown", "touchend", "keydown"])
    document.addEventListener(type, unlockAudio, { passive: true });

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [mountStorage, loadScript],
    print: text => console.log(text),
    printErr: text => (/\[error\]/.test(text) ? console.error(text) : console.log(text)),
    onRuntimeInitialized: function () {
      message.hidden = true;
      canvas.focus();
    },
    onGameQuit: function () {
      persist();
      showMessage("Thanks for playing! Reload the page to play again.");
    },
    onAbort: function (what) {
      showMessage("Planetee stopped unexpectedly. Reload the page to try again.");
      console.error("planetee: aborted: " + what);
    }
  };
  // Saves reach IndexedDB every two seconds and whenever the page is hidden or left.
  setInterval(persist, 2000);
  document.addEventListener("visibilitychange", () => { if (document.hidden) persist(); });
  window.addEventListener("pagehide", persist);

  const script = document.createElement("script");
  script.src = "planetee.js";
  script.onerror = () => showMessage("Planetee could not be loaded. Check your connection and reload the page.");
  document.body.appendChild(script);
})();
