// A ray: an origin and a unit direction.
#pragma once

#include "engine/math/Vec.h"

namespace engine {

struct Ray {
    Vec3 origin{};
    Vec3 direction = Vec3::Forward();

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
