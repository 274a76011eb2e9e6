/*
 * Names the colour and the raycast flag as reflected fields.
 */
#include "engine/ui/Graphic.h"

namespace engine {

void Graphic::Reflect(FieldVisitor& v) {
    v.Field("color", color_);
    v.Field("raycastTarget", raycastTarget_);
}

}  // namespace engine
