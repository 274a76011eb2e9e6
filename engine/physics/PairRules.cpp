/*
 * Decides which collision objects may pair and finds the collider behind an object. The PartyOf
 * overloads reduce a collider or a whole Bullet object to a PairParty, which is what ShouldPair
 * compares. For a body object the layer is that of the Rigidbody's object, while a ColliderProxy
 * brings its own collider's layer and trigger flag.
 */
#include "engine/physics/PairRules.h"

#include "engine/physics/BodyProxy.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

namespace engine {

PairParty PartyOf(const ColliderProxy& proxy) {
    PairParty party;
    party.body = proxy.body;
    party.trigger = proxy.collider->IsTrigger();
    party.layer = proxy.collider->Owner().Layer();
    party.pairs = true;
    return party;
}

PairParty PartyOf(const btCollisionObject& object) {
    switch (object.getUserIndex()) {
        case kColliderObject:
            return PartyOf(*static_cast<const ColliderProxy*>(object.getUserPointer()));
        case kBodyObject: {
            const auto& body = *static_cast<const BodyProxy*>(object.getUserPointer());
            PairParty party;
            party.body = &body;
            party.layer = body.rigidbody->Owner().Layer();
            party.pairs = !body.solids.empty();
            return party;
        }
        default:
            return {};
    }
}

bool ShouldPair(const PairParty& a, const PairParty& b, const Scene& scene) {
    // Two null bodies do not count as the same body, so a pair of static colliders goes on to the
    // tests below.
    if (!a.pairs || !b.pairs || (a.body != nullptr && a.body == b.body))
        return false;
    if (!scene.Settings().LayersCollide(a.layer, b.layer))
        return false;
    // A static trigger pairs with a solid on a body but not with a static solid; two triggers pair
    // when at least one has a body.
    if (a.trigger || b.trigger)
        return (a.trigger && b.body != nullptr) || (b.trigger && a.body != nullptr);
    auto dynamic = [](const PairParty& p) {
        return p.body != nullptr && !p.body->rigidbody->IsKinematic();
    };
    return dynamic(a) || dynamic(b);
}

ColliderProxy* ColliderAt(const btCollisionObject& object, int childIndex) {
    switch (object.getUserIndex()) {
        case kColliderObject:
            return static_cast<ColliderProxy*>(object.getUserPointer());
        case kBodyObject: {
            auto& body = *static_cast<BodyProxy*>(object.getUserPointer());
            // Without a compound the body's shape is its single collider, so the child index is
            // ignored.
            if (body.compound == nullptr)
                return body.solids.empty() ? nullptr : body.solids.front();
            const auto index = static_cast<std::size_t>(childIndex);
            // The sign is tested on the original int, because -1 turns into a huge value when cast
            // to size_t.
            return childIndex >= 0 && index < body.solids.size() ? body.solids[index] : nullptr;
        }
        default:
            return nullptr;
    }
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    return ShouldPair(PartyOf(*a), PartyOf(*b), scene_);
}

}  // namespace engine
