// Plays the web build in headless Chromium. Usage: node play.mjs SITE_DIR ROUTER PORT OUT_DIR
// - a phone in portrait, first visit from a cold cache: the loading bar advances before the first
//   frame, the transferred size is within its goal, Chromium's installability check has no
//   errors, the scripted round plays; the back button is the game's; a hidden page stops its frames;
// - the same phone with the server stopped: a reload plays the scripted round from the offline copy;
// - a new version of the site on the server: the next start after it was seen runs it;
// - a phone on a throttled "fast 3G" network: the loading bar photographed at 0 %, mid-way and
//   full, then the game; the first-frame time;
// - a failed download shows a retry button that then starts the game, on a phone whose notch and
//   home bar the canvas keeps clear of;
// - a desktop window: the built-in player's round and a reload that keeps the save.
// Screenshots, the first-frame times and the figures go to OUT_DIR (results.json).
import { chromium } from "playwright-core";
import { execFileSync, spawn } from "node:child_process";
import http from "node:http";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

const [siteDir, router, port, out] = process.argv.slice(2);
const base = `http://127.0.0.1:${port}`;
const kGoalBytes = 8 * 1024 * 1024;
const executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const chromiumArgs = ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
                      "--disable-quic", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const failures = [];
const results = {};

// The loopback server: the site as a host serves it (scripts/web/router.php, which also answers
// the time-stamp service) behind a Node front that keeps connections open, as real hosts do: PHP's
// own server closes each connection at once, and a throttled reader then loses the end of a
// large file.
let server = null;
let front = null;
let serverStarts = 0;
async function startServer(dir) {
  const phpPort = Number(port) + 1 + (serverStarts++ % 8);  // a fresh port: no wait for the last one's sockets
  server = spawn("php", ["-S", `127.0.0.1:${phpPort}`, "-t", dir, router], { stdio: "ignore" });
  front = http.createServer((req, res) => {
    const upstream = http.request({ host: "127.0.0.1", port: phpPort, path: req.url, method: req.method,
                                    headers: req.headers }, answer => {
      res.writeHead(answer.statusCode, answer.headers);
      answer.pipe(res);
    });
    upstream.on("error", () => { res.statusCode = 502; res.end(); });
    req.pipe(upstream);
  });
  front.keepAliveTimeout = 300000;
  await new Promise(r => front.listen(Number(port), "127.0.0.1", r));
  for (let i = 0; i < 50; ++i) {
    try { if ((await fetch(`${base}/manifest.webmanifest`)).ok) return; } catch (e) { /* not up yet */ }
    await new Promise(r => setTimeout(r, 100));
  }
  throw new Error("the test server does not start");
}
async function stopServer() {
  if (!server) return;
  if (server.exitCode === null && server.signalCode === null) {
    const exited = new Promise(r => server.once("exit", r));
    server.kill();
    await within(exited, 10, "stopping the test server");
  }
  server = null;
  const closed = new Promise(r => front.close(r));
  front.closeAllConnections();
  await within(closed, 10, "closing the test server's connections");
  front = null;
}

// Every step that could wait on a stuck browser or server gives up after a while.
function within(promise, seconds, what) {
  let timer;
  const timeout = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`${what}: no answer in ${seconds} s`)), seconds * 1000); });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

