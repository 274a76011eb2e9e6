#include "engine/physics/SweptMove.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/BodyProxy.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PairRules.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RoundedBoxCast.h"

namespace engine {
namespace {

constexpr int kPasses = 3;
constexpr btScalar kSkin = 0.005f;
// Also keeps the loop from casting over a zero length, for which ObstacleCallback could not
// normalise a direction.
constexpr btScalar kMinMove = 1e-6f;
constexpr btScalar kMinPress = 0.1f;  // cosine between the move and the surface normal
constexpr btScalar kSettle = 0.05f;

// A body's cast shape as a rounded segment (its ends at the origin and the
// radius around it), when it is one: a sphere or a capsule.
struct RoundedShape {
    bool rounded = false;
    btVector3 half{0, 0, 0};  // from the centre to one end of the segment, in world space
    btScalar radius = 0;
};

RoundedShape RoundedShapeOf(const btConvexShape& shape, const btMatrix3x3& basis) {
    RoundedShape rounded;
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            rounded.rounded = true;
            rounded.radius = static_cast<const btSphereShape&>(shape).getRadius();
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btVector3 axis(0, 0, 0);
            axis[capsule.getUpAxis()] = capsule.getHalfHeight();
            rounded.rounded = true;
            rounded.half = basis * axis;
            rounded.radius = capsule.getRadius();
            break;
        }
        default:
            break;
    }
    return rounded;
}

// The core of a rounded cast shape (a sphere's centre, a capsule's axis segment)
// at both ends of a cast, in world space.
struct RoundedSweep {
    btVector3 points[4];
    int count = 0;
};

RoundedSweep RoundedSweepOf(const RoundedShape& shape, const btVector3& from, const btVector3& to) {
    RoundedSweep sweep;
    if (!shape.rounded)
        return sweep;  // not rounded: every candidate gets the full test
    for (const btVector3& end : {from, to}) {
        sweep.points[sweep.count++] = end + shape.half;
        sweep.points[sweep.count++] = end - shape.half;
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

CastVector ToCast(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Bullet's own cast against one object, for the shapes the closed form does not
// cover; it reports only hits the move presses into.
class PressingHit final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    PressingHit(const btVector3& from, const btVector3& to, const btVector3& direction,
                btScalar closest)
        : ClosestConvexResultCallback(from, to), direction_(direction) {
        m_closestHitFraction = closest;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        // The dot product is -1 for a head-on hit and 0 for a parallel move, so -0.5 counts and
        // -0.05 does not. Returning the unchanged fraction records no hit, and the sweep can still
        // find an obstacle farther along.
        if (normal.dot(direction_) > -kMinPress)
            return m_closestHitFraction;  // grazing or moving away: not in the way
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    btVector3 direction_;
};

// The first obstacle between `from` and `to`: the fraction of the way to it
// (1 when there is none) and its surface normal.
struct Obstacle {
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
};

// Visits the broadphase's candidates along the cast (its swept box) as Bullet's
// own sweep does, and keeps the closest hit the move presses into: boxes met by
// a sphere or capsule in closed form (RoundedBoxCast.h), other shapes by Bullet.
class ObstacleSweep final : public btBroadphaseRayCallback {
public:
    ObstacleSweep(const Scene& scene, const PairParty& self, const btConvexShape& shape,
                  const btMatrix3x3& basis, const btVector3& from, const btVector3& to)
        : scene_(scene),
          self_(self),
          shape_(shape),
          basis_(basis),
          from_(from),
          to_(to),
          direction_((to - from).normalized()),
          rounded_(RoundedShapeOf(shape, basis)),
          sweep_(RoundedSweepOf(rounded_, from, to)) {
        const btVector3 move = to - from;
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                direction_[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction_[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1 : 0;
        }
        m_lambda_max = direction_.dot(move);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (obstacle_.fraction == 0)
            return false;  // nothing can come sooner
        if ((proxy->m_collisionFilterGroup & kObjectGroup) == 0 ||
            (kQueryGroup & proxy->m_collisionFilterMask) == 0)
            return true;
        Visit(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

    // An object out of the world (every one is in the objects' filter group).
    void Visit(const btCollisionObject& object) {
        if (obstacle_.fraction > 0 && Candidate(object))
            Test(object);
    }

    const Obstacle& Closest() const { return obstacle_; }

private:
    bool Candidate(const btCollisionObject& object) const {
        const PairParty other = PartyOf(object);
        const bool dynamic = other.body != nullptr && !other.body->rigidbody->IsKinematic();
        return !other.trigger && !dynamic && ShouldPair(self_, other, scene_) &&
               !RidesOnTop(object, sweep_, direction_);
    }

    void Test(const btCollisionObject& object) {
        const btCollisionShape& shape = *object.getCollisionShape();
        if (rounded_.rounded && shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
            TestBox(object, static_cast<const btBoxShape&>(shape));
            return;
        }
        PressingHit hit(from_, to_, direction_, obstacle_.fraction);
        btCollisionWorld::objectQuerySingle(
            &shape_, btTransform(basis_, from_), btTransform(basis_, to_),
            const_cast<btCollisionObject*>(&object), &shape, object.getWorldTransform(), hit, 0);
        if (hit.hasHit() && hit.m_closestHitFraction < obstacle_.fraction) {
            obstacle_.fraction = hit.m_closestHitFraction;
            obstacle_.normal = hit.m_hitNormalWorld;
        }
    }

    void TestBox(const btCollisionObject& object, const btBoxShape& box) {
        const btTransform& pose = object.getWorldTransform();
        const btMatrix3x3& basis = pose.getBasis();
        const btVector3 a = pose.invXform(from_ + rounded_.half);
        const btVector3 b = pose.invXform(from_ - rounded_.half);
        const btVector3 move = basis.transpose() * (to_ - from_);
        CastTouch touch;
        if (!FirstTouch(ToCast(box.getHalfExtentsWithoutMargin()),
                        static_cast<double>(rounded_.radius) + box.getMargin(), ToCast(a),
                        ToCast(b), ToCast(move), touch))
            return;
        const btScalar fraction = static_cast<btScalar>(touch.fraction);
        if (!(fraction < obstacle_.fraction))
            return;
        const btVector3 normal = basis * btVector3(static_cast<btScalar>(touch.normal.x),
                                                   static_cast<btScalar>(touch.normal.y),
                                                   static_cast<btScalar>(touch.normal.z));
        if (normal.dot(direction_) > -kMinPress)
            return;  // grazing or moving away: not in the way
        obstacle_.fraction = fraction;
        obstacle_.normal = normal;
    }

    const Scene& scene_;
    PairParty self_;
    const btConvexShape& shape_;
    btMatrix3x3 basis_;
    btVector3 from_;
    btVector3 to_;
    btVector3 direction_;
    RoundedShape rounded_;
    RoundedSweep sweep_;
    Obstacle obstacle_;
};

Obstacle Cast(BulletWorld& world, const Scene& scene, const btConvexShape& shape,
              const PairParty& self, const btMatrix3x3& basis, const btVector3& from,
              const btVector3& to) {
    ObstacleSweep sweep(scene, self, shape, basis, from, to);
    btVector3 boxMin;
    btVector3 boxMax;
    shape.getAabb(btTransform(basis, btVector3(0, 0, 0)), boxMin, boxMax);
    world.Dynamics().getBroadphase()->rayTest(from, to, sweep, boxMin, boxMax);
    return sweep.Closest();
}

}  // namespace

btVector3 SweptPosition(BulletWorld& world, const Scene& scene, const BodyProxy& body,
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
