// Plays the web build in headless Chromium. Usage: node play.mjs SITE_DIR ROUTER PORT OUT_DIR
// Every step has its own time limit and leaves a screenshot when it fails:
// - a phone in portrait, first visit from a cold cache: the loading bar only goes forward, the
//   bytes before the first frame stay within their goal, Chromium's installability check has no
//   errors, the later pack arrives, the service worker's caches hold every part and no file
//   crossed the network twice, the scripted round ends (played on by taps whatever it lands
//   on), the back button is the game's, a hidden page stops its frames;
// - the same phone offline: a reload plays the scripted round from the offline copy;
// - a new version whose authored data changed: seen during one start, it runs at the next, and
//   the update downloads the changed part, not the module;
// - back on the home screen: the page goes back to where the player came from;
// - a phone on "fast 3G": the loading screen photographed at 2, 5 and 10 s; the time to the first
//   screen that takes taps, which fails above 10 s;
// - the later pack held back: the home screen waits for it under the mark, then shows whole;
// - a download cut in the middle: "Try again" resumes it with a range request, the bar never
//   goes back, and the game starts, on a phone whose notch and home bar the canvas keeps clear of;
// - a phone held sideways: the page asks to turn it, and the game runs once it is upright;
// - a plain static host (no time-stamp service, no compressed copies): the host's clock is
//   trusted and a new player gets the daily gift;
// - a desktop window: the built-in player's round and a reload that keeps the save.
// Screenshots, the measured times and figures go to OUT_DIR (results.json, first-frame.txt).
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readdirSync, readFileSync, renameSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { gzipSync } from "node:zlib";
import { links, phone, startServer, within } from "./server.mjs";

const [siteDir, router, port, out] = process.argv.slice(2);
const kGoalBytesBeforeFirstFrame = 1.6 * 1024 * 1024;
const kGoalTappableFast3gMs = 10000;
const executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const chromiumArgs = ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
                      "--disable-quic", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
const failures = [];
const results = {};
const site = JSON.parse(readFileSync(path.join(siteDir, "index.html"), "utf8")
  .match(/\/\*SITE\*\/ (\{.*\})/)[1].replace(/(\w+):/g, '"$1":'));

let server = null;
async function serve(dir, options = {}) {
  if (server) await server.stop();
  server = await startServer({ dir, router, port, ...options });
  return server;
}

