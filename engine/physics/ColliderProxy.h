// A collider's presence in the Bullet world (engine-internal).
//
// A solid collider attached to a body is part of the body's shape (childIndex in
// its compound, or the body's whole shape when childIndex is -1) and has no
// object of its own; static colliders and every trigger are standalone
// collision objects whose user pointer is this proxy.
#pragma once

#include <memory>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/math/Vec.h"
#include "engine/physics/Parking.h"

namespace engine {

class Collider;
struct BodyProxy;

struct ColliderProxy {
    Collider* collider = nullptr;
    BodyProxy* body = nullptr;  // attached body; null: static
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // standalone object, or null
    int childIndex = -1;                        // in the body's compound shape
    Vec3 scale{};                               // lossy scale `shape` was built for
    int countedLayer = -1;                      // its layer in the world's count
    bool countedSolid = false;                  // counted as a solid too
    bool watched = false;                       // listed in its transform's watch
    ColliderProxy* nextWatched = nullptr;       // the next collider of that watch
    Residence residence;                        // used when standalone without a body
};

}  // namespace engine
