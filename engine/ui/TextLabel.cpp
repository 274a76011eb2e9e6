#include "engine/ui/TextLabel.h"

namespace engine {

void TextLabel::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v.Field("text", text_);
    v.Field("fontSize", fontSize_);
    v.Field("alignment", alignment_);
}

}  // namespace engine
