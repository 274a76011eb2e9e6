// The page around the game, as the game sees it (site/page.js, site/loader.js):
// why the game must stand still, the safe-area insets, the first tap made while
// it loaded, the notices the page shows over it, and the page's moments (the
// first frame drawn, a failure to start). Every call is a few reads or writes
// of the page's EmberPage object; none allocates in the wasm heap but Notice.
#pragma once

#include <optional>
#include <string>

#include "engine/math/Vec.h"

namespace app {

class WebPage {
public:
    // Why the page holds the game still, a bit each (page.js's HOLD_*).
    static constexpr int kHoldLandscape = 1;  // a phone held sideways
    static constexpr int kHoldOtherTab = 2;   // another tab took the game
    static int Holds();
    // The safe-area insets (top, right, bottom, left) in CSS pixels.
    static void CssInsets(double (&insets)[4]);
    // The first press made on the page before the game listened, in CSS pixels
    // from the top-left; given once, and from then on the game's own handlers listen.
    static std::optional<engine::Vec2> TakeEarlyTap();
    // Shows `text` over the game under `id` ("picture"), or takes it away when empty.
    static void Notice(const char* id, const std::string& text);
    static void FirstFrameDrawn();
    static void ShowFailure(const std::string& text);
};

}  // namespace app
