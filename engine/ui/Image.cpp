/*
 * Adds the sprite name and corner radius to the fields that Graphic reflects first.
 */
#include "engine/ui/Image.h"
#include "engine/reflect/Ranges.h"

namespace engine {

void Image::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v.Field("sprite", sprite_);
    v.Field("cornerRadius", cornerRadius_, Bounds{0.f, 10000.f});  // reference pixels
}

}  // namespace engine
