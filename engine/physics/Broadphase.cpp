#include "engine/physics/Broadphase.h"

#include <new>

namespace engine {
namespace {

// A batch of this many proxies, a quarter of the fixed tree or more, has the
// tree rebuilt top-down (Bullet's own split by counts about the centre), down to
// groups this small that it joins bottom-up.
constexpr std::size_t kRebuildBatch = 64;
constexpr int kBottomUpBelow = 8;

// Pairs a proxy with the older proxies whose leaves it overlaps.
class OlderOverlaps final : public btDbvt::ICollide {
public:
    OlderOverlaps(btOverlappingPairCache& pairs, btDbvtProxy& proxy, int& newPairs)
        : pairs_(pairs), proxy_(proxy), newPairs_(newPairs) {}

    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        if (other == &proxy_ || other->m_uniqueId > proxy_.m_uniqueId)
            return;
        pairs_.addOverlappingPair(other, &proxy_);
        ++newPairs_;
    }

private:
    btOverlappingPairCache& pairs_;
    btDbvtProxy& proxy_;
    int& newPairs_;
};

bool IsWaiting(const btBroadphaseProxy* proxy) {
    return static_cast<const btDbvtProxy*>(proxy)->leaf == nullptr;
}

// Search stacks room: far deeper than a balanced tree of any level gets.
constexpr int kStackRoom = 1024;

}  // namespace

Broadphase::Broadphase() {
    for (btDbvt& set : m_sets)
        set.m_stkStack.reserve(kStackRoom);
    for (int i = 0; i < m_rayTestStacks.size(); ++i)
        m_rayTestStacks[i].reserve(kStackRoom);
    stack_.reserve(kStackRoom);
}

void Broadphase::ReservePairs(std::size_t pairs) {
    btOverlappingPairCache& cache = *m_paircache;
    btBroadphasePairArray& list = cache.getOverlappingPairArray();
    if (static_cast<std::size_t>(list.capacity()) >= pairs || list.size() > 0)
        return;  // roomy enough, or in use (grown then with the pairs it holds)
    // The cache grows its list and hash tables together only as pairs come: add
    // as many pairs of two stand-in proxies (no objects, no filter) and take
    // them away again; the room stays.
    btOverlapFilterCallback* filter = cache.getOverlapFilterCallback();
    cache.setOverlapFilterCallback(nullptr);
    btBroadphaseProxy a;
    std::vector<btBroadphaseProxy> others(pairs);
    a.m_uniqueId = -1;
    a.m_collisionFilterGroup = a.m_collisionFilterMask = -1;
    for (std::size_t i = 0; i < pairs; ++i) {
        others[i].m_uniqueId = -2 - static_cast<int>(i);
        others[i].m_collisionFilterGroup = others[i].m_collisionFilterMask = -1;
        cache.addOverlappingPair(&a, &others[i]);
    }
    for (std::size_t i = 0; i < pairs; ++i)
        cache.removeOverlappingPair(&a, &others[i], nullptr);
    cache.setOverlapFilterCallback(filter);
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                           int /*shapeType*/, void* userPtr,
                                           int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* /*dispatcher*/) {
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->leaf = nullptr;
    proxy->stage = static_cast<int>(waiting_.size());
    proxy->m_uniqueId = ++m_gid;
    waiting_.push_back(proxy);
    return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (!IsWaiting(proxy)) {
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
        return;
    }
    waiting_[static_cast<std::size_t>(static_cast<btDbvtProxy*>(proxy)->stage)] = nullptr;
    btAlignedFree(proxy);  // a waiting proxy has no pairs yet
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                         const btVector3& aabbMax, btDispatcher* dispatcher) {
    if (!IsWaiting(proxy)) {
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
}

void Broadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                         btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                         const btVector3& aabbMax) {
    Flush();
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void Broadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                          btBroadphaseAabbCallback& callback) {
    Flush();
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    Flush();
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void Broadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
    for (const btDbvtProxy* proxy : waiting_) {
        if (proxy != nullptr) {
            aabbMin.setMin(proxy->m_aabbMin);
            aabbMax.setMax(proxy->m_aabbMax);
        }
    }
}

void Broadphase::resetPool(btDispatcher* dispatcher) {
    Flush();
    btDbvtBroadphase::resetPool(dispatcher);
}

void Broadphase::Flush() {
    if (waiting_.empty())
        return;
    entering_.clear();
    for (btDbvtProxy* proxy : waiting_) {
        if (proxy != nullptr)
            entering_.push_back(proxy);
    }
    waiting_.clear();
    halves_.assign(1, {0, entering_.size()});
    for (std::size_t next = 0; next < halves_.size(); ++next) {
        const auto [begin, end] = halves_[next];
        if (begin == end)
            continue;
        const std::size_t middle = begin + (end - begin) / 2;
        Enter(*entering_[middle]);
        halves_.push_back({begin, middle});
        halves_.push_back({middle + 1, end});
    }
    btDbvt& fixed = m_sets[FIXED_SET];
    if (entering_.size() >= kRebuildBatch && entering_.size() * 4 >= std::size_t(fixed.m_leaves))
        fixed.optimizeTopDown(kBottomUpBelow);
    if (!entering_.empty())
        m_fixedleft = fixed.m_leaves;  // as when Bullet fills the fixed tree
    for (btDbvtProxy* proxy : entering_)
        FindPairs(*proxy);
}

void Broadphase::Enter(btDbvtProxy& proxy) {
    proxy.leaf =
        m_sets[FIXED_SET].insert(btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax), &proxy);
    proxy.stage = STAGECOUNT;
    btDbvtProxy*& fixed = m_stageRoots[STAGECOUNT];
    proxy.links[0] = nullptr;
    proxy.links[1] = fixed;
    if (fixed != nullptr)
        fixed->links[0] = &proxy;
    fixed = &proxy;
}

void Broadphase::FindPairs(btDbvtProxy& proxy) {
    OlderOverlaps overlaps(*m_paircache, proxy, m_newpairs);
    for (const btDbvt& set : m_sets)
        set.collideTVNoStackAlloc(set.m_root, proxy.leaf->volume, stack_, overlaps);
}

}  // namespace engine
