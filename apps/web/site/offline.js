// Offline play: the service worker (service-worker.js) keeps the game's files, so
// a player who opened the game once plays it again without a network; with the
// manifest (manifest.webmanifest) the browser offers to add it to the home screen.
//
// EmberOffline.register() is called once the game has drawn its first frame, so
// the worker's own download does not slow the first one. A new build has a new
// worker (its files' version is stamped into it); the browser finds it at a
// later start, installs it and lets it take over while the game plays. A game
// that has started holds all its files in memory, so it plays on with the files
// it started with and the new ones come at the next start, never in the middle
// of a level. Only a page whose game has not started yet (it may have read some
// files of the old version and would read the rest from the new) reloads when
// its worker changes: EmberOffline.starting() tells that the game's files are
// all in and the game starts now, and is false when the page is reloading
// instead. Service workers need a secure page (https, or 127.0.0.1 on this
// machine); elsewhere the game plays online only.
"use strict";
(function () {
  var workers = navigator.serviceWorker;
  var controllerAtLoad = workers ? workers.controller : null;
  var started = false;
  var reloading = false;

  function reload() {
    reloading = true;
    location.reload();
  }

  if (workers) {
    workers.addEventListener("controllerchange", function () {
      if (!started && controllerAtLoad) reload();
    });
  }

  function starting() {
    if (reloading) return false;
    if (workers && controllerAtLoad && workers.controller !== controllerAtLoad) {
      reload();
      return false;
    }
    started = true;
    return true;
  }

  function register() {
    if (!workers) return;
    workers.register("service-worker.js").catch(function (e) {
      console.warn("offline play is not available: " + (e && e.message ? e.message : e));
    });
  }

  window.EmberOffline = { starting: starting, register: register };
})();
