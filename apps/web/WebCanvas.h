// The page's canvas: a WebGL 2 context on it, its drawing buffer sized by the
// screen's devicePixelRatio within a pixel budget, the game's portrait picture
// fitted inside it, the safe-area insets turned into the game's, and touch and
// mouse as the game's single pointer.
//
// The page's style makes the canvas fill the browser's viewport from its
// top-left corner (index.html), so page client coordinates are canvas ones;
// each frame Update() reads its CSS size and the pixel ratio and, when either
// changed (a rotation, a resize, a zoom), sizes the drawing buffer to the
// screen's pixels, no more than maxPixels of them in the same shape and fewer
// where the render budget says so (RenderBudget::DrawingBuffer; the browser
// scales it up), and fits the picture again (Letterbox.h). It also reads the
// page's safe-area insets and gives them in the game's pixels (SafeInsets).
// Touches go through SinglePointer (the first finger down owns the pointer
// until it lifts); touch handlers return true, so the browser sends no emulated
// mouse events and does not scroll or zoom. The mouse is the pointer where there
// is no touch. A finger held while the picture changes (the browser's bars
// coming and going, the render budget's steps) is given to the game again at
// its place in the new picture, so it keeps its lane. While the game is held
// (SetHeld) presses are ignored and a finger that was down lifts. A lost WebGL
// context is reported (OnContextLost) with the page told it may be restored,
// and a restored one too (OnContextRestored, the context then current again).
// One canvas per page.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "apps/common/SinglePointer.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec.h"
#include "engine/platform/Device.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;

namespace app {

class WebCanvas {
public:
    static constexpr const char* kSelector = "#canvas";

    // The canvas with a current WebGL 2 context, or null with `error` saying why.
    // `keepFrame` keeps each drawn frame readable after it is shown (screenshots
    // of the page see it) at some cost in speed; `maxPixels` caps the drawing
    // buffer (0: the screen's every pixel).
    static std::unique_ptr<WebCanvas> Open(bool keepFrame, long long maxPixels, std::string& error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Follows the canvas's size and the insets, with the drawing buffer at
    // `bufferScale` of its capped size (RenderBudget); true when the drawing buffer
    // or the picture changed.
    bool Update(float bufferScale = 1.f);
    // The lowest buffer scale that keeps text sharp on this screen (RenderBudget::BufferFloor).
    float BufferFloor() const { return bufferFloor_; }
    int FramebufferWidth() const { return framebufferWidth_; }
    int FramebufferHeight() const { return framebufferHeight_; }
    // The game's picture in the drawing buffer, pixels, origin at the bottom-left.
    engine::Rect Picture() const { return picture_; }
    // What a notch and the system bars cover of the picture, in its pixels.
    engine::ScreenInsets SafeInsets() const { return safeInsets_; }
    // A game screen point (origin bottom-left) in CSS pixels of the canvas (origin top-left).
    engine::Vec2 CssPoint(engine::Vec2 game) const;

    // Called inside the browser's handler of every press's start and end
    // (touchstart, touchend, mousedown, mouseup): the moments a page may start sound
    // (by the browsers' rule, a mouse press and the end of a touch).
    void OnGesture(std::function<void()> handler) { gesture_ = std::move(handler); }
    void OnContextLost(std::function<void()> handler) { contextLost_ = std::move(handler); }
    void OnContextRestored(std::function<void()> handler) { contextRestored_ = std::move(handler); }
    // Presses are ignored while held; holding lifts the finger that is down.
    void SetHeld(bool held);
    // The press made while the game loaded (WebPage::TakeEarlyTap, taken when the
    // canvas opened and its own handlers began to listen), given to the game as a
    // tap; false when there was none.
    bool DeliverEarlyTap();

private:
    WebCanvas() = default;
    engine::Vec2 GamePosition(double cssX, double cssY) const;
    // Where the contact is now (CSS pixels), kept when it owns the pointer.
    void Follow(long contact, double cssX, double cssY);
    void Gestured();

    static int OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static int OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static int OnContext(int type, const void* event, void* self);

    int context_ = 0;
    long long maxPixels_ = 0;
    double cssWidth_ = 0.0;
    double cssHeight_ = 0.0;
    int framebufferWidth_ = 0;
    int framebufferHeight_ = 0;
    engine::Rect picture_{};
    engine::ScreenInsets safeInsets_{};
    float bufferFloor_ = 1.f;
    bool held_ = false;
    std::optional<engine::Vec2> earlyTap_;  // CSS pixels
    engine::Vec2 ownerAt_{};                // where the pointer's owner last was, CSS pixels
    SinglePointer pointer_;
    std::function<void()> gesture_;
    std::function<void()> contextLost_;
    std::function<void()> contextRestored_;
};

}  // namespace app