function watch(page, name, ignore = /$^/) {
  const errors = [];
  page.on("console", msg => { if (msg.type() === "error" && !ignore.test(msg.text())) errors.push(msg.text()); });
  page.on("pageerror", err => errors.push(String(err)));
  return () => {
    if (errors.length) failures.push(`${name}: console errors:\n  ` + errors.join("\n  "));
    errors.length = 0;
  };
}
async function readReport(page) {
  return page.evaluate(() => {
    try { return JSON.parse(new TextDecoder().decode(FS.readFile("/data/report.json"))); } catch (e) { return null; }
  }).catch(() => null);
}
async function waitForRounds(page, n, seconds) {
  for (let i = 0; i < seconds * 2; ++i) {
    const report = await readReport(page);
    if (report && report.rounds.length >= n) return report;
    await page.waitForTimeout(500);
  }
  return readReport(page);
}
async function firstFrame(page, seconds) {
  await page.waitForFunction(() => window.planetee && planetee.firstFrame > 0, null, { timeout: seconds * 1000 });
  return page.evaluate(() => planetee.firstFrame);
}
async function frameTime(page) {
  return page.evaluate(() => new Promise(resolve => {
    const times = [];
    function tick(t) {
      times.push(t);
      if (times.length < 121) requestAnimationFrame(tick);
      else resolve((times[times.length - 1] - times[0]) / (times.length - 1));
    }
    requestAnimationFrame(tick);
  }));
}
async function shot(page, file, minBytes = 20000) {
  const png = await page.screenshot({ path: `${out}/${file}` });
  if (png.length < minBytes) failures.push(`${file}: the page looks blank (${png.length} bytes)`);
  return png;
}
// The bar's shares over time must rise to 100 and pass a share between before the first frame.
function checkProgress(name, progress, first) {
  const shares = progress.map(p => p.share);
  if (shares.some((s, i) => i > 0 && s < shares[i - 1])) failures.push(`${name}: the loading bar went back: ${shares}`);
  if (!progress.some(p => p.share > 0 && p.share < 100 && p.at < first))
    failures.push(`${name}: the loading bar showed no share between 0 and 100 before the first frame: ${shares}`);
  const full = progress.find(p => p.share === 100);
  if (!full || full.at > first) failures.push(`${name}: the loading bar was not full before the first frame`);
  return shares.length;
}
async function clearReport(page) {
  await page.evaluate(() => new Promise(resolve => {
    try { FS.unlink("/data/report.json"); } catch (e) { /* none yet */ }
    FS.syncfs(false, () => resolve());
  }));
}

