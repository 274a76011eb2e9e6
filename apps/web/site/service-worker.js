// The game's files kept for offline play (offline.js registers this worker).
//
// The build stamps VERSION (a hash of the files) and FILES into this script, so a
// new build is a new worker: it installs the new files into a cache of its own
// and takes over as soon as the browser lets it, while a game may be playing: a
// page holds every file of its game in memory once the game has started, so it
// plays on with the files it started with, and the next start loads the new
// ones (a page that has not started its game yet reloads, offline.js). Requests
// for the site's files are answered from the cache of this worker's version, the
// query ignored (the page's address carries the game's options), and anything
// else from the network; older versions' caches go once this one is active.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "ember-dash-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "reload" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith("ember-dash-") && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
