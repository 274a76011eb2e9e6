// Which collision objects pair up, and which collider a Bullet object (or one
// child of its compound shape) stands for (engine-internal).
//
// Every object of the world carries its proxy in its user pointer, told apart by
// its user index (kColliderObject, kBodyObject). Pair rules, applied by the
// broadphase filter when two objects first overlap, and again to every touching
// pair when the step's reports are collected (so a layer change silences the
// reports of a pair at once):
//   - never two parts of the same body, never a body without colliders;
//   - the two layers must collide in the scene's layer collision matrix;
//   - with a trigger: one party a trigger, the other attached to a body
//     (kinematic or not);
//   - both solid: at least one attached to a dynamic (non-kinematic) body.
// Pairs of two static or kinematic solids are thus never made, which keeps
// resting walls and pieces out of the narrowphase.
#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {

class Scene;
struct BodyProxy;
struct ColliderProxy;

inline constexpr int kColliderObject = 1;
inline constexpr int kBodyObject = 2;

// Filter groups: every object is in kObjectGroup and accepts objects and
// queries; queries use kQueryGroup and do their own layer filtering.
inline constexpr int kObjectGroup = 1 << 1;
inline constexpr int kQueryGroup = 1 << 2;
inline constexpr int kObjectMask = kObjectGroup | kQueryGroup;

struct PairParty {
    const BodyProxy* body = nullptr;
    bool trigger = false;
    int layer = 0;
    bool pairs = false;  // false for a body without colliders and for foreign objects
};

PairParty PartyOf(const ColliderProxy& proxy);
PairParty PartyOf(const btCollisionObject& object);
bool ShouldPair(const PairParty& a, const PairParty& b, const Scene& scene);

// The collider behind a Bullet object; `childIndex` is the compound child index
// Bullet reports (-1 for plain shapes). Null for a body without colliders.
ColliderProxy* ColliderAt(const btCollisionObject& object, int childIndex);

class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const Scene& scene) : scene_(scene) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;

private:
    const Scene& scene_;
};

}  // namespace engine
