// Measures how long the site takes to load: the time from navigation to the first frame and to
// the first screen that takes taps, and the bytes that crossed before the first frame, from a
// cold cache on loopback, DevTools' fast 3G and a 1.6 Mbit/s, 150 ms link, from a host that
// serves the compressed copies and from a plain one. Each figure is the median of RUNS loads.
// Usage: node load-times.mjs SITE_DIR ROUTER PORT OUT_DIR [RUNS]
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { links, loadOnce, startServer } from "./server.mjs";

const [dir, router, port, out, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 3);
const executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const browser = await chromium.launch({ executablePath, args: ["--disable-background-networking", "--no-first-run",
  "--disable-quic", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"] });
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const rows = [];
for (const plain of [false, true]) {
  const server = await startServer({ dir, router, port, plain });
  try {
    for (const [name, link] of Object.entries(links)) {
      const samples = [];
      for (let i = 0; i < runs; ++i) samples.push(await loadOnce(browser, server.base, link));
      const row = { host: plain ? "plain (no gzip)" : "gzip", link: name,
                    bytesBeforeFirstFrame: median(samples.map(s => s.bytesBeforeFirstFrame)),
                    firstFrameMs: median(samples.map(s => s.firstFrameMs)),
                    tappableMs: median(samples.map(s => s.tappableMs)), samples };
      rows.push(row);
      console.log(`${row.host.padEnd(16)} ${name.padEnd(20)} ${String(row.bytesBeforeFirstFrame).padStart(9)} B ` +
                  `first frame ${(row.firstFrameMs / 1000).toFixed(1)} s, tappable ${(row.tappableMs / 1000).toFixed(1)} s`);
    }
  } finally {
    await server.stop();
  }
}
await browser.close();
writeFileSync(`${out}/load-times.json`, JSON.stringify(rows, null, 2));