// One step: its own time limit; a failure is recorded with a screenshot of the page.
async function step(name, seconds, page, body) {
  console.log(`web test: ${name}`);
  try {
    await within(body(), seconds, name);
  } catch (e) {
    failures.push(`${name}: ${e.message || e}` + (name.includes("update") ?
      ` (at ${results.updatePhase}; ${JSON.stringify(results.updateRegistration || {})}; ` +
      `${server ? server.log.slice(-12).map(r => r.path + " " + r.status).join(", ") : "no server"})` : ""));
    if (page) {
      const file = `failed-${name.replace(/\W+/g, "-")}.png`;
      await within(page.screenshot({ path: `${out}/${file}` }), 15, "the failure's screenshot").catch(() => {});
    }
  }
}
function watch(page, name, ignore = /$^/) {
  const errors = [];
  page.on("console", msg => {
    if (msg.type() === "error" && !ignore.test(msg.text())) errors.push(msg.text());
    // The page's own warnings (a failed download, say) go to the log, to explain a failure.
    if (msg.type() === "warning" && msg.text().startsWith("planetee:")) console.log(`  ${name}: ${msg.text()}`);
  });
  page.on("pageerror", err => errors.push(String(err)));
  return () => {
    if (errors.length) failures.push(`${name}: console errors:\n  ` + errors.join("\n  "));
    errors.length = 0;
  };
}
const state = (page, expression) => page.evaluate(expression);
async function tappable(page, seconds) {
  await page.waitForFunction(() => window.planetee && planetee.tappable > 0, null, { timeout: seconds * 1000, polling: 100 });
  return state(page, () => planetee.tappable);
}
async function readReport(page) {
  return page.evaluate(() => {
    try { return JSON.parse(new TextDecoder().decode(FS.readFile("/data/report.json"))); } catch (e) { return null; }
  }).catch(() => null);
}
// A tap or a drag at the game's reference coordinates (1080 x 1920), as the scripts give them.
async function touch(page, from, to = null) {
  const box = await state(page, () => document.getElementById("canvas").getBoundingClientRect().toJSON());
  const at = ([x, y]) => [box.left + x * box.width / 1080, box.top + y * box.height / 1920];
  const [x0, y0] = at(from);
  await page.mouse.move(x0, y0);
  await page.mouse.down();
  if (to) {
    const [x1, y1] = at(to);
    await page.mouse.move((x0 + x1) / 2, (y0 + y1) / 2, { steps: 4 });
    await page.mouse.move(x1, y1, { steps: 4 });
  }
  await page.mouse.up();
}
// Waits for the scripted round to end; once the script is over, plays on with the taps a round
// can be waiting for (a drive, a putt on a green, the answer to a retry offer) until it ends.
async function finishRound(page, scriptSeconds) {
  const started = Date.now();
  for (let i = 0; ; ++i) {
    const report = await readReport(page);
    if (report && report.rounds.length >= 1) return report.rounds[0];
    if ((Date.now() - started) / 1000 > scriptSeconds) {
      const move = i % 3;
      if (move === 0) await touch(page, [540, 760]);
      else if (move === 1) await touch(page, [540, 1100], [460, 1400]);
      else await touch(page, [540, 1757]);
    }
    await page.waitForTimeout(1000);
  }
}
async function shot(page, file, minBytes = 20000) {
  const png = await within(page.screenshot({ path: `${out}/${file}` }), 20, `screenshot ${file}`);
  if (png.length < minBytes) failures.push(`${file}: the page looks blank (${png.length} bytes)`);
  return png;
}
// The bar's shares over time must never go back and must pass a share between 0 and 100.
function checkProgress(name, progress, first) {
  const shares = progress.map(p => p.share);
  if (shares.some((s, i) => i > 0 && s < shares[i - 1])) failures.push(`${name}: the loading bar went back: ${shares}`);
  if (!progress.some(p => p.share > 0 && p.share < 100 && p.at < first))
    failures.push(`${name}: the loading bar showed no share between 0 and 100 before the first frame: ${shares}`);
  return shares.length;
}
async function clearReport(page) {
  await page.evaluate(() => new Promise(resolve => {
    try { FS.unlink("/data/report.json"); } catch (e) { /* none yet */ }
    FS.syncfs(false, () => resolve());
  }));
}
const bytesBeforeFirstFrame = page => page.evaluate(() => {
  let bytes = 0;
  for (const e of performance.getEntriesByType("navigation").concat(performance.getEntriesByType("resource")))
    if (e.responseEnd <= planetee.firstFrame) bytes += e.transferSize || 0;
  return bytes;
});

const browser = await chromium.launch({ executablePath, args: chromiumArgs });
await serve(siteDir);

