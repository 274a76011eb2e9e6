/*
 * Exposes a label's text settings to the field visitor, following the fields its Graphic base
 * lists first.
 */
#include "engine/ui/TextLabel.h"
#include "engine/reflect/Ranges.h"

namespace engine {

void TextLabel::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v.Field("text", text_);
    v.Field("fontSize", fontSize_, Bounds{1.f, 1000.f});  // reference pixels
    v.Field("alignment", alignment_);
    v.Field("overflow", overflow_);
}

}  // namespace engine
