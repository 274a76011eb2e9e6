/*
 * Ties the page's canvas to the game: browser events come in as CSS pixels, are converted to game
 * coordinates and drive one shared pointer. Update must have run before a position can be
 * converted, since the conversion uses the CSS size, buffer size and picture it stores; Open
 * therefore calls it once before handing the canvas out. The static handlers get the canvas back
 * through the raw pointer they were registered with. The held flag stops new presses, while moves
 * and releases still go through.
 */
#include "apps/web/WebCanvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "apps/common/Letterbox.h"
#include "apps/common/RenderBudget.h"
#include "apps/web/WebPage.h"

namespace app {

std::unique_ptr<WebCanvas> WebCanvas::Open(bool keepFrame, long long maxPixels,
                                           std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;  // a phone's pixels are small; text is distance-field smooth
    attributes.preserveDrawingBuffer = keepFrame ? EM_TRUE : EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kSelector, &attributes);
    if (context <= 0) {
        error = "this browser cannot draw WebGL 2 on the page's canvas (error " +
                std::to_string(context) + ")";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);

    std::unique_ptr<WebCanvas> canvas(new WebCanvas());
    canvas->context_ = static_cast<int>(context);
    // Set before Update, which reads it to cap the buffer.
    canvas->maxPixels_ = maxPixels;
    // The handlers keep this raw address. It stays valid when the unique_ptr is moved, because the
    // object itself stays on the heap.
    void* self = canvas.get();
    emscripten_set_touchstart_callback(kSelector, self, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kSelector, self, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kSelector, self, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kSelector, self, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kSelector, self, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kSelector, self, EM_TRUE, OnMouse);
    // A release anywhere in the page ends a press that began on the canvas.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, OnMouse);
    emscripten_set_webglcontextlost_callback(kSelector, self, EM_TRUE, OnContext);
    emscripten_set_webglcontextrestored_callback(kSelector, self, EM_TRUE, OnContext);
    // Taken only once the canvas's own handlers are registered, so there is no gap in which
    // neither the page nor the canvas listens.
    canvas->earlyTap_ = WebPage::TakeEarlyTap();
    canvas->Update();
    return canvas;
}

WebCanvas::~WebCanvas() {
    // The listeners go first, as they hold a pointer to this object. The call removes every
    // listener registered through this API, which fits a page with one canvas.
    emscripten_html5_remove_all_event_listeners();
    emscripten_webgl_destroy_context(context_);
}

