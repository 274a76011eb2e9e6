// The game's download and start.
//
// runner.js (the game's script), runner.wasm (its code) and runner.data (the
// packed content) are fetched side by side, and the status counts every byte of
// the three against their sizes in files.json (written by the build), so it
// says 100 % only once all of them are in. The game then starts from those bytes
// (Module.wasmBinary, Module.getPreloadedPackage: nothing is fetched twice) as
// soon as this tab may play (one-tab.js), unless a new version of the files took
// over meanwhile and the page reloads onto it (offline.js). Without files.json
// the status counts what has come.
// A download or a start that fails says so on the page, and so does the game
// when it cannot start (Module.showFailure). EmberLoader.version is the version
// of the files being played (files.json), EmberLoader.bytes what was downloaded.
"use strict";
(function () {
  var page = window.EmberPage;
  var status = document.getElementById("status");
  var GAME_FILES = ["runner.js", "runner.wasm", "runner.data"];
  var loader = { version: "", bytes: 0, total: 0 };
  window.EmberLoader = loader;

  function showStatus(text) {
    if (!status.dataset.failed) status.textContent = text;
  }
  function showProgress() {
    if (loader.total > 0) {
      var percent = Math.min(100, Math.floor((100 * loader.bytes) / loader.total));
      showStatus("Loading… " + percent + " %");
    } else {
      showStatus("Loading… " + (loader.bytes / 1048576).toFixed(1) + " MB");
    }
  }
  function fail(text) {
    status.dataset.failed = "1";
    status.style.display = "";
    status.textContent = "The game cannot start: " + text;
  }

  // The body of `name` as an ArrayBuffer, counting its bytes as they come.
  function download(name) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + " could not be downloaded (" + response.status + ")");
      var reader = response.body.getReader();
      var chunks = [];
      var size = 0;
      function next() {
        return reader.read().then(function (part) {
          if (part.done) return;
          chunks.push(part.value);
          size += part.value.length;
          loader.bytes += part.value.length;
          showProgress();
          return next();
        });
      }
      return next().then(function () {
        var whole = new Uint8Array(size);
        var at = 0;
        chunks.forEach(function (c) { whole.set(c, at); at += c.length; });
        return whole.buffer;
      });
    });
  }

  window.Module = {
    canvas: document.getElementById("canvas"),
    arguments: page.options,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    locateFile: function (path) { return new URL(path, location.href).href; },
    onRuntimeInitialized: function () {
      Module.runtimeReadyTime = performance.now();  // downloaded, compiled, content unpacked
    },
    onFirstFrame: function () {
      Module.firstFrameTime = performance.now();
      status.style.display = "none";
      window.EmberOffline.register();
    },
    showFailure: fail,
  };
  window.addEventListener("error", function (e) {
    fail(e.message || "a script error");
  });

  var sizes = fetch("files.json", { cache: "no-store" })
    .then(function (r) { return r.ok ? r.json() : null; })
    .catch(function () { return null; })
    .then(function (files) {
      if (!files) return;
      loader.version = files.version;
      loader.total = GAME_FILES.reduce(function (sum, f) { return sum + (files.bytes[f] || 0); }, 0);
      showProgress();
    });
  var downloads = GAME_FILES.map(download);
  Promise.all([Promise.all(downloads), sizes, window.EmberTabs.acquire()])
    .then(function (ready) {
      if (!window.EmberOffline.starting()) return;  // reloading onto a new version of the files
      var bytes = ready[0];
      showStatus("Starting…");
      Module.wasmBinary = bytes[1];
      Module.getPreloadedPackage = function () { return bytes[2]; };
      var script = document.createElement("script");
      script.src = URL.createObjectURL(new Blob([bytes[0]], { type: "text/javascript" }));
      document.body.appendChild(script);
    })
    .catch(function (e) { fail(e.message || String(e)); });
})();
