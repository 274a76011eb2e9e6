/*
 * Works out whether a canvas is shown, and the scale and screen rectangles its layout is measured
 * by.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/platform/Device.h"
#include "engine/reflect/Ranges.h"
#include "engine/scene/Scene.h"
#include "engine/ui/InterfaceChanges.h"

namespace engine {

void Canvas::Reflect(FieldVisitor& v) {
    v.Field("sortingOrder", sortingOrder_, Bounds{-32768, 32767});
}

bool Canvas::IsShown() const {
    if (!IsActiveAndEnabled())
        return false;
    const std::uint64_t version = GetScene().OrderVersion();
    // A null result is kept too, so a root canvas does not search again until the scene order
    // changes.
    if (!aboveKnown_ || aboveVersion_ != version) {
        // The search starts at the parent: from its own object it would find this canvas and
        // IsShown would recurse without end.
        const SceneObject* parent = Owner().Parent();
        above_ = parent != nullptr ? parent->GetComponentInParent<Canvas>(true) : nullptr;
        aboveVersion_ = version;
        aboveKnown_ = true;
    }
    return above_ == nullptr || above_->IsShown();
}

void Canvas::SetSortingOrder(int order) {
    sortingOrder_ = order;
    InterfaceChanges::Mark(GetScene());
}

float Canvas::ScaleFactor() const {
    // A 1080 x 2400 screen gives min(1, 1.25) = 1.
    return std::min(static_cast<float>(Screen::Width()) / kReferenceResolution.x,
                    static_cast<float>(Screen::Height()) / kReferenceResolution.y);
}

Rect Canvas::ScreenRect() const {
    return {0.f, 0.f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Rect Canvas::SafeRect() const {
    return Screen::SafeArea();
}

}  // namespace engine
