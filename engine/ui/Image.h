// An interface image: a rectangle filled with a colour, or a sprite tinted by it.
//
// The sprite is named by text (empty: a plain coloured rectangle); the renderer
// resolves the name. Images stop the pointer by default (raycastTarget true).
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
    ENGINE_COMPONENT(Image)

    Image() : Graphic(true) {}
    void Reflect(FieldVisitor& v) override;

    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }

private:
    std::string sprite_;
};

}  // namespace engine
