// One tab plays at a time, as one game holds its data folder on the desktop.
//
// The tab that plays holds the Web Lock "ember-dash" for as long as it is open;
// the browser lets go of it when the tab closes or crashes, so nothing is left
// locked. A tab opened while another plays does not start its game: it says that
// the game is open in another tab and offers to play here; it also waits in line,
// so it starts by itself once the other tab is closed. "Play here" takes the lock
// from the other tab, whose game then stands still (a hold) while it says that the
// game is played in another tab and offers to take it back. Taking it back
// reloads that tab and takes the lock at its start, so its game plays from the
// progress the other tab saved, never from the record it had in memory.
// Where the page has no Web Locks (a page served over plain http to another
// machine), every tab plays, and the local storage store still never writes over
// a record that another tab changed since this one read it (LocalStorageStore.h).
//
// EmberTabs.acquire() gives a promise kept once this tab may start its game.
"use strict";
(function () {
  var NAME = "ember-dash";
  var TAKE_BACK = "ember-dash-take-back";  // sessionStorage: take the lock at the next start
  var page = window.EmberPage;
  var locks = navigator.locks;

  function keep() { return new Promise(function () {}); }  // held until the tab goes

  // This tab held the lock and another took it: the game stands still.
  function taken() {
    page.setHold(page.HOLD_OTHER_TAB, true);
    page.notice("other-tab", "Ember Dash is now played in another tab.", {
      label: "Play here",
      run: function () {
        sessionStorage.setItem(TAKE_BACK, "1");
        location.reload();
      },
    });
  }

  function acquire() {
    if (!locks || !locks.request) return Promise.resolve();
    return new Promise(function (start) {
      function play() {
        page.clearNotice("other-tab");
        start();
        return keep();
      }
      function fail(e) {
        if (e && e.name === "AbortError") taken();
        else start();  // the lock cannot be had at all: play as without Web Locks
      }
      if (sessionStorage.getItem(TAKE_BACK) === "1") {
        sessionStorage.removeItem(TAKE_BACK);
        locks.request(NAME, { steal: true }, play).catch(fail);
        return;
      }
      locks.request(NAME, { ifAvailable: true }, function (lock) {
        if (lock) return play();
        var inLine = new AbortController();
        locks.request(NAME, { signal: inLine.signal }, play).catch(function (e) {
          if (!inLine.signal.aborted) fail(e);  // not the line left for "Play here"
        });
        page.notice("other-tab", "Ember Dash is open in another tab.", {
          label: "Play here",
          run: function () {
            inLine.abort();
            locks.request(NAME, { steal: true }, play).catch(fail);
          },
        });
        return null;
      }).catch(fail);
    });
  }

  window.EmberTabs = { acquire: acquire };
})();