// ---- A phone: first visit, offline, an update, and leaving -----------------------------------
{
  const profile = mkdtempSync(path.join(tmpdir(), "planetee-web-"));
  let context = null, page = null;
  await step("phone: first visit", 180, null, async () => {
    // A profile of its own: installability needs one that is not off the record.
    context = await chromium.launchPersistentContext(profile, { executablePath, args: chromiumArgs, ...phone });
    // The offline check tells the page it is offline (navigator.onLine) while the server is
    // stopped; DevTools' offline mode is not used, as it can stay on for the service worker.
    await context.addInitScript(() => {
      if (sessionStorage.getItem("planetee-test-offline") === "1")
        Object.defineProperty(Navigator.prototype, "onLine", { get: () => false, configurable: true });
    });
    page = context.pages()[0] || await context.newPage();
    const done = watch(page, "phone");
    server.log.length = 0;
    await page.goto(`${server.base}/?script=round.json&report=1&seed=1`);
    results.tappableColdMs = Math.round(await tappable(page, 60));
    results.firstFrameColdMs = Math.round(await state(page, () => planetee.firstFrame));
    results.coldProgressSteps = checkProgress("phone", await state(page, () => planetee.progress), results.firstFrameColdMs);
    results.bytesBeforeFirstFrame = await bytesBeforeFirstFrame(page);
    if (results.bytesBeforeFirstFrame > kGoalBytesBeforeFirstFrame)
      failures.push(`phone: ${results.bytesBeforeFirstFrame} bytes crossed before the first frame, over ${kGoalBytesBeforeFirstFrame}`);
    results.phoneRound = await finishRound(page, 26);
    await page.waitForFunction(() => planetee.laterDone > 0, null, { timeout: 60000 });
    results.lateWaits = await state(page, () => planetee.waits);
    await shot(page, "phone.png");
    done();
  });
  await step("phone: installable and kept offline", 60, page, async () => {
    const cdp = await context.newCDPSession(page);
    const installability = await cdp.send("Page.getInstallabilityErrors");
    if (installability.installabilityErrors.length)
      failures.push("phone: not installable: " + JSON.stringify(installability.installabilityErrors));
    const manifest = await cdp.send("Page.getAppManifest");
    if (manifest.errors.length) failures.push("phone: manifest errors: " + JSON.stringify(manifest.errors));
    const cached = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const names = [];
      for (const key of await caches.keys())
        for (const r of await (await caches.open(key)).keys()) names.push(new URL(r.url).pathname.slice(1));
      return names;
    });
    for (const part of Object.values(site.parts))
      if (!cached.includes(part.file)) failures.push(`phone: ${part.file} is not kept for offline starts`);
    for (const file of ["index.html", "manifest.webmanifest", "logo.png"])
      if (!cached.includes(file)) failures.push(`phone: ${file} is not kept for offline starts`);
    // Nothing crossed the network twice (the service worker took the page's files from the
    // browser's cache, the parts from the page).
    const counts = {};
    for (const r of server.log) if (r.status === 200) counts[r.path] = (counts[r.path] || 0) + 1;
    const twice = Object.entries(counts).filter(([p, n]) => n > 1 && p !== "/sw.js" && !p.includes("timestamp"));
    results.firstVisitRequests = counts;
    if (twice.length) failures.push("phone: files downloaded twice on the first visit: " + JSON.stringify(twice));
  });
  await step("phone: back button and hidden page", 30, page, async () => {
    const before = await state(page, () => [history.length, planetee.backs]);
    await page.evaluate(() => history.back());
    await page.waitForTimeout(800);
    const after = await state(page, () => [history.length, planetee.backs, location.search]);
    if (after[1] !== before[1] + 1) failures.push("phone: the back button did not reach the game");
    if (after[0] !== before[0] || !after[2].includes("script=round.json")) failures.push("phone: the back button left the page");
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
  });
  await step("phone offline", 150, page, async () => {
    await clearReport(page);
    await server.stop();
    server = null;
    await page.evaluate(() => sessionStorage.setItem("planetee-test-offline", "1"));
    const done = watch(page, "phone offline", /timestamp|ERR_INTERNET_DISCONNECTED|ERR_CONNECTION_REFUSED|Failed to load resource|Failed to fetch/);
    await page.reload();
    await tappable(page, 60);
    results.offlineRound = await finishRound(page, 26);
    await shot(page, "phone-offline.png");
    // Back at home, offline: no rewarded video is offered (its badges stay off).
    results.offlineVideo = await page.evaluate(() => navigator.onLine);
    await page.waitForTimeout(7000);
    await shot(page, "phone-offline-home.png");
    done();
    await page.evaluate(() => sessionStorage.removeItem("planetee-test-offline"));
  });
  await step("phone: an update of the authored data", 200, page, async () => {
    // The next version: the authored data changed (its part has a new name), nothing else did.
    const v1 = await state(page, () => planetee.version);
    const next = path.join(out, "site-next");
    rmSync(next, { recursive: true, force: true });
    cpSync(siteDir, next, { recursive: true });
    const data = site.parts.data.file, changed = data.replace(/-(\w+)\.pack/, "-$1a.pack");
    renameSync(path.join(next, data), path.join(next, changed));
    for (const file of ["sw.js", "index.html"]) {
      const text = readFileSync(path.join(next, file), "utf8").replaceAll(v1, v1 + "-next").replaceAll(data, changed);
      writeFileSync(path.join(next, file), text);
      writeFileSync(path.join(next, file + ".gz"), gzipSync(text, { level: 9 }));
    }
    await serve(next);
    const done = watch(page, "phone update");
    // Plain starts (no scripted round): the update is what this step looks at.
    await page.goto(`${server.base}/?seed=1`);
    await tappable(page, 60);
    results.updatePhase = "the start that sees the new version";
    for (let i = 1; i <= 120; ++i) {
      // As a later start would, the page asks for the update again now and then.
      const waiting = page.evaluate(async again => {
        const registration = await navigator.serviceWorker.getRegistration();
        if (again && !registration.waiting && !registration.installing) await registration.update().catch(() => {});
        return !!registration.waiting;
      }, i % 20 === 0);
      if (await within(waiting, 10, "asking for the waiting version").catch(() => false)) break;
      await page.waitForTimeout(500);
    }
    results.updatePhase = "the next start";
    results.updateRegistration = await state(page, async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return { installing: !!r.installing, waiting: !!r.waiting, active: !!r.active };
    });
    const seen = server.log.filter(r => !r.path.startsWith("/timestamp"));
    results.updateBytes = seen.reduce((sum, r) => sum + r.bytes, 0);
    results.updateFiles = seen.map(r => `${r.path} ${r.status} ${r.bytes}`);
    if (seen.some(r => r.path.includes(".wasm") && r.status === 200)) failures.push("phone update: the module was downloaded again");
    if (!seen.some(r => r.path === "/" + changed)) failures.push("phone update: the changed data was not downloaded");
    const stillOld = await state(page, () => planetee.version);
    await page.goto(`${server.base}/?seed=1`);
    await page.waitForFunction(() => window.planetee && planetee.version.endsWith("-next") && planetee.tappable > 0, null,
                               { timeout: 60000 });
    results.updatePhase = "done";
    const keys = await state(page, () => caches.keys());
    results.update = { from: v1, seenDuring: stillOld, caches: keys };
    if (stillOld !== v1 || !keys.some(k => k.endsWith("-next")) || keys.some(k => k === "planetee-" + v1))
      failures.push("phone update: the new version did not replace the old one: " + JSON.stringify(results.update));
    done();
  });
  await step("phone: back on the home screen leaves", 60, page, async () => {
    await page.goto("about:blank");
    await page.goto(`${server.base}/?seed=1`);
    await tappable(page, 60);
    await page.waitForTimeout(1500);
    // Back until the game quits (a popup open at the start closes first).
    for (let i = 0; i < 8 && page.url() !== "about:blank"; ++i) {
      await page.evaluate(() => history.back()).catch(() => {});
      await page.waitForTimeout(1500);
    }
    results.quitLeftTo = page.url();
    if (page.url() !== "about:blank") failures.push(`phone: the game's quit did not leave the page (${page.url()})`);
  });
  if (context) await within(context.close(), 30, "closing the phone's browser").catch(() => {});
  rmSync(profile, { recursive: true, force: true });
}
await serve(siteDir);

