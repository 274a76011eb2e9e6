// An interface canvas: the root of a tree of interface elements, drawn and taking
// pointer input as a whole.
//
// The component's own enabled flag (on an active object) decides both: a hidden
// canvas, or one under a hidden canvas, draws nothing and none of its elements is
// hit by the pointer. Layout is authored for a portrait reference screen of
// 1080 x 1920; the scale factor is min(width / 1080, height / 1920) of the actual
// screen, so the reference layout always fits, and the canvas's own rectangle is
// the whole screen; its safe rectangle is the screen's safe area (Device.h), inside
// which elements pinned to the screen's edges are kept. Canvases with a higher sortingOrder are
// drawn over lower ones (default 0); on equal orders the later one in scene order is on top.
#pragma once

#include <cstdint>

#include "engine/math/Rect.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)

    static constexpr Vec2 kReferenceResolution{1080.f, 1920.f};

    void Reflect(FieldVisitor& v) override;

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    // Drawn and taking input: enabled on an active object, and so is every canvas above.
    bool IsShown() const;
    // Screen pixels per reference unit.
    float ScaleFactor() const;
    // The whole screen, in pixels with the origin at the bottom-left.
    Rect ScreenRect() const;
    // The part of it no cut-out or system bar covers.
    Rect SafeRect() const;

private:
    std::int32_t sortingOrder_ = 0;
    // The canvas above this one, looked up once per change of scene order.
    mutable const Canvas* above_ = nullptr;
    mutable std::uint64_t aboveVersion_ = 0;
    mutable bool aboveKnown_ = false;
};

}  // namespace engine
