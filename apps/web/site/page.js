// The page around the game: what it tells the game and what it shows over it.
//
// window.EmberPage is read by the game each frame (apps/web/WebPage.cpp):
//   holds       reasons the game must stand still, a bit each (HOLD_*): the phone
//               held sideways, the game taken over by another tab
//   insets      the safe-area insets [top, right, bottom, left] in CSS pixels, from
//               env(safe-area-inset-*) (a notch, a home bar), kept current by a
//               ResizeObserver on one probe element per edge
//   takeEarlyTap()  the first press made before the game listened (the menu's
//               "tap to play" during loading), as {x, y} in CSS pixels, once; or null
// and offers the other scripts and the game:
//   setHold(bit, on), notice(id, text, action), clearNotice(id), options (the
//   address's query as the game's arguments), replayButton.
// Notices lie over the game, one at a time, the most urgent first (NOTICE_ORDER);
// `action` is {label, run} for a button under the text.
"use strict";
(function () {
  var HOLD_LANDSCAPE = 1;
  var HOLD_OTHER_TAB = 2;
  var NOTICE_ORDER = ["failure", "picture", "other-tab", "landscape"];

  var page = {
    HOLD_LANDSCAPE: HOLD_LANDSCAPE,
    HOLD_OTHER_TAB: HOLD_OTHER_TAB,
    holds: 0,
    insets: [0, 0, 0, 0],
    options: [],
    replayButton: false,
  };
  window.EmberPage = page;

  page.setHold = function (bit, on) {
    page.holds = on ? page.holds | bit : page.holds & ~bit;
  };

  // ---- notices over the game ----
  var notices = {};
  function showNotice() {
    var box = document.getElementById("notice");
    var text = document.getElementById("notice-text");
    var button = document.getElementById("notice-action");
    var id = NOTICE_ORDER.find(function (n) { return notices[n]; });
    box.hidden = !id;
    box.dataset.id = id || "";
    if (!id) return;
    text.textContent = notices[id].text;
    var action = notices[id].action;
    button.hidden = !action;
    button.textContent = action ? action.label : "";
    button.onclick = action ? function () { action.run(); } : null;
  }
  page.notice = function (id, text, action) {
    notices[id] = { text: text, action: action || null };
    showNotice();
  };
  page.clearNotice = function (id) {
    delete notices[id];
    showNotice();
  };

  // ---- the address's query as the game's options ----
  // ?autoplay&seed=3 gives --autoplay --seed 3; the page's own key,
  // replay-button, is not passed on.
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (key === "replay-button") {
      page.replayButton = true;
      return;
    }
    page.options.push("--" + key);
    if (value !== "") page.options.push(value);
  });

  // ---- the phone held sideways: the game waits for it to be upright ----
  // Only where the finger is the pointer: a desktop browser's wide window plays
  // the portrait picture between bars.
  var sideways = window.matchMedia("(orientation: landscape) and (pointer: coarse)");
  function followOrientation() {
    page.setHold(HOLD_LANDSCAPE, sideways.matches);
    if (sideways.matches) page.notice("landscape", "Turn your phone upright to play.");
    else page.clearNotice("landscape");
  }
  sideways.addEventListener("change", followOrientation);
  followOrientation();

  // ---- the safe-area insets ----
  var probes = Array.prototype.slice.call(document.querySelectorAll(".inset-probe"));
  function readInsets() {
    page.insets = probes.map(function (p) { return p.getBoundingClientRect().height; });
  }
  if (window.ResizeObserver) {
    var observer = new ResizeObserver(readInsets);
    probes.forEach(function (p) { observer.observe(p); });
  }
  window.addEventListener("resize", readInsets);
  readInsets();

  // ---- the first press while the game loads ----
  var earlyTap = null;
  var listening = true;
  function keepEarlyTap(e) {
    if (!listening || earlyTap || !e.isPrimary) return;
    if (e.target.closest && e.target.closest("#notice")) return;  // a notice's button
    earlyTap = { x: e.clientX, y: e.clientY };
  }
  window.addEventListener("pointerdown", keepEarlyTap, true);
  page.takeEarlyTap = function () {
    listening = false;
    window.removeEventListener("pointerdown", keepEarlyTap, true);
    var tap = earlyTap;
    earlyTap = null;
    return tap;
  };
})();