// ---- A phone on fast 3G: the loading screen on its way, the time to the first tappable screen --
{
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await step("fast 3G", 120, page, async () => {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", links["fast 3G"]);
    const done = watch(page, "fast 3G");
    const started = Date.now();
    const photos = (async () => {
      for (const s of [2, 5, 10]) {
        await page.waitForTimeout(Math.max(0, s * 1000 - (Date.now() - started)));
        await shot(page, `fast3g-${s}s.png`, 5000);
      }
    })();
    await page.goto(`${server.base}/?seed=1`, { waitUntil: "commit" });
    results.tappableFast3gMs = Math.round(await tappable(page, 90));
    results.firstFrameFast3gMs = Math.round(await state(page, () => planetee.firstFrame));
    results.bytesBeforeFirstFrameFast3g = await bytesBeforeFirstFrame(page);
    await photos;
    checkProgress("fast 3G", await state(page, () => planetee.progress), results.firstFrameFast3gMs);
    if (results.tappableFast3gMs > kGoalTappableFast3gMs)
      failures.push(`fast 3G: the first screen took taps after ${results.tappableFast3gMs} ms, over ${kGoalTappableFast3gMs}`);
    await shot(page, "fast3g-tappable.png");
    // Straight on to the home screen, whose files are still on their way: the game waits for
    // them with its mark, then shows it whole.
    await touch(page, [540, 1370]);
    await page.waitForTimeout(400);
    await shot(page, "fast3g-home-waiting.png", 5000);
    await page.waitForFunction(() => planetee.waits.length > 0 && planetee.waits.every(w => w.until), null,
                               { timeout: 30000, polling: 100 }).catch(() => {});
    results.fast3gWaits = await state(page, () => planetee.waits.map(w => Math.round((w.until || NaN) - w.at)));
    await page.waitForTimeout(1500);
    await shot(page, "fast3g-home.png");
    done();
  });
  await within(context.close(), 30, "closing a context").catch(() => {});
}

