// Bullet shapes and frames for colliders (engine-internal).
//
// MakeShape scales a collider's local shape by the absolute lossy scale and
// turns it into a Bullet shape: boxes keep their exact outer size (the margin
// lies inside and is at most half the smallest half extent); capsules follow
// their axis. Invalid fields (negative sizes, a radius of 0, an axis other than
// 0, 1 or 2) are logged as errors that name the component, its object and the
// field, and replaced by the nearest valid value. Boxes longer than 400 units get
// a warning: Bullet's convex contact tests lose precision against them (a capsule
// running on such a floor loses its contact for a step now and then).
//
// ResizeShape gives a box or sphere made by MakeShape the size it would have at
// another lossy scale, in place (the same values MakeShape computes, without its
// complaints, which were made when the shape was first built), so that a collider
// whose object is scaled every frame costs no allocation.
#pragma once

#include <memory>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>

#include "engine/math/Vec.h"

namespace engine {

class Collider;

std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, Vec3 lossyScale);
// False when the shape cannot change size in place (capsules): make it again.
bool ResizeShape(btCollisionShape& shape, const Collider& collider, Vec3 lossyScale);
// Where the collider's shape sits in the world: its object's position and
// rotation, moved by the scaled and rotated `center`.
btTransform ColliderFrame(const Collider& collider);

}  // namespace engine
