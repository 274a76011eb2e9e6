// The page's canvas: a WebGL 2 context on it, its drawing buffer sized by the
// screen's devicePixelRatio, the game's portrait picture fitted inside it, and
// touch and mouse as the game's single pointer.
//
// The page's style makes the canvas fill the browser's viewport from its
// top-left corner (index.html), so page client coordinates are canvas ones;
// each frame Update() reads its CSS size and the pixel ratio and, when either
// changed (a rotation, a resize, a zoom), resizes the drawing buffer to match
// the screen's pixels one to one and fits the picture again (Letterbox.h).
// Touches go through SinglePointer (the first finger down owns the pointer until
// it lifts); touch handlers return true, so the browser sends no emulated mouse
// events and does not scroll or zoom. The mouse is the pointer where there is
// no touch. One canvas per page.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "apps/common/SinglePointer.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;

namespace app {

class WebCanvas {
public:
    static constexpr const char* kSelector = "#canvas";

    // The canvas with a current WebGL 2 context, or null with `error` saying why.
    // `keepFrame` keeps each drawn frame readable after it is shown (screenshots
    // of the page see it) at some cost in speed.
    static std::unique_ptr<WebCanvas> Open(bool keepFrame, std::string& error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Follows the canvas's size; true when the drawing buffer or the picture changed.
    bool Update();
    int FramebufferWidth() const { return framebufferWidth_; }
    int FramebufferHeight() const { return framebufferHeight_; }
    // The game's picture in the drawing buffer, pixels, origin at the bottom-left.
    engine::Rect Picture() const { return picture_; }
    // A game screen point (origin bottom-left) in CSS pixels of the canvas (origin top-left).
    engine::Vec2 CssPoint(engine::Vec2 game) const;

    // Called inside the browser's handler of every press's start and end
    // (touchstart, touchend, mousedown, mouseup): the moments a page may start sound
    // (by the browsers' rule, a mouse press and the end of a touch).
    void OnGesture(std::function<void()> handler) { gesture_ = std::move(handler); }

private:
    WebCanvas() = default;
    engine::Vec2 GamePosition(long cssX, long cssY) const;
    void Gestured();

    static int OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static int OnMouse(int type, const EmscriptenMouseEvent* event, void* self);

    int context_ = 0;
    double cssWidth_ = 0.0;
    double cssHeight_ = 0.0;
    int framebufferWidth_ = 0;
    int framebufferHeight_ = 0;
    engine::Rect picture_{};
    SinglePointer pointer_;
    std::function<void()> gesture_;
};

}  // namespace app
