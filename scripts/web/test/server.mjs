// The loopback server of the web tests: the site as a host serves it (scripts/web/router.php,
// which also answers the time-stamp service, or with plain set a plain file server without it)
// behind a Node front that keeps connections open, as real hosts do: PHP's own server closes
// each connection at once, and a throttled reader then loses the end of a large file.
import { spawn } from "node:child_process";
import http from "node:http";

let starts = 0;

// Every step that could wait on a stuck browser or server gives up after a while.
export function within(promise, seconds, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer in ${seconds} s`)), seconds * 1000);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

export async function startServer({ dir, router, port, plain = false }) {
  const phpPort = Number(port) + 1 + (starts++ % 8);  // a fresh port: no wait for the last one's sockets
  const env = { ...process.env, PLANETEE_PLAIN_HOST: plain ? "1" : "0" };
  const php = spawn("php", ["-S", `127.0.0.1:${phpPort}`, "-t", dir, router], { stdio: "ignore", env });
  // What crossed: each answer's path, status and body bytes; and a connection to cut once.
  const log = [];
  let cut = null;
  const front = http.createServer((req, res) => {
    const upstream = http.request({ host: "127.0.0.1", port: phpPort, path: req.url, method: req.method,
                                    headers: req.headers }, answer => {
      const entry = { path: new URL(req.url, "http://x").pathname, status: answer.statusCode, bytes: 0,
                      range: req.headers.range || "" };
      log.push(entry);
      res.writeHead(answer.statusCode, answer.headers);
      const cutAt = cut && entry.path === "/" + cut.file && answer.statusCode === 200 ? cut.bytes : Infinity;
      if (cutAt !== Infinity) cut = null;
      answer.on("data", chunk => {
        if (entry.bytes + chunk.length > cutAt) {
          res.write(chunk.subarray(0, cutAt - entry.bytes));
          entry.bytes = cutAt;
          entry.cut = true;
          answer.destroy();
          setTimeout(() => res.destroy(), 50);
          return;
        }
        entry.bytes += chunk.length;
        res.write(chunk);
      });
      answer.on("end", () => res.end());
    });
    upstream.on("error", () => { res.statusCode = 502; res.end(); });
    req.pipe(upstream);
  });
  front.keepAliveTimeout = 300000;
  await new Promise(r => front.listen(Number(port), "127.0.0.1", r));
  const base = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 50; ++i) {
    try { if ((await fetch(`${base}/manifest.webmanifest`)).ok) break; } catch (e) { /* not up yet */ }
    if (i === 49) throw new Error("the test server does not start");
    await new Promise(r => setTimeout(r, 100));
  }
  return {
    base,
    log,
    cutOnce(file, bytes) { cut = { file, bytes }; },
    async stop() {
      if (php.exitCode === null && php.signalCode === null) {
        const exited = new Promise(r => php.once("exit", r));
        php.kill();
        await within(exited, 10, "stopping the test server");
      }
      const closed = new Promise(r => front.close(r));
      front.closeAllConnections();
      await within(closed, 10, "closing the test server's connections");
    }
  };
}

// DevTools' network presets, and the phone link of the loading figures.
export const links = {
  loopback: null,
  "fast 3G": { offline: false, latency: 562.5, downloadThroughput: 180000, uploadThroughput: 84375 },
  "1.6 Mbit/s, 150 ms": { offline: false, latency: 150, downloadThroughput: 200000, uploadThroughput: 96000 }
};

export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Opens the site in a fresh context (a cold cache) on a link and waits until its first screen
// takes taps; gives the times from navigation and the bytes that crossed before the first frame.
export async function loadOnce(browser, base, link, { query = "?seed=1", seconds = 120, onPage = null } = {}) {
  const context = await browser.newContext(phone);
  try {
    const page = await context.newPage();
    // The splash's end in the game's log (also for a page that does not note it itself).
    await page.addInitScript(() => {
      for (const level of ["log", "error"]) {
        const write = console[level].bind(console);
        console[level] = (...parts) => {
          if (!window.__tappable && /splash: hidden/.test(String(parts[0]))) window.__tappable = performance.now();
          write(...parts);
        };
      }
    });
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    if (link) await cdp.send("Network.emulateNetworkConditions", link);
    const started = Date.now();
    const shots = onPage ? onPage(page, started) : null;
    await page.goto(base + "/" + query, { waitUntil: "commit", timeout: seconds * 1000 });
    await page.waitForFunction(() => window.planetee && (planetee.tappable > 0 || window.__tappable > 0), null, { timeout: seconds * 1000, polling: 100 });
    if (shots) await shots;
    return await page.evaluate(() => {
      const first = planetee.firstFrame;
      let bytes = 0;
      for (const e of performance.getEntriesByType("navigation").concat(performance.getEntriesByType("resource")))
        if (e.responseEnd <= first) bytes += e.transferSize || 0;
      return { firstFrameMs: Math.round(first), tappableMs: Math.round(planetee.tappable || window.__tappable), bytesBeforeFirstFrame: bytes };
    });
  } finally {
    await within(context.close(), 30, "closing a browser context").catch(() => {});
  }
}
