#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Reflect(FieldVisitor& v) {
    v.Field("color", color_);
    v.Field("raycastTarget", raycastTarget_);
}

Canvas* Graphic::GetCanvas() const {
    return GetComponentInParent<Canvas>(true);
}

bool Graphic::IsScreenSpace() const {
    return GetComponent<RectTransform>() != nullptr && GetCanvas() != nullptr;
}

}  // namespace engine
