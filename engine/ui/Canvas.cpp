#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/platform/Device.h"

namespace engine {

void Canvas::Reflect(FieldVisitor& v) {
    v.Field("sortingOrder", sortingOrder_);
}

bool Canvas::IsShown() const {
    if (!IsActiveAndEnabled())
        return false;
    const SceneObject* parent = Owner().Parent();
    const Canvas* above = parent != nullptr ? parent->GetComponentInParent<Canvas>() : nullptr;
    return above == nullptr || above->IsShown();
}

float Canvas::ScaleFactor() const {
    return std::min(static_cast<float>(Screen::Width()) / kReferenceResolution.x,
                    static_cast<float>(Screen::Height()) / kReferenceResolution.y);
}

Rect Canvas::ScreenRect() const {
    return {0.f, 0.f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

}  // namespace engine
