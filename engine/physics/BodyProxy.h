// A Rigidbody's presence in the Bullet world (engine-internal).
//
// The body's user pointer is this proxy. `solids` are the colliders that make
// up its shape, in compound child order; `triggers` are trigger colliders
// attached to it, each a standalone object that follows the body.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/physics/ColliderProxy.h"

namespace engine {

class Rigidbody;
class BulletWorld;

inline constexpr std::size_t kNotDynamic = static_cast<std::size_t>(-1);

struct BodyProxy {
    Rigidbody* rigidbody = nullptr;
    BulletWorld* world = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // when the shape is made of several parts
    std::vector<ColliderProxy*> solids;
    std::vector<ColliderProxy*> triggers;
    std::size_t dynamicIndex = kNotDynamic;  // entry in BulletWorld's dynamic list
    bool movedLastStep = false;              // write back once more after it stops
    Residence residence;                     // used while kinematic
};

}  // namespace engine
