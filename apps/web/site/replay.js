// The session so far as a replay file, downloaded: the R key, and on a phone the
// ?replay-button button over the game's corner, do it (window.saveReplay() too).
// runner-sim --replay FILE or runner --replay FILE plays it again.
"use strict";
(function () {
  window.saveReplay = function () {
    var text = window.Module && Module.ccall ? Module.ccall("runner_replay", "string") : "";
    if (!text) return "";
    var link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
    link.download = "ember-dash-replay-" + new Date().toISOString().replace(/[:.]/g, "-") + ".txt";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    return text;
  };
  document.addEventListener("keydown", function (e) {
    if ((e.key === "r" || e.key === "R") && !e.ctrlKey && !e.metaKey && !e.altKey) window.saveReplay();
  });
  if (window.EmberPage.replayButton) {
    var button = document.createElement("button");
    button.id = "save-replay";
    button.type = "button";
    button.textContent = "Save replay";
    button.addEventListener("click", function () { window.saveReplay(); });
    document.body.appendChild(button);
  }
})();
