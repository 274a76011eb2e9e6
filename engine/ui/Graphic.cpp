/*
 * Reads a graphic's authored fields and marks the interface changed when code sets its pointer
 * flag.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/InterfaceChanges.h"

namespace engine {

void Graphic::Reflect(FieldVisitor& v) {
    v.Field("color", color_);
    v.Field("raycastTarget", raycastTarget_);
}

void Graphic::SetRaycastTarget(bool on) {
    raycastTarget_ = on;
    InterfaceChanges::Mark(GetScene());
}

}  // namespace engine
