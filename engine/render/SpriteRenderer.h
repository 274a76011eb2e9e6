// A flat sprite drawn at its object's world placement: a rectangle of `size`
// world units in the object's local x-y plane, centred on its origin, facing -z
// (towards a camera that looks along +z at it), tinted by `color`.
//
// `sprite` names an image under content/ (empty: a plain rectangle of the
// colour). The image is stretched to the draw size, so a sprite can be drawn at
// any size. Data only, like MeshRenderer: a drawing backend walks AllEnabled().
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace engine {

class SpriteRenderer : public Component {
    ENGINE_COMPONENT(SpriteRenderer)

    void Reflect(FieldVisitor& v) override;

    void ReserveForCopies(Scene& scene, std::size_t copies) const override;

    Vec2 size{1.f, 1.f};
    Color color = Color::White();
    std::string sprite;

    void SetSize(Vec2 drawSize) { size = drawSize; }

    // Enabled sprite renderers on active objects, in the order they were enabled.
    static const std::vector<SpriteRenderer*>& AllEnabled(Scene& scene);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
