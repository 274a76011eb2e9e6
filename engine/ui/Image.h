// An interface image: a rectangle filled with a colour, or a sprite tinted by it.
//
// The sprite is named by text (empty: a plain coloured rectangle); the renderer
// resolves the name. A plain rectangle may have rounded corners of cornerRadius
// reference units (0, the default: square; at most half the shorter side). The
// pointer hit test ignores the rounding. Images stop the pointer by default
// (raycastTarget true).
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
    float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float radius) { cornerRadius_ = radius; }

private:
    std::string sprite_;
    float cornerRadius_ = 0.f;
};

}  // namespace engine
