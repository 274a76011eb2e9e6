#include "engine/ui/Image.h"

namespace engine {

void Image::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v.Field("sprite", sprite_);
    v.Field("cornerRadius", cornerRadius_);
}

}  // namespace engine
