// One thing the pointer's hit test found: the scene object, how far along the
// camera ray (0 for interface elements, which lie on the screen), and where.
#pragma once

#include "engine/math/Vec.h"

namespace engine {

class SceneObject;

struct PointerHit {
    SceneObject* object = nullptr;
    float distance = 0.f;
    // The world point of a 3D or 2D collider hit; the screen point (z 0) of an interface element.
    Vec3 point{};
    bool interface = false;
};

}  // namespace engine
