/*
 * Carries calls between the game and the page's JavaScript. Each method forwards to one small
 * script function, which first looks for the page's object or hook and gives a neutral answer, or
 * does nothing, when it is absent. Numbers come back through the caller's array of doubles,
 * written straight into the wasm heap.
 */
#include "apps/web/WebPage.h"

#include <emscripten/emscripten.h>

namespace {

// clang-format off
EM_JS(int, runner_js_holds, (), {
    return window.EmberPage ? EmberPage.holds | 0 : 0;
});

// HEAPF64 is indexed in doubles, so the byte address is divided by eight: address 4096 is element
// 512. An inset that is missing or not a number becomes 0.
EM_JS(void, runner_js_insets, (double* out), {
    const insets = window.EmberPage ? EmberPage.insets : [];
    for (let i = 0; i < 4; ++i)
        HEAPF64[(out >> 3) + i] = +insets[i] || 0;
});

EM_JS(int, runner_js_early_tap, (double* out), {
    const tap = window.EmberPage && EmberPage.takeEarlyTap ? EmberPage.takeEarlyTap() : null;
    if (!tap)
        return 0;
    HEAPF64[out >> 3] = tap.x;
    HEAPF64[(out >> 3) + 1] = tap.y;
    return 1;
});

EM_JS(void, runner_js_notice, (const char* id, const char* text), {
    if (!window.EmberPage)
        return;
    const said = UTF8ToString(text);
    if (said)
        EmberPage.notice(UTF8ToString(id), said);
    else
        EmberPage.clearNotice(UTF8ToString(id));
});

EM_JS(void, runner_js_first_frame, (), {
    if (Module.onFirstFrame)
        Module.onFirstFrame();
});

EM_JS(void, runner_js_show_failure, (const char* text), {
    if (Module.showFailure)
        Module.showFailure(UTF8ToString(text));
});
// clang-format on

}  // namespace

namespace app {

int WebPage::Holds() {
    return runner_js_holds();
}

void WebPage::CssInsets(double (&insets)[4]) {
    runner_js_insets(insets);
}

std::optional<engine::Vec2> WebPage::TakeEarlyTap() {
    double at[2] = {};
    if (runner_js_early_tap(at) == 0)
        return std::nullopt;
    // Read only after the script answered 1, since it leaves the array unwritten otherwise.
    return engine::Vec2{static_cast<float>(at[0]), static_cast<float>(at[1])};
}

void WebPage::Notice(const char* id, const std::string& text) {
    runner_js_notice(id, text.c_str());
}

void WebPage::FirstFrameDrawn() {
    runner_js_first_frame();
}

void WebPage::ShowFailure(const std::string& text) {
    runner_js_show_failure(text.c_str());
}

}  // namespace app
