// A solid contact as one party sees it: its own collider, the other party's
// collider, where they touch and the direction this party is pushed.
#pragma once

#include "engine/math/Vec.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

struct Contact {
    Collider* collider = nullptr;       // the receiving party's collider
    Collider* otherCollider = nullptr;  // the other party's collider

    // The other collider's scene object and attached body (null: static).
    SceneObject& OtherObject() const;
    Rigidbody* OtherBody() const;

    Vec3 point{};   // world point between the two surfaces
    Vec3 normal{};  // unit normal pointing from the other party towards this one
};

}  // namespace engine
