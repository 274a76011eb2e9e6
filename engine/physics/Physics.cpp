/*
 * Answers sphere and ray queries by running Bullet's contact and ray tests with collector
 * callbacks that turn Bullet's objects back into colliders. A query first asks whether the world
 * holds anything it could accept, and only then pays for the transform sync and the test. The
 * filter runs twice: on whole objects as broadphase candidates, then on the collider actually hit.
 * Bullet's reporting order is not relied on: distances and instance ids decide the order of
 * results.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/BodyProxy.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

struct QueryFilter {
    std::uint32_t layerMask;
    QueryTriggers triggers;

    bool Accepts(const Collider& c) const {
        // With layerMask 5, layer 2 passes (5 >> 2 is 1) and layer 1 does not (5 >> 1 is 2, lowest
        // bit 0). The layer must stay below 32 for the shift to be defined.
        return ((layerMask >> c.Owner().Layer()) & 1u) != 0 &&
               (triggers == QueryTriggers::Include || !c.IsTrigger());
    }
    // Whether any collider the object stands for may be accepted: asked of the
    // broadphase's candidates, so that the others never reach the shape test.
    bool MayAccept(const btCollisionObject& object) const {
        // The user index says which proxy type the user pointer holds, so the casts below are
        // valid only while the two are set together.
        switch (object.getUserIndex()) {
            case kColliderObject:
                return Accepts(
                    *static_cast<const ColliderProxy*>(object.getUserPointer())->collider);
            case kBodyObject: {
                const auto& body = *static_cast<const BodyProxy*>(object.getUserPointer());
                // One acceptable solid lets the whole body through, so hits on its other solids
                // still have to be filtered one by one in the collectors. A body without solids is
                // refused.
                return std::any_of(body.solids.begin(), body.solids.end(),
                                   [&](const ColliderProxy* p) { return Accepts(*p->collider); });
            }
            default:
                return false;
        }
    }
    bool MayAccept(const btBroadphaseProxy& proxy) const {
        return MayAccept(*static_cast<const btCollisionObject*>(proxy.m_clientObject));
    }
};

// The order of hits: nearer first, then the older object, then the older collider.
bool HitBefore(const RaycastHit& a, const RaycastHit& b) {
    // Compared exactly: a tolerance would make "equal" non-transitive and break the strict
    // ordering std::sort requires.
    if (a.distance != b.distance)
        return a.distance < b.distance;
    const std::uint64_t objectA = a.collider->Owner().InstanceId();
    const std::uint64_t objectB = b.collider->Owner().InstanceId();
    if (objectA != objectB)
        return objectA < objectB;
    return a.collider->InstanceId() < b.collider->InstanceId();
}

BulletWorld& SyncedWorld(Scene& scene) {
    BulletWorld& world = scene.Extension<PhysicsWorld>().Bullet();
    world.SyncIn();
    return world;
}

class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const btCollisionObject& probe, QueryFilter filter,
                     std::vector<Collider*>& out)
        : probe_(probe), filter_(filter), out_(out) {
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = kObjectGroup;
    }

    // The base class compares the collision groups and masks first, so MayAccept reads user
    // pointers only on objects in the query's groups.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) && filter_.MayAccept(*proxy);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                             int indexA, const btCollisionObjectWrapper* b, int,
                             int indexB) override {
        // Bullet may pass the probe as either side of the pair; the child index must be taken from
        // the same side as the other object.
        const bool probeIsA = a->getCollisionObject() == &probe_;
        const btCollisionObject& other = *(probeIsA ? b : a)->getCollisionObject();
        const ColliderProxy* proxy = ColliderAt(other, probeIsA ? indexB : indexA);
        // Bullet also reports points that are still slightly apart: a gap of 0.01 is dropped, 0 or
        // -0.02 counts. A collider with several contact points is pushed several times;
        // OverlapSphere removes the repeats.
        if (point.getDistance() <= 0.f && proxy != nullptr && filter_.Accepts(*proxy->collider))
            out_.push_back(proxy->collider);
        return 0;
    }

private:
    const btCollisionObject& probe_;
    QueryFilter filter_;
    std::vector<Collider*>& out_;
};

// Collects every accepted hit (all != null) or keeps the first in hit order
// (nearest != null). Bullet is not told of a nearer hit, so it reports every one
// and ties are decided here, as RaycastAll's sort decides them.
class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const btVector3& from, const btVector3& to, float length, QueryFilter filter,
                 std::vector<RaycastHit>* all, RaycastHit* nearest)
        : from_(from), to_(to), length_(length), filter_(filter), all_(all), nearest_(nearest) {
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = kObjectGroup;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayResultCallback::needsCollision(proxy) && filter_.MayAccept(*proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's index in m_triangleIndex; a plain shape
        // has no shape info and gives -1.
        const int child =
            result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderProxy* proxy = ColliderAt(*result.m_collisionObject, child);
        // Returning the unchanged fraction leaves the ray at full length, so a refused collider
        // hides nothing behind it.
        if (proxy == nullptr || !filter_.Accepts(*proxy->collider))
            return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        RaycastHit hit;
        hit.collider = proxy->collider;
        hit.point = FromBullet(from_.lerp(to_, result.m_hitFraction));
        hit.normal = FromBullet(normal).Normalized();
        // The fraction runs from 0 to 1 along the ray: 0.25 of a length of 20 is a distance of 5.
        hit.distance = result.m_hitFraction * length_;
        if (all_ != nullptr) {
            // While m_collisionObject is null, nearest_ holds no collider yet, and HitBefore would
            // dereference null on a tie.
            all_->push_back(hit);
        } else if (m_collisionObject == nullptr || HitBefore(hit, *nearest_)) {
            *nearest_ = hit;
            // This is what makes hasHit() true. It is set only when keeping the nearest hit, so
            // hasHit() stays false when all hits are collected.
            m_collisionObject = result.m_collisionObject;
        }
        return m_closestHitFraction;
    }

private:
    btVector3 from_;
    btVector3 to_;
    float length_;
    QueryFilter filter_;
    std::vector<RaycastHit>* all_;
    RaycastHit* nearest_;
};

// Whether the world holds a collider the filter may accept: on one of its
// layers, and solid unless triggers are included (asked before any sync).
bool MayFind(Scene& scene, QueryFilter filter) {
    // Takes the world without SyncIn, which keeps a query that can find nothing cheap.
    BulletWorld& world = scene.Extension<PhysicsWorld>().Bullet();
    return (world.ColliderLayers(filter.triggers == QueryTriggers::Include) & filter.layerMask) !=
           0;
}

bool CastRay(Scene& scene, const Ray& ray, float maxDistance, QueryFilter filter,
             std::vector<RaycastHit>* all, RaycastHit* nearest) {
    const Vec3 direction = ray.direction.Normalized();
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!(maxDistance > 0.f) || IsNearlyZero(direction) || !MayFind(scene, filter))
        return false;
    BulletWorld& world = SyncedWorld(scene);
    const btVector3 from = ToBullet(ray.origin);
    // The direction has unit length, so direction (0, 0, 2) with maxDistance 10 ends 10 units
    // away, not 20, and the collector can use maxDistance as the ray's length.
    const btVector3 to = ToBullet(ray.origin + direction * maxDistance);
    RayCollector collector(from, to, maxDistance, filter, all, nearest);
    world.Dynamics().rayTest(from, to, collector);
    return collector.hasHit();
}

}  // namespace

void Physics::OverlapSphere(Scene& scene, Vec3 centre, float radius, std::uint32_t layerMask,
                            QueryTriggers triggers, std::vector<Collider*>& out) {
    // Cleared before the early return, so an empty answer never leaves an earlier query's
    // colliders behind.
    out.clear();
    if (!MayFind(scene, QueryFilter{layerMask, triggers}))
        return;
    BulletWorld& world = SyncedWorld(scene);
    // A negative radius becomes 0, which probes a single point.
    btSphereShape sphere(std::max(radius, 0.f));
    // The probe is never added to the world; it and its shape need to live only until contactTest
    // returns.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centre)));
    OverlapCollector collector(probe, QueryFilter{layerMask, triggers}, out);
    world.Dynamics().contactTest(&probe, collector);
    auto byCreation = [](const Collider* a, const Collider* b) {
        return a->InstanceId() < b->InstanceId();
    };
    // std::unique drops only neighbouring repeats, so the sort must come first: ids 7, 3, 7 become
    // 3, 7, 7 and then 3, 7.
    std::sort(out.begin(), out.end(), byCreation);
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void Physics::RaycastAll(Scene& scene, const Ray& ray, float maxDistance, std::uint32_t layerMask,
                         std::vector<RaycastHit>& out, QueryTriggers triggers) {
    out.clear();
    // The return value says nothing about hits in this mode; `out` itself is the answer.
    CastRay(scene, ray, maxDistance, QueryFilter{layerMask, triggers}, &out, nullptr);
    std::sort(out.begin(), out.end(), HitBefore);
}

bool Physics::Raycast(Scene& scene, const Ray& ray, float maxDistance, std::uint32_t layerMask,
                      RaycastHit& hit, QueryTriggers triggers) {
    // A local receives the hit, so the caller's `hit` is written only on success.
    RaycastHit nearest;
    if (!CastRay(scene, ray, maxDistance, QueryFilter{layerMask, triggers}, nullptr, &nearest))
        return false;
    hit = nearest;
    return true;
}

void Physics::Teleport(Transform& transform, Vec3 position) {
    // The transform is written first, because Place is given only the transform and no position of
    // its own.
    transform.SetPosition(position);
    transform.Owner().GetScene().Extension<PhysicsWorld>().Bullet().Place(transform);
}

// Reads the scene's settings, so it needs neither the physics world nor a sync.
Vec3 Physics::Gravity(const Scene& scene) {
    return scene.Settings().gravity;
}

}  // namespace engine
