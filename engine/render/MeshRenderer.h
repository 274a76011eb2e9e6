// A solid primitive drawn at its object's world placement, in one colour.
//
// The primitives are unit shapes centred on the object's origin and scaled by its
// transform: a box of 1 x 1 x 1, a sphere of diameter 1, a cylinder and a capsule
// of diameter 1 and height 2 along y, and a plane of 1 x 1 in x-z facing +y.
// `emission` (0 to 1, default 0) is how much of its colour the shape gives off
// itself, unlit and unshadowed (flames, lamps): 0 is lit by the scene's light, 1
// shows the colour as it is. The component holds data only; a drawing backend walks AllEnabled()
// each frame, so headless runs pay nothing for it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/reflect/EnumInfo.h"
#include "engine/scene/Component.h"

namespace engine {

enum class PrimitiveShape : std::int32_t { Box, Sphere, Cylinder, Capsule, Plane };
ENGINE_ENUM(PrimitiveShape, Box, Sphere, Cylinder, Capsule, Plane)

class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer)

    void Reflect(FieldVisitor& v) override;

    void ReserveForCopies(Scene& scene, std::size_t copies) const override;

    PrimitiveShape shape = PrimitiveShape::Box;
    Color color = Color::White();
    float emission = 0.f;

    // Enabled mesh renderers on active objects, in the order they were enabled.
    static const std::vector<MeshRenderer*>& AllEnabled(Scene& scene);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