const browser = await chromium.launch({ executablePath, args: chromiumArgs });
await startServer(siteDir);
try {
  // A phone with a profile of its own (installability needs one that is not off the record).
  const profile = mkdtempSync(path.join(tmpdir(), "planetee-web-"));
  const context = await chromium.launchPersistentContext(profile, { executablePath, args: chromiumArgs, ...phone });
  const page = context.pages()[0] || await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.clearBrowserCache");
  let transferred = 0;
  cdp.on("Network.loadingFinished", e => { transferred += e.encodedDataLength; });
  console.log("web test: phone: first visit");
  const done = watch(page, "phone");
  await page.goto(`${base}/?script=round.json&report=1&seed=1`);
  results.firstFrameColdMs = Math.round(await firstFrame(page, 60));
  const report = await waitForRounds(page, 1, 90);
  if (!report || report.rounds.length < 1) failures.push("phone: the scripted round did not end");
  else results.phoneRound = report.rounds[0];
  results.coldProgressSteps = checkProgress("phone", await page.evaluate(() => planetee.progress), results.firstFrameColdMs);
  results.transferredBytes = transferred;
  if (transferred > kGoalBytes) failures.push(`phone: the site transferred ${transferred} bytes, over ${kGoalBytes}`);
  await shot(page, "phone.png");
  results.phoneFrameMs = await frameTime(page);

  const installability = await cdp.send("Page.getInstallabilityErrors");
  results.installabilityErrors = installability.installabilityErrors;
  if (installability.installabilityErrors.length)
    failures.push("phone: not installable: " + JSON.stringify(installability.installabilityErrors));
  const manifest = await cdp.send("Page.getAppManifest");
  if (manifest.errors.length) failures.push("phone: manifest errors: " + JSON.stringify(manifest.errors));

  // The offline copy: the service worker runs and the version's cache holds every file of the site.
  const cached = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const cache = await caches.open("planetee-" + planetee.version);
    return (await cache.keys()).map(r => new URL(r.url).pathname.slice(1));
  });
  for (const file of ["index.html", "planetee-page.js", "planetee.js", "planetee.wasm", "planetee.data", "comfortaa-bold.ttf"])
    if (!cached.includes(file)) failures.push(`phone: ${file} is not kept for offline starts (${cached})`);

  // The back button reaches the game and the page stays.
  const before = await page.evaluate(() => [history.length, planetee.backs]);
  await page.evaluate(() => history.back());
  await page.waitForTimeout(800);
  const after = await page.evaluate(() => [history.length, planetee.backs, location.search]);
  if (after[1] !== before[1] + 1) failures.push("phone: the back button did not reach the game");
  if (after[0] !== before[0] || !after[2].includes("script=round.json")) failures.push("phone: the back button left the page");
  results.backButton = after[1] === before[1] + 1 && after[0] === before[0] ? "game's back action, page kept" : "failed";

  // A hidden page stops its frames and resumes them on return.
  const hidden = await page.evaluate(async () => {
    const wait = ms => new Promise(r => setTimeout(r, ms));
    const setHidden = value => {
      Object.defineProperty(document, "hidden", { value, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: value ? "hidden" : "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    };
    setHidden(true);
    await wait(200);
    const a = planetee.frames;
    await wait(1000);
    const framesWhileHidden = planetee.frames - a;
    const sound = Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none";
    setHidden(false);
    await wait(1000);
    return { framesWhileHidden, framesAfter: planetee.frames - a - framesWhileHidden, sound };
  });
  results.hiddenPage = hidden;
  if (hidden.framesWhileHidden > 1 || hidden.framesAfter < 10 || hidden.sound === "running")
    failures.push("phone: a hidden page did not pause: " + JSON.stringify(hidden));
  done();

  // Offline: the server stops, and a reload plays the scripted round from the offline copy. The
  // time-stamp service cannot answer (trusted time waits).
  console.log("web test: phone: offline reload");
  await clearReport(page);
  await stopServer();
  const offlineDone = watch(page, "phone offline", /timestamp|ERR_CONNECTION_REFUSED|Failed to load resource|Failed to fetch/);
  await page.reload();
  await firstFrame(page, 60);
  const offline = await waitForRounds(page, 1, 90);
  if (!offline || offline.rounds.length < 1) failures.push("phone offline: the scripted round did not end");
  else results.offlineRound = offline.rounds[0];
  await shot(page, "phone-offline.png");
  offlineDone();

  console.log("web test: phone: a new version");
  // A new version on the server: seen during one start, it runs at the next.
  const v1 = await page.evaluate(() => planetee.version);
  const next = path.join(out, "site-next");
  rmSync(next, { recursive: true, force: true });
  cpSync(siteDir, next, { recursive: true });
  for (const file of ["sw.js", "planetee-page.js"]) {
    rmSync(path.join(next, file + ".gz"), { force: true });
    const text = readFileSync(path.join(next, file), "utf8");
    writeFileSync(path.join(next, file), text.replaceAll(v1, v1 + "-next"));
  }
  await startServer(next);
  const updateDone = watch(page, "phone update");
  await page.reload();
  await firstFrame(page, 60);
  console.log("web test: phone: the start that sees the new version");
  for (let i = 0; i < 120; ++i) {
    const waiting = page.evaluate(async () => !!(await navigator.serviceWorker.getRegistration()).waiting);
    if (await within(waiting, 10, "asking for the waiting version").catch(() => false)) break;
    await page.waitForTimeout(500);
  }
  const stillOld = await page.evaluate(() => planetee.version);
  console.log("web test: phone: the next start");
  await page.reload();
  await page.waitForFunction(() => window.planetee && planetee.version.endsWith("-next") && planetee.firstFrame > 0, null,
                             { timeout: 60000 });
  const keys = await page.evaluate(() => caches.keys());
  results.update = { from: v1, seenDuring: stillOld, runningNext: await page.evaluate(() => planetee.version), caches: keys };
  if (stillOld !== v1 || keys.length !== 1 || !keys[0].endsWith("-next"))
    failures.push("phone update: the new version did not replace the old one: " + JSON.stringify(results.update));
  updateDone();
  await within(context.close(), 30, "closing the phone's browser");
  rmSync(profile, { recursive: true, force: true });
} catch (e) {
  failures.push("phone: " + e);
} finally {
  await stopServer();
  await startServer(siteDir);
}

// A phone on "fast 3G" (DevTools' preset: 562.5 ms latency, 1.44 Mbit/s down, 675 kbit/s up),
// first visit: the loading bar photographed on its way; held full for its photograph.
try {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions",
                 { offline: false, latency: 562.5, downloadThroughput: 180000, uploadThroughput: 84375 });
  console.log("web test: fast 3G");
  const done = watch(page, "fast 3G");
  await page.goto(`${base}/?hold-loading=1&seed=1`, { waitUntil: "commit" });
  await page.waitForFunction(() => document.getElementById("percent"), null, { timeout: 30000 });
  await page.waitForTimeout(300);
  const atZero = await page.evaluate(() => document.getElementById("percent").textContent);
  await shot(page, "loading-0.png", 5000);
  if (!/ 0 %/.test(atZero)) failures.push(`fast 3G: the first photograph is not at 0 % (${atZero})`);
  await page.waitForFunction(() => window.planetee && planetee.progress.length && planetee.progress.at(-1).share >= 45, null,
                             { timeout: 120000, polling: 100 });
  results.loadingMid = await page.evaluate(() => document.getElementById("percent").textContent);
  await shot(page, "loading-mid.png", 5000);
  await page.waitForFunction(() => window.planetee && planetee.release, null, { timeout: 120000 });
  results.loadingFull = await page.evaluate(() => document.getElementById("percent").textContent);
  await shot(page, "loading-full.png", 5000);
  await page.evaluate(() => planetee.release());
  const first = await firstFrame(page, 60);
  const held = await page.evaluate(() => planetee.releasedAt - planetee.heldAt);
  results.firstFrameFast3gMs = Math.round(first - held);
  results.fast3gProgressSteps = checkProgress("fast 3G", await page.evaluate(() => planetee.progress), first);
  await page.waitForTimeout(3000);
  await shot(page, "loading-game.png");
  done();
  await context.close();
} catch (e) {
  failures.push("fast 3G: " + e);
}

// A download that fails says so with a retry button; the retry starts the game. The phone has a
// notch and a home bar (large safe-area insets): the canvas keeps clear of them.
try {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const insets = { top: 120, bottom: 100, left: 0, right: 0 };
  await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
  console.log("web test: retry and safe area");
  let fail = true;
  await page.route("**/planetee.data", route => (fail ? route.abort() : route.continue()));
  await page.goto(`${base}/?seed=1`);
  await page.waitForSelector("#retry:not([hidden])", { timeout: 30000 });
  results.failureMessage = await page.evaluate(() => document.getElementById("message-text").textContent);
  await shot(page, "loading-failed.png", 5000);
  fail = false;
  const done = watch(page, "retry");
  await page.click("#retry");
  await firstFrame(page, 60);
  results.retry = "the game started after the retry";
  const box = await page.evaluate(() => document.getElementById("canvas").getBoundingClientRect().toJSON());
  results.safeAreaCanvas = box;
  if (box.top < insets.top - 0.5 || box.bottom > phone.viewport.height - insets.bottom + 0.5 ||
      Math.abs(box.height - (phone.viewport.height - insets.top - insets.bottom)) > 1)
    failures.push("safe area: the canvas does not fill the safe area: " + JSON.stringify(box));
  await page.waitForTimeout(2000);
  await shot(page, "phone-safe-area.png");
  done();
  await context.close();
} catch (e) {
  failures.push("retry: " + e);
}

// A desktop window: the built-in player's round, then a reload that keeps the save.
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  console.log("web test: desktop");
  const done = watch(page, "desktop");
  await page.goto(`${base}/?autoplay=1&report=1&seed=2`);
  const report = await waitForRounds(page, 1, 120);
  if (!report || report.rounds.length < 1) failures.push("desktop: the autoplayed round did not end");
  else results.desktopRound = report.rounds[0];
  await page.waitForTimeout(4000);  // the collect, the write-behind save and the storage sync
  await shot(page, "desktop.png");
  results.desktopFrameMs = await frameTime(page);
  const save = await page.evaluate(() => Array.from(FS.readFile("/data/product.sav")));
  await page.reload();
  await page.waitForFunction(() => typeof FS !== "undefined" && FS.analyzePath("/data/product.sav").exists,
                             null, { timeout: 30000 });
  const kept = await page.evaluate(() => Array.from(FS.readFile("/data/product.sav")));
  if (kept.length === 0 || kept.join() !== save.join()) failures.push("desktop: the reload did not keep the save");
  await page.waitForTimeout(3000);
  await shot(page, "desktop-reloaded.png");
  done();
  await context.close();
} catch (e) {
  failures.push("desktop: " + e);
}

await browser.close();
await stopServer();
writeFileSync(`${out}/results.json`, JSON.stringify(results, null, 2));
writeFileSync(`${out}/first-frame.txt`,
              `cold (loopback): ${results.firstFrameColdMs} ms\nfast 3G: ${results.firstFrameFast3gMs} ms\n` +
              `transferred at the first visit: ${results.transferredBytes} bytes\n`);
console.log(JSON.stringify(results, null, 2));
if (failures.length) {
  console.error("web test failed:\n" + failures.join("\n"));
  process.exit(1);
}
console.log("web test: 6 passed, 0 failed");
