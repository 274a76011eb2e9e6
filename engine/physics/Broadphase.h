// The broadphase: Bullet's two AABB trees (btDbvtBroadphase), with new objects
// entering them in batches (engine-internal).
//
// Bullet puts each new object into its tree at once and looks for its pairs
// there. Objects that arrive in track order (a level's walls and pieces, one
// after the other down the road) grow the tree into a long chain that every
// later insertion and query walks, so building a level was quadratic in its
// objects. Here a new proxy waits (its leaf is null, `stage` holds its place in
// the waiting list) until something needs the trees: the step's pair search, or
// a ray, sweep or overlap query. A waiting proxy that moves just takes its new
// box; one destroyed leaves the list. The waiting proxies then join the fixed
// tree in an order that keeps it balanced (the middle one first, then the
// middles of each half, breadth first); a batch that makes up much of the tree
// (a level) has the tree rebuilt top-down once it is in. Then each, in creation
// order, pairs with the proxies made before it that it overlaps: the pairs
// Bullet's own insertion finds, found in the same order of parties. Proxies
// already in the trees behave as in Bullet.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine {

class Broadphase final : public btDbvtBroadphase {
public:
    Broadphase();
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int collisionFilterGroup,
                                   int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                 btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                 const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;

    // Puts the waiting proxies into the trees and finds their pairs.
    void Flush();
    // Visits the proxies in the trees whose boxes overlap the box, as aabbTest
    // does, leaving the waiting ones waiting (so the trees change only when they
    // would without the call): visit(btBroadphaseProxy&).
    template <class Visit>
    void TreeAabbTest(const btVector3& aabbMin, const btVector3& aabbMax, Visit visit) {
        struct Each final : btBroadphaseAabbCallback {
            explicit Each(Visit& v) : visit(v) {}
            bool process(const btBroadphaseProxy* proxy) override {
                visit(*const_cast<btBroadphaseProxy*>(proxy));
                return true;
            }
            Visit& visit;
        } each(visit);
        btDbvtBroadphase::aabbTest(aabbMin, aabbMax, each);
    }
    // Room for `pairs` overlapping pairs in the pair cache (its list and hash
    // tables grow as Bullet grows them, once, here), so that pairs found in play
    // take nothing new.
    void ReservePairs(std::size_t pairs);

private:
    void Enter(btDbvtProxy& proxy);
    void FindPairs(btDbvtProxy& proxy);

    std::vector<btDbvtProxy*> waiting_;  // creation order; null where one was destroyed
    std::vector<btDbvtProxy*> entering_;
    std::vector<std::pair<std::size_t, std::size_t>> halves_;  // the balanced order's ranges
    btNodeStack stack_;                                        // for the pair search
};

}  // namespace engine
