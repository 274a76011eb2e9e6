#include "engine/physics/SweptMove.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include "engine/physics/BodyProxy.h"
#include "engine/physics/PairRules.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

constexpr int kPasses = 3;
constexpr btScalar kSkin = 0.005f;
constexpr btScalar kMinMove = 1e-6f;
constexpr btScalar kMinPress = 0.1f;  // cosine between the move and the surface normal
constexpr btScalar kSettle = 0.05f;

// The core of a rounded cast shape (a sphere's centre, a capsule's axis segment)
// at both ends of a cast, in world space.
struct RoundedSweep {
    btVector3 points[4];
    int count = 0;
};

RoundedSweep RoundedSweepOf(const btConvexShape& shape, const btMatrix3x3& basis,
                            const btVector3& from, const btVector3& to) {
    RoundedSweep sweep;
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            sweep.points[sweep.count++] = from;
            sweep.points[sweep.count++] = to;
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btVector3 axis(0, 0, 0);
            axis[capsule.getUpAxis()] = capsule.getHalfHeight();
            const btVector3 half = basis * axis;
            for (const btVector3& end : {from, to}) {
                sweep.points[sweep.count++] = end + half;
                sweep.points[sweep.count++] = end - half;
            }
            break;
        }
        default:
            break;  // not rounded: every candidate gets the full test
    }
    return sweep;
}

// Whether the sweep only rides on top of `object`: a box whose flat top face
// lies under the whole swept core, inside the face's rounded edges, with a move
// that does not run down into it. The full test could only find that face, its
// normal the face's, which the move does not press into; so the test is skipped
// (the floor under a run is such a box).
bool RidesOnTop(const btCollisionObject& object, const RoundedSweep& sweep,
                const btVector3& direction) {
    const btCollisionShape& shape = *object.getCollisionShape();
    if (sweep.count == 0 || shape.getShapeType() != BOX_SHAPE_PROXYTYPE)
        return false;
    const auto& box = static_cast<const btBoxShape&>(shape);
    const btTransform& pose = object.getWorldTransform();
    const btVector3 up = pose.getBasis().getColumn(1);
    if (up.dot(direction) < -kMinPress * btScalar(0.5))
        return false;
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btScalar margin = box.getMargin();
    for (int i = 0; i < sweep.count; ++i) {
        const btVector3 local = pose.invXform(sweep.points[i]);
        if (local.y() < half.y() || std::abs(local.x()) > half.x() - margin ||
            std::abs(local.z()) > half.z() - margin)
            return false;
    }
    return true;
}

class ObstacleCallback final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    ObstacleCallback(const Scene& scene, const PairParty& self, const RoundedSweep& sweep,
                     const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to),
          scene_(scene),
          self_(self),
          sweep_(sweep),
          direction_((to - from).normalized()) {
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = kObjectGroup;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy))
            return false;
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PairParty other = PartyOf(object);
        const bool dynamic = other.body != nullptr && !other.body->rigidbody->IsKinematic();
        return !other.trigger && !dynamic && ShouldPair(self_, other, scene_) &&
               !RidesOnTop(object, sweep_, direction_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        if (normal.dot(direction_) > -kMinPress)
            return m_closestHitFraction;  // grazing or moving away: not in the way
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const Scene& scene_;
    PairParty self_;
    const RoundedSweep& sweep_;
    btVector3 direction_;
};

// The first obstacle between `from` and `to`: the fraction of the way to it
// (1 when there is none) and its surface normal.
struct Obstacle {
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
};

Obstacle Cast(const btCollisionWorld& world, const Scene& scene, const btConvexShape& shape,
              const PairParty& self, const btMatrix3x3& basis, const btVector3& from,
              const btVector3& to) {
    const RoundedSweep sweep = RoundedSweepOf(shape, basis, from, to);
    ObstacleCallback hit(scene, self, sweep, from, to);
    world.convexSweepTest(&shape, btTransform(basis, from), btTransform(basis, to), hit);
    Obstacle obstacle;
    if (hit.hasHit()) {
        obstacle.fraction = hit.m_closestHitFraction;
        obstacle.normal = hit.m_hitNormalWorld;
    }
    return obstacle;
}

}  // namespace

btVector3 SweptPosition(const btCollisionWorld& world, const Scene& scene, const BodyProxy& body,
                        const btTransform& target) {
    const btCollisionShape* shape = body.body->getCollisionShape();
    btVector3 goal = target.getOrigin();
    if (body.compound != nullptr || body.solids.empty() || !shape->isConvex())
        return goal;
    const auto& convex = *static_cast<const btConvexShape*>(shape);
    const PairParty self = PartyOf(*body.body);
    const btMatrix3x3& basis = target.getBasis();
    btVector3 position = body.body->getWorldTransform().getOrigin();
    btVector3 pressed(0, 0, 0);  // normal of the last surface the move pressed into
    for (int pass = 0; pass < kPasses; ++pass) {
        const btVector3 move = goal - position;
        const btScalar length = move.length();
        if (length < kMinMove) {
            position = goal;
            break;
        }
        const Obstacle obstacle = Cast(world, scene, convex, self, basis, position, goal);
        if (obstacle.fraction >= 1) {
            position = goal;
            break;
        }
        position += move * (std::max<btScalar>(0, obstacle.fraction * length - kSkin) / length);
        pressed = obstacle.normal;
        const btVector3 rest = goal - position;
        goal = position + rest - pressed * rest.dot(pressed);
    }
    if (pressed.isZero())
        return position;
    // Sliding along a tangent of a rounded or cornered surface drifts away from it;
    // the press goes on, so settle back against it.
    const btVector3 back = position - pressed * kSettle;
    const Obstacle obstacle = Cast(world, scene, convex, self, basis, position, back);
    if (obstacle.fraction < 1)
        position -= pressed * std::max<btScalar>(0, obstacle.fraction * kSettle - kSkin);
    return position;
}

}  // namespace engine
