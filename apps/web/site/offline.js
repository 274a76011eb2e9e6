// Offline play: the service worker (service-worker.js) keeps the game's files, so
// a player who opened the game once plays it again without a network; with the
// manifest (manifest.webmanifest) the browser offers to add it to the home screen.
//
// EmberOffline.register() is called once the game has drawn its first frame, so
// the worker's own download does not slow the first one. A new build has a new
// worker (its files' version is stamped into it); the browser finds it at a
// later start and installs it beside the running one, where it waits: the game
// in play goes on with the files it started with. EmberOffline.ready(), which the
// page waits for before it starts the game, lets a waiting worker take over and
// reloads the page once, so new files are played from a start, never in the
// middle of a level. Service workers need a secure page (https, or 127.0.0.1 on
// this machine); elsewhere the game plays online only.
"use strict";
(function () {
  var workers = navigator.serviceWorker;

  var LOOK_FOR_WAITING_MS = 250;

  // The registration a page gets at its start may not show its waiting worker
  // yet (Chromium fills it in some milliseconds later), so it is looked for a
  // short while, alongside the download.
  function waitingWorker(registration) {
    return new Promise(function (found) {
      var since = performance.now();
      (function look() {
        if (registration.waiting) return found(registration.waiting);
        if (performance.now() - since > LOOK_FOR_WAITING_MS) return found(null);
        setTimeout(look, 20);
      })();
    });
  }

  function ready() {
    if (!workers || !workers.controller) return Promise.resolve();
    return workers.getRegistration().then(function (registration) {
      return registration ? waitingWorker(registration) : null;
    }).then(function (waiting) {
      if (!waiting) return;
      return new Promise(function (start) {
        workers.addEventListener("controllerchange", function () { location.reload(); });
        waiting.postMessage("take-over");
        setTimeout(start, 5000);  // a worker that never takes over does not keep the game back
      });
    }).catch(function () {});
  }

  function register() {
    if (!workers) return;
    workers.register("service-worker.js").catch(function (e) {
      console.warn("offline play is not available: " + (e && e.message ? e.message : e));
    });
  }

  window.EmberOffline = { ready: ready, register: register };
})();
