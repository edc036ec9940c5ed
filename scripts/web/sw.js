// The site's service worker: answers the site's files from the cache of its version, so that a
// later start works without the network. scripts/build-web writes the version and the file list.
// The first visit caches only the page's own small files here; the page stores the game's large
// files itself once it has downloaded them (so they cross the network once). A new version
// downloads every file in the background, then waits: the page activates it at its next start,
// before the game loads, and the old version's cache goes.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const SHELL = ["./", "index.html", "planetee-page.js", "manifest.webmanifest", "logo.png", "icon-192.png"];
const CACHE = "planetee-" + VERSION;
// Never cached: the time-stamp service must answer live or not at all.
const LIVE = /\/timestamp\.php$/;

self.addEventListener("install", event => {
  event.waitUntil((async () => {
    const older = (await caches.keys()).some(key => key.startsWith("planetee-") && key !== CACHE);
    const cache = await caches.open(CACHE);
    // An update fetches everything now, so that the next start can still be offline.
    const wanted = older ? SHELL.concat(FILES) : SHELL;
    for (const file of new Set(wanted)) {
      if (await cache.match(file)) continue;
      const response = await fetch(new Request(file, { cache: "reload" }));
      if (!response.ok) throw new Error("cannot fetch " + file + ": " + response.status);
      await cache.put(file, response);
    }
    // The very first version has nothing to replace: it takes over at once.
    if (!older) await self.skipWaiting();
  })());
});

self.addEventListener("activate", event => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith("planetee-") && key !== CACHE) await caches.delete(key);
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
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // Every page address (with its query) is the one page.
    const key = request.mode === "navigate" ? "index.html" : request;
    const cached = await cache.match(key, { ignoreSearch: request.mode === "navigate" });
    if (cached) return cached;
    const response = await fetch(request);
    // Other files of the site (a test's input script) are kept as they pass.
    if (response.ok && response.type === "basic") await cache.put(key, response.clone());
    return response;
  })());
});