bool WebCanvas::Update(float bufferScale) {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(kSelector, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    // Sized at full scale first: the floor is derived from the capped width, so it does not depend
    // on the bufferScale of this call.
    const RenderBudget::Size capped =
        RenderBudget::DrawingBuffer(cssWidth, cssHeight, ratio, maxPixels_);
    bufferFloor_ = RenderBudget::BufferFloor(cssWidth, capped.width);
    const RenderBudget::Size size =
        RenderBudget::DrawingBuffer(cssWidth, cssHeight, ratio, maxPixels_, bufferScale);
    cssWidth_ = cssWidth;
    cssHeight_ = cssHeight;
    const bool changed = size.width != framebufferWidth_ || size.height != framebufferHeight_;
    // Setting a canvas's size clears its drawing buffer, so it is done only when the size really
    // differs.
    if (changed) {
        emscripten_set_canvas_element_size(kSelector, size.width, size.height);
        framebufferWidth_ = size.width;
        framebufferHeight_ = size.height;
        picture_ = Letterbox::Fit(size.width, size.height);
        // GamePosition reads the sizes and the picture stored just above, so the owner can be
        // moved only after the refit. The finger's CSS position is the same, but its game position
        // may not be.
        if (const std::optional<long> owner = pointer_.Owner())
            pointer_.Move(*owner, GamePosition(ownerAt_.x, ownerAt_.y));
    }
    double insets[4];
    WebPage::CssInsets(insets);
    // Insets arrive in CSS pixels. With a canvas 400 wide and a buffer 800 wide the factor is 2,
    // and an inset of 30 becomes 60. They are read on every call, even when the size is unchanged.
    const double toPixels = cssWidth_ > 0.0 ? framebufferWidth_ / cssWidth_ : 1.0;
    for (double& inset : insets)
        inset *= toPixels;
    safeInsets_ = Letterbox::SafeInsets(
        insets, {static_cast<float>(framebufferWidth_), static_cast<float>(framebufferHeight_)},
        picture_);
    return changed;
}

engine::Vec2 WebCanvas::GamePosition(double cssX, double cssY) const {
    return Letterbox::ToGame(
        {static_cast<float>(cssX), static_cast<float>(cssY)},
        {static_cast<float>(cssWidth_), static_cast<float>(cssHeight_)},
        {static_cast<float>(framebufferWidth_), static_cast<float>(framebufferHeight_)}, picture_);
}

// The way back from GamePosition. With a 400 by 800 canvas, an 800 by 1600 buffer and the picture
// at (0, 100), the game point (200, 300) lies 1600 - 400 = 1200 pixels from the top, which halves
// to (100, 600). One factor serves both axes because the buffer keeps the canvas's shape.
engine::Vec2 WebCanvas::CssPoint(engine::Vec2 game) const {
    const float toCss = cssWidth_ > 0.0
                            ? static_cast<float>(cssWidth_) / static_cast<float>(framebufferWidth_)
                            : 1.f;
    const float x = picture_.x + game.x;
    const float y = static_cast<float>(framebufferHeight_) - (picture_.y + game.y);
    return {x * toCss, y * toCss};
}

void WebCanvas::Follow(long contact, double cssX, double cssY) {
    // With no owner the comparison is false, so nothing is stored. On a press this must come after
    // Press, which is what can make the contact the owner.
    if (pointer_.Owner() == contact)
        ownerAt_ = {static_cast<float>(cssX), static_cast<float>(cssY)};
}

void WebCanvas::SetHeld(bool held) {
    // Cancels only on the change to held, so repeated calls with true do nothing more.
    if (held && !held_)
        pointer_.Cancel();
    held_ = held;
}

bool WebCanvas::DeliverEarlyTap() {
    const std::optional<engine::Vec2> tap = earlyTap_;
    // Used up before the test below, so a tap that meets a held game is dropped and not delivered
    // later.
    earlyTap_.reset();
    if (!tap || held_)
        return false;
    // Converted now and not when it was taken, so it fits the picture of this moment.
    const engine::Vec2 at = GamePosition(tap->x, tap->y);
    pointer_.Press(SinglePointer::kMouse, at);
    pointer_.Release(SinglePointer::kMouse, at);
    return true;
}

void WebCanvas::Gestured() {
    if (gesture_)
        gesture_();
}

int WebCanvas::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto& canvas = *static_cast<WebCanvas*>(self);
    for (int i = 0; i < event->numTouches; ++i) {
        // The list also holds fingers that did not change; those are skipped, so a second finger's
        // event does not move the first.
        const EmscriptenTouchPoint& t = event->touches[i];
        if (!t.isChanged)
            continue;
        const engine::Vec2 at = canvas.GamePosition(t.clientX, t.clientY);
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                if (!canvas.held_)
                    canvas.pointer_.Press(t.identifier, at);
                canvas.Follow(t.identifier, t.clientX, t.clientY);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                canvas.pointer_.Move(t.identifier, at);
                canvas.Follow(t.identifier, t.clientX, t.clientY);
                break;
            default:  // touchend, touchcancel
                canvas.pointer_.Release(t.identifier, at);
                break;
        }
    }
    // Once per event however many fingers changed, and after the pointer is up to date. A
    // cancelled touch is no gesture.
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART || type == EMSCRIPTEN_EVENT_TOUCHEND)
        canvas.Gestured();
    return EM_TRUE;  // no emulated mouse events, no scrolling or zooming
}

int WebCanvas::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto& canvas = *static_cast<WebCanvas*>(self);
    const engine::Vec2 at = canvas.GamePosition(event->clientX, event->clientY);
    // Moves come before the button test, since they belong to no single button.
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        canvas.pointer_.Move(SinglePointer::kMouse, at);
        canvas.Follow(SinglePointer::kMouse, event->clientX, event->clientY);
        return EM_TRUE;
    }
    if (event->button != 0)  // the left button is the finger
        return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (!canvas.held_)
            canvas.pointer_.Press(SinglePointer::kMouse, at);
        canvas.Follow(SinglePointer::kMouse, event->clientX, event->clientY);
        canvas.Gestured();
        return EM_TRUE;
    }
    canvas.pointer_.Release(SinglePointer::kMouse, at);
    canvas.Gestured();
    return EM_FALSE;  // the page's other handlers still see the release
}

int WebCanvas::OnContext(int type, const void*, void* self) {
    auto& canvas = *static_cast<WebCanvas*>(self);
    if (type == EMSCRIPTEN_EVENT_WEBGLCONTEXTLOST) {
        if (canvas.contextLost_)
            canvas.contextLost_();
        return EM_TRUE;  // the page asks the browser for the context back
    }
    // Made current before the handler runs, so the handler can issue GL calls to rebuild its
    // resources.
    emscripten_webgl_make_context_current(canvas.context_);
    if (canvas.contextRestored_)
        canvas.contextRestored_();
    return EM_TRUE;
}

}  // namespace app