// ---- The game waits for a file still on its way, under a mark, then goes on -------------------
{
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await step("waiting for the later pack", 90, page, async () => {
    const done = watch(page, "waiting");
    await page.goto(`${server.base}/?seed=1&hold-later=1`);
    await tappable(page, 60);
    await page.waitForTimeout(500);
    await touch(page, [540, 1370]);  // the consent popup's button: the home screen needs the later pack
    await page.waitForFunction(() => !document.getElementById("waiting").hidden && planetee.paused, null, { timeout: 20000 });
    const frames = await state(page, () => planetee.frames);
    await page.waitForTimeout(1000);
    await shot(page, "waiting-mark.png", 5000);
    const held = (await state(page, () => planetee.frames)) - frames;
    await page.evaluate(() => planetee.releaseLater());
    await page.waitForFunction(() => document.getElementById("waiting").hidden && planetee.laterDone > 0, null, { timeout: 30000 });
    await page.waitForTimeout(1500);
    await shot(page, "waiting-done.png");
    results.waiting = { framesWhileWaiting: held, waits: await state(page, () => planetee.waits.length) };
    if (held > 1) failures.push("waiting: the game ran on while it waited for a file: " + JSON.stringify(results.waiting));
    done();
  });
  await within(context.close(), 30, "closing a context").catch(() => {});
}

// ---- A download cut in the middle resumes; the notch and home bar stay clear ------------------
{
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await step("retry resumes", 90, page, async () => {
    const cdp = await context.newCDPSession(page);
    const insets = { top: 120, bottom: 100, left: 0, right: 0 };
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
    server.cutOnce(site.parts.wasm.file, Math.floor(site.parts.wasm.bytes * 0.6));
    server.log.length = 0;
    await page.goto(`${server.base}/?seed=1`);
    await page.waitForSelector("#retry:not([hidden])", { timeout: 30000 });
    results.failureMessage = await state(page, () => document.getElementById("message-text").textContent);
    await shot(page, "loading-failed.png", 5000);
    const done = watch(page, "retry");
    await page.click("#retry");
    await tappable(page, 60);
    // Resumed: only the rest crossed the network, in range requests (the page's own, or the
    // browser cache's when it kept the first part).
    const resumed = await state(page, () => planetee.resumed);
    const after = server.log.filter(r => r.path === "/" + site.parts.wasm.file).slice(1);
    const ranged = after.filter(r => r.status === 206);
    const bytesAfterCut = after.reduce((s, r) => s + r.bytes, 0);
    results.retry = { resumed, rangeRequests: ranged.length, bytesAfterCut };
    if (ranged.length < 1 || bytesAfterCut > site.parts.wasm.bytes * 0.5)
      failures.push("retry: the download did not resume: " + JSON.stringify(results.retry));
    checkProgress("retry", await state(page, () => planetee.progress), await state(page, () => planetee.firstFrame));
    const box = await state(page, () => document.getElementById("canvas").getBoundingClientRect().toJSON());
    results.safeAreaCanvas = box;
    if (box.top < insets.top - 0.5 || box.bottom > phone.viewport.height - insets.bottom + 0.5 ||
        Math.abs(box.height - (phone.viewport.height - insets.top - insets.bottom)) > 1)
      failures.push("safe area: the canvas does not fill the safe area: " + JSON.stringify(box));
    await page.waitForTimeout(1500);
    await shot(page, "phone-safe-area.png");
    done();
  });
  await within(context.close(), 30, "closing a context").catch(() => {});
}

