// A layout rectangle: places an interface element inside its parent's rectangle.
//
// The anchors are fractions of the parent rectangle (anchorMin, anchorMax); the
// element's size is the anchors' span plus sizeDelta; anchoredPosition is where
// the pivot sits relative to the point of the anchor span at the pivot's
// fraction. sizeDelta and anchoredPosition are in reference units (the canvas's
// scale factor turns them into pixels). The parent rectangle is the parent
// object's layout rectangle, or the whole screen when the parent has none; on the
// canvas's own object the rectangle is the whole screen. An element pinned to an
// edge on an axis (both anchors 0, or both 1) whose anchor falls between the
// screen's edge and the safe area's (Canvas::SafeRect: a notch, a home bar) is
// anchored on the safe area's edge instead, so a label or button laid out at the
// top of the screen stays in sight; stretched and inner anchors are left as laid
// out, so backdrops still fill the screen. ScreenRect() is the
// rectangle as drawn: the local scales of the element and of its interface
// ancestors apply about their pivots (rotations are not taken into account).
// Computed on demand by walking up the ancestors; the links to the parent's
// rectangle and the canvas are looked up once per change of scene order. The
// setters mark the scene's InterfaceChanges.
#pragma once

#include <cstdint>

#include "engine/math/Rect.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)

    void Reflect(FieldVisitor& v) override;

    // In pixels, origin bottom-left.
    Rect ScreenRect() const;

    Vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 v) { Set(anchorMin_, v); }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 v) { Set(anchorMax_, v); }
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 v) { Set(pivot_, v); }
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 v) { Set(anchoredPosition_, v); }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v) { Set(sizeDelta_, v); }
    // The product of the local scales of the element and its interface ancestors:
    // how much larger than laid out it is drawn (text and corner radii follow it).
    Vec2 DrawnScale() const;

private:
    // Stores a value and, when it differs, marks the interface changed
    // (InterfaceChanges.h).
    void Set(Vec2& field, Vec2 value);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100.f, 100.f};

    // Maps a layout space to screen pixels: screen = origin + scale * point.
    struct Frame {
        Vec2 origin{};
        Vec2 scale{1.f, 1.f};
        Vec2 Map(Vec2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
    };
    struct Links {
        std::uint64_t orderVersion = 0;
        bool valid = false;
        const Canvas* ownCanvas = nullptr;      // a canvas on this object
        const RectTransform* parent = nullptr;  // the parent object's rectangle
        const Canvas* canvas = nullptr;         // the nearest canvas above
    };

    const Links& CurrentLinks() const;
    // This element's rectangle in its parent's layout space, the frame of that
    // space, the frame of its own layout space (for children) and the scale factor.
    // The layout rectangle and the frame that maps it to the screen.
    Frame OwnFrame(Rect& layout) const;
    void Resolve(Rect& layout, Frame& parentFrame, Frame& ownFrame, float& scaleFactor) const;

    mutable Links links_;
};

}  // namespace engine
