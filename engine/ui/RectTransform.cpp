/*
 * Computes where an interface element lies on screen from its anchors, pivot, offsets and the
 * scales above it. Resolve does the work, recursing up to a canvas or to an object whose parent
 * has no layout rectangle, then building each rectangle and frame on the way back down. ScreenRect
 * and DrawnScale each run it anew; only the links to parent and canvas are cached, by scene order
 * version.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/reflect/Ranges.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceChanges.h"

namespace engine {
namespace {

// A pinned anchor at `at` (its fraction `anchor` of the parent) on one axis: on
// the safe area's edge when it lies between the screen's edge and the safe area's.
float InsideSafeEdge(float at, float anchor, float screenMin, float screenMax, float safeMin,
                     float safeMax) {
    // Only an anchor exactly at 0 or 1 moves, and only out of the unsafe strip. With a screen 0 to
    // 1000 high and a safe area ending at 950, an anchor of 1 at 1000 becomes 950, while one at
    // 900, inside a shorter parent, stays.
    if (anchor == 0.f && at >= screenMin && at < safeMin)
        return safeMin;
    if (anchor == 1.f && at <= screenMax && at > safeMax)
        return safeMax;
    return at;
}

}  // namespace

void RectTransform::Reflect(FieldVisitor& v) {
    v.Field("anchorMin", anchorMin_, ranges::kUnit);  // of the parent's rectangle
    v.Field("anchorMax", anchorMax_, ranges::kUnit);
    v.Field("pivot", pivot_, Bounds{-10.f, 10.f});  // of its own rectangle
    v.Field("anchoredPosition", anchoredPosition_, ranges::kCanvasPixels);
    v.Field("sizeDelta", sizeDelta_, ranges::kCanvasPixels);
}

void RectTransform::Set(Vec2& field, Vec2 value) {
    // Writing an equal value leaves the interface unmarked, so setting the same position every
    // frame doesn't invalidate answers kept from it.
    if (field.x == value.x && field.y == value.y)
        return;
    field = value;
    InterfaceChanges::Mark(GetScene());
}

const RectTransform::Links& RectTransform::CurrentLinks() const {
    const std::uint64_t version = GetScene().OrderVersion();
    // The valid flag covers the first call, when the default version 0 could equal the scene's.
    if (links_.valid && links_.orderVersion == version)
        return links_;
    links_.valid = true;
    links_.orderVersion = version;
    links_.ownCanvas = GetComponent<Canvas>();
    const SceneObject* parentObject = Owner().Parent();
    links_.parent = parentObject != nullptr ? parentObject->GetComponent<RectTransform>() : nullptr;
    links_.canvas = GetComponentInParent<Canvas>(true);
    return links_;
}

void RectTransform::Resolve(Rect& layout, Frame& parentFrame, Frame& ownFrame,
                            float& scaleFactor) const {
    const Links& links = CurrentLinks();
    // A canvas's own object ends the recursion with identity frames, so its local scale plays no
    // part in the layout below it.
    if (const Canvas* canvas = links.ownCanvas) {
        layout = canvas->ScreenRect();
        parentFrame = Frame{};
        ownFrame = Frame{};
        scaleFactor = canvas->ScaleFactor();
        return;
    }
    Rect parentRect;
    if (const RectTransform* parent = links.parent) {
        Frame grandFrame;
        // The parent's own frame comes back as this element's parentFrame; the frame above that is
        // not needed here.
        parent->Resolve(parentRect, grandFrame, parentFrame, scaleFactor);
    } else {
        const Canvas* canvas = links.canvas;
        parentRect = canvas != nullptr ? canvas->ScreenRect() : Rect{};
        scaleFactor = canvas != nullptr ? canvas->ScaleFactor() : 1.f;
        parentFrame = Frame{};
    }

    Vec2 spanMin{parentRect.x + parentRect.width * anchorMin_.x,
                 parentRect.y + parentRect.height * anchorMin_.y};
    if (const Canvas* canvas = links.canvas) {
        if (anchorMin_.x == anchorMax_.x || anchorMin_.y == anchorMax_.y) {
            const Rect screen = canvas->ScreenRect();
            const Rect safe = canvas->SafeRect();
            if (anchorMin_.x == anchorMax_.x)
                spanMin.x = InsideSafeEdge(spanMin.x, anchorMin_.x, screen.x,
                                           screen.x + screen.width, safe.x, safe.x + safe.width);
            if (anchorMin_.y == anchorMax_.y)
                spanMin.y = InsideSafeEdge(spanMin.y, anchorMin_.y, screen.y,
                                           screen.y + screen.height, safe.y, safe.y + safe.height);
        }
    }
    // Taken from the anchors and not from the shifted spanMin, so the safe edge moves a pinned
    // element without resizing it.
    const Vec2 spanSize{parentRect.width * (anchorMax_.x - anchorMin_.x),
                        parentRect.height * (anchorMax_.y - anchorMin_.y)};
    const Vec2 size{spanSize.x + sizeDelta_.x * scaleFactor,
                    spanSize.y + sizeDelta_.y * scaleFactor};
    // Example on one axis: parent 0 to 1000, both anchors and pivot 0.5, sizeDelta 100,
    // anchoredPosition 20, scale factor 2. The span starts at 500 with size 0, the size is 200,
    // the pivot lands at 540 and the rectangle starts at 440.
    const Vec2 pivotAt{spanMin.x + spanSize.x * pivot_.x + anchoredPosition_.x * scaleFactor,
                       spanMin.y + spanSize.y * pivot_.y + anchoredPosition_.y * scaleFactor};
    layout = {pivotAt.x - size.x * pivot_.x, pivotAt.y - size.y * pivot_.y, size.x, size.y};

    // Own frame: scale about the pivot, then the parent's frame.
    const Vec3 s = GetTransform().LocalScale();
    ownFrame.scale = {parentFrame.scale.x * s.x, parentFrame.scale.y * s.y};
    const Vec2 mappedPivot = parentFrame.Map(pivotAt);
    // This origin makes the new frame map the pivot to where the parent's frame puts it, so
    // scaling leaves it in place. With pivot 540, scale 2 and an identity parent, the origin is
    // -540, and 440 to 640 is drawn as 340 to 740.
    ownFrame.origin = {mappedPivot.x - ownFrame.scale.x * pivotAt.x,
                       mappedPivot.y - ownFrame.scale.y * pivotAt.y};
}

RectTransform::Frame RectTransform::OwnFrame(Rect& layout) const {
    Frame parentFrame;
    Frame ownFrame;
    float scaleFactor = 1.f;
    Resolve(layout, parentFrame, ownFrame, scaleFactor);
    return ownFrame;
}

Vec2 RectTransform::DrawnScale() const {
    Rect layout;
    return OwnFrame(layout).scale;
}

Rect RectTransform::ScreenRect() const {
    Rect layout;
    const Frame ownFrame = OwnFrame(layout);
    const Vec2 a = ownFrame.Map(layout.Min());
    const Vec2 b = ownFrame.Map(layout.Max());
    // A negative scale swaps the mapped corners; taking the smaller and larger of each keeps width
    // and height from going negative.
    const float x = std::min(a.x, b.x);
    const float y = std::min(a.y, b.y);
    return {x, y, std::max(a.x, b.x) - x, std::max(a.y, b.y) - y};
}

}  // namespace engine
