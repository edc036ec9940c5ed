// Plays the web build in headless Chromium: a scripted round at a phone's portrait size, an
// autoplayed round at a desktop size, a reload that must keep the save, screenshots, the console
// checked for errors, and the frame time measured. Usage: node play.mjs BASE_URL OUT_DIR
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";

const [base, out] = process.argv.slice(2);
const executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const browser = await chromium.launch({
  executablePath,
  args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
         "--disable-quic", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
});
const failures = [];
const results = {};

function watch(page, name) {
  const errors = [];
  page.on("console", msg => { if (msg.type() === "error") errors.push(msg.text()); });
  page.on("pageerror", err => errors.push(String(err)));
  return () => {
    if (errors.length) failures.push(`${name}: console errors:\n  ` + errors.join("\n  "));
  };
}

async function readReport(page) {
  return page.evaluate(() => {
    try { return JSON.parse(new TextDecoder().decode(FS.readFile("/data/report.json"))); } catch (e) { return null; }
  });
}
async function waitForRounds(page, n, seconds) {
  for (let i = 0; i < seconds * 2; ++i) {
    const report = await readReport(page);
    if (report && report.rounds.length >= n) return report;
    await page.waitForTimeout(500);
  }
  return readReport(page);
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
async function shot(page, file) {
  const png = await page.screenshot({ path: `${out}/${file}` });
  if (png.length < 20000) failures.push(`${file}: the page looks blank (${png.length} bytes)`);
}

// A phone in portrait: touch input, the scripted round.
{
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2,
                                             isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const done = watch(page, "phone");
  await page.goto(`${base}/?script=round.json&report=1&seed=1`);
  const report = await waitForRounds(page, 1, 90);
  if (!report || report.rounds.length < 1) failures.push("phone: the scripted round did not end");
  else results.phoneRound = report.rounds[0];
  await shot(page, "phone.png");
  results.phoneFrameMs = await frameTime(page);
  done();
  await context.close();
}

// A desktop window: the built-in player's round, then a reload that keeps the save.
{
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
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
}

await browser.close();
writeFileSync(`${out}/results.json`, JSON.stringify(results, null, 2));
console.log(JSON.stringify(results, null, 2));
if (failures.length) {
  console.error("web test failed:\n" + failures.join("\n"));
  process.exit(1);
}
console.log("web test: 2 passed, 0 failed");