// ---- A phone held sideways ---------------------------------------------------------------------
{
  const context = await browser.newContext({ ...phone, viewport: { width: 844, height: 390 } });
  const page = await context.newPage();
  await step("landscape", 90, page, async () => {
    const done = watch(page, "landscape");
    await page.goto(`${server.base}/?seed=1`);
    await page.waitForFunction(() => window.planetee && planetee.firstFrame > 0, null, { timeout: 60000 });
    await page.waitForTimeout(1000);
    const hint = await state(page, () => !document.getElementById("turn").hidden);
    await shot(page, "landscape.png", 5000);
    if (!hint) failures.push("landscape: no hint to turn the phone");
    await page.setViewportSize(phone.viewport);
    await tappable(page, 30);
    await page.waitForTimeout(1500);
    const after = await state(page, () => ({ hint: !document.getElementById("turn").hidden,
                                             width: document.getElementById("canvas").getBoundingClientRect().width }));
    results.landscape = { hint, afterTurning: after };
    if (after.hint || after.width < 380) failures.push("landscape: the game did not fill the upright phone: " + JSON.stringify(after));
    await shot(page, "landscape-turned.png");
    done();
  });
  await within(context.close(), 30, "closing a context").catch(() => {});
}

// ---- A plain static host: the host's clock is trusted, a new player gets the daily gift --------
{
  await serve(siteDir, { plain: true });
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await step("plain host", 90, page, async () => {
    // The host has no service: its 404 is the one expected error, once.
    const done = watch(page, "plain host", /404/);
    await page.goto(`${server.base}/?seed=1&report=1`);
    await tappable(page, 60);
    await page.waitForTimeout(1000);
    await touch(page, [540, 1370]);  // the consent popup's button; the home screen then gives the gift
    await page.waitForTimeout(5000);
    results.plainHost = await page.evaluate(() => ({
      timeFrom: planetee.timeFrom || "",
      save: (() => { try { return FS.readFile("/data/product.sav").length; } catch (e) { return 0; } })()
    }));
    await shot(page, "plain-host-gift.png");
    if (results.plainHost.timeFrom !== "host clock") failures.push("plain host: the host's clock was not used");
    const gift = server.log.filter(r => r.path === "/timestamp.php");
    if (gift.length > 1) failures.push(`plain host: the missing service was asked ${gift.length} times`);
    done();
  });
  await within(context.close(), 30, "closing a context").catch(() => {});
  await serve(siteDir);
}

// ---- A desktop window: the built-in player's round, then a reload that keeps the save ---------
{
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await step("desktop", 180, page, async () => {
    const done = watch(page, "desktop");
    await page.goto(`${server.base}/?autoplay=1&report=1&seed=2`);
    for (;;) {
      const report = await readReport(page);
      if (report && report.rounds.length >= 1) { results.desktopRound = report.rounds[0]; break; }
      await page.waitForTimeout(500);
    }
    await page.waitForTimeout(4000);  // the collect, the write-behind save and the storage sync
    await shot(page, "desktop.png");
    const save = await page.evaluate(() => Array.from(FS.readFile("/data/product.sav")));
    await page.reload();
    await page.waitForFunction(() => typeof FS !== "undefined" && FS.analyzePath("/data/product.sav").exists,
                               null, { timeout: 30000 });
    const kept = await page.evaluate(() => Array.from(FS.readFile("/data/product.sav")));
    // A fresh profile has no save: after the reload there is one, the one read before or the
    // one the game writes as the page goes (it records its leave time then).
    results.desktopSave = { before: save.length, after: kept.length, same: kept.join() === save.join() };
    if (kept.length === 0) failures.push("desktop: the reload did not keep the save");
    await page.waitForTimeout(3000);
    await shot(page, "desktop-reloaded.png");
    done();
  });
  await within(context.close(), 30, "closing a context").catch(() => {});
}

await within(browser.close(), 30, "closing the browser").catch(() => {});
if (server) await server.stop();
writeFileSync(`${out}/results.json`, JSON.stringify(results, null, 2));
writeFileSync(`${out}/first-frame.txt`,
              `loopback: first frame ${results.firstFrameColdMs} ms, tappable ${results.tappableColdMs} ms\n` +
              `fast 3G: first frame ${results.firstFrameFast3gMs} ms, tappable ${results.tappableFast3gMs} ms\n` +
              `bytes before the first frame: ${results.bytesBeforeFirstFrame}\n` +
              `an update of the authored data: ${results.updateBytes} bytes\n`);
console.log(JSON.stringify(results, null, 2));
if (failures.length) {
  console.error("web test failed:\n" + failures.join("\n"));
  process.exit(1);
}
console.log("web test: passed");
