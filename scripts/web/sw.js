// The site's service worker: answers the site's files from its caches, so that a later start
// works without the network. scripts/build-web writes the version and the file lists.
// Two caches: the page's own small files, one cache per version; and the game's parts, named by
// their content, in one cache that every version shares, so that a new version downloads only
// the parts whose content changed. The first visit stores nothing twice: the page's own files
// come from the browser's HTTP cache (they were just downloaded), and the page stores the parts
// it downloads itself. A new version downloads its new files in the background, then waits:
// the page activates it at its next start, before the game loads; the old version's page cache
// and the parts no version uses any more go then.
"use strict";
const VERSION = "@VERSION@";
const SHELL = @SHELL@;
const PARTS = @PARTS@;
const SHELL_CACHE = "planetee-" + VERSION;
const PARTS_CACHE = "planetee-parts";
// Never cached: the time-stamp service must answer live or not at all.
const LIVE = /\/timestamp\.php$/;
const isPart = name => PARTS.includes(name);

async function store(cache, file, mode) {
  if (await cache.match(file)) return;
  const response = await fetch(new Request(file, { cache: mode }));
  if (!response.ok) throw new Error("cannot fetch " + file + ": " + response.status);
  await cache.put(file, response);
}

self.addEventListener("install", event => {
  event.waitUntil((async () => {
    const older = (await caches.keys()).some(key => key.startsWith("planetee-") && key !== SHELL_CACHE && key !== PARTS_CACHE);
    const shell = await caches.open(SHELL_CACHE);
    // The first visit's own files are in the HTTP cache; an update asks the host for its new ones.
    for (const file of SHELL) await store(shell, file, older ? "no-cache" : "force-cache");
    // An update fetches the parts it does not have yet now, so that the next start can still be
    // offline; on the first visit the page stores them as they arrive.
    if (older) {
      const parts = await caches.open(PARTS_CACHE);
      for (const file of PARTS) await store(parts, file, "default");
    }
    // The very first version has nothing to replace: it takes over at once.
    if (!older) await self.skipWaiting();
  })());
});

self.addEventListener("activate", event => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith("planetee-") && key !== SHELL_CACHE && key !== PARTS_CACHE) await caches.delete(key);
    const parts = await caches.open(PARTS_CACHE);
    for (const request of await parts.keys())
      if (!isPart(new URL(request.url).pathname.split("/").pop())) await parts.delete(request);
    await self.clients.claim();
  })());
});

// The page asks a waiting version to take over at its next start.
self.addEventListener("message", event => {
  if (event.data === "activate") self.skipWaiting();
});

self.addEventListener("fetch", event => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== location.origin || LIVE.test(url.pathname)) return;
  const name = url.pathname.split("/").pop();
  event.respondWith((async () => {
    const part = isPart(name);
    const cache = await caches.open(part ? PARTS_CACHE : SHELL_CACHE);
    // Every page address (with its query) is the one page.
    const key = request.mode === "navigate" ? "index.html" : part ? name : request;
    const cached = await cache.match(key, { ignoreSearch: request.mode === "navigate" });
    if (cached) return cached;
    const response = await fetch(request);
    // Parts and other files of the site (a test's input script) are kept as they pass; a
    // partial answer (a resumed download) is not a whole file.
    if (response.status === 200 && response.type === "basic") {
      const copy = response.clone();
      event.waitUntil(cache.put(key, copy).catch(() => {}));
    }
    return response;
  })());
});
