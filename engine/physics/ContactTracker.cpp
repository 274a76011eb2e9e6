/*
 * Turns Bullet's contact manifolds into begin, stay and end reports for the components on both
 * colliders' objects. Around a step the order is BeforeStep, the step itself, Collect, then
 * Deliver. Collect fills current_, sorted and without duplicates, and Deliver merges it with
 * previous_ and swaps the two. NotifyBoth calls Notify once per party, with the normal flipped for
 * the second. Forget works outside that cycle: it takes one collider's pairs out of previous_ and
 * reports their ends at once.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <iterator>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PairRules.h"
#include "engine/scene/Scene.h"

namespace engine {

// Deliver's merge needs both lists sorted by exactly this order. A pair that turns from solid to
// trigger between steps counts as two pairs, and as false sorts before true, its solid end is
// reported before its trigger enter.
bool ContactTracker::KeyLess(const Pair& a, const Pair& b) {
    if (a.firstId != b.firstId)
        return a.firstId < b.firstId;
    if (a.secondId != b.secondId)
        return a.secondId < b.secondId;
    return a.trigger < b.trigger;
}

bool ContactTracker::SameKey(const Pair& a, const Pair& b) {
    return a.firstId == b.firstId && a.secondId == b.secondId && a.trigger == b.trigger;
}

void ContactTracker::Reserve(std::size_t pairs) {
    for (auto* list : {&previous_, &current_, &forgotten_})
        list->reserve(pairs);
}

void ContactTracker::BeforeStep(btDispatcher& dispatcher) {
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject& a = *m.getBody0();
        const btCollisionObject& b = *m.getBody1();
        // The response flag belongs to the whole Bullet object, whereas Collect decides per
        // collider whether a pair is a trigger pair.
        const bool trigger = !a.hasContactResponse() || !b.hasContactResponse();
        if (trigger && m.getNumContacts() > 0 && (a.isActive() || b.isActive()))
            m.clearManifold();
    }
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    current_.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        const int points = m.getNumContacts();
        if (points == 0)
            continue;
        int deepest = 0;
        // Penetration has a negative distance, so the smallest is the deepest: of -0.01, 0.005 and
        // -0.03 the third wins. That one point also picks the colliders, through its child
        // indices.
        for (int k = 1; k < points; ++k) {
            if (m.getContactPoint(k).getDistance() < m.getContactPoint(deepest).getDistance())
                deepest = k;
        }
        const btManifoldPoint& p = m.getContactPoint(deepest);
        ColliderProxy* a = ColliderAt(*m.getBody0(), p.m_index0);
        ColliderProxy* b = ColliderAt(*m.getBody1(), p.m_index1);
        if (a == nullptr || b == nullptr || !ShouldPair(PartyOf(*a), PartyOf(*b), scene_))
            continue;
        Pair pair;
        pair.trigger = a->collider->IsTrigger() || b->collider->IsTrigger();
        pair.point = FromBullet((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        const Vec3 towardsA = FromBullet(p.m_normalWorldOnB);
        const bool aFirst = a->collider->InstanceId() < b->collider->InstanceId();
        pair.first = aFirst ? a->collider : b->collider;
        pair.second = aFirst ? b->collider : a->collider;
        pair.firstId = pair.first->InstanceId();
        pair.secondId = pair.second->InstanceId();
        // Bullet's normal runs from B to A, but the stored one must run from second to first. With
        // ids 7 for A and 3 for B, B becomes first and the normal is negated.
        pair.normal = aFirst ? towardsA : -towardsA;
        current_.push_back(pair);
    }
    // std::unique drops only neighbours, so the sort has to come first. Which of several equal
    // keys keeps its point and normal is not fixed.
    std::sort(current_.begin(), current_.end(), KeyLess);
    current_.erase(std::unique(current_.begin(), current_.end(), SameKey), current_.end());
}

void ContactTracker::Notify(Report report, bool trigger, Collider& self, Collider& other,
                            Vec3 point, Vec3 towardsSelf) {
    Contact contact;
    contact.collider = &self;
    contact.otherCollider = &other;
    contact.point = point;
    contact.normal = towardsSelf;
    HookSet hook = 0;
    if (trigger) {
        hook = report == Report::Begin  ? kHookTriggerEnter
               : report == Report::Stay ? kHookTriggerStay
                                        : kHookTriggerExit;
    } else {
        hook = report == Report::Begin ? kHookContactBegin
               : report == Report::End ? kHookContactEnd
                                       : 0;
    }
    const auto& components = self.Owner().Components();
    const std::size_t count =
        components.size();  // components added by a hook wait for the next report
    // A hook may change the list during the walk, hence the index and the size read afresh each
    // turn: if a hook cuts four components to two, the loop ends at i = 2.
    for (std::size_t i = 0; i < count && i < components.size(); ++i) {
        Component& c = *components[i];
        if (!HookCaller::Overrides(c, hook) || !HookCaller::Receives(c))
            continue;
        if (trigger) {
            switch (report) {
                case Report::Begin:
                    HookCaller::TriggerEnter(c, other);
                    break;
                case Report::Stay:
                    HookCaller::TriggerStay(c, other);
                    break;
                case Report::End:
                    HookCaller::TriggerExit(c, other);
                    break;
            }
        } else if (report == Report::Begin) {
            HookCaller::ContactBegin(c, contact);
        } else if (report == Report::End) {
            HookCaller::ContactEnd(c, contact);
        }
    }
}

void ContactTracker::NotifyBoth(Report report, const Pair& pair) {
    if (!pair.trigger && report == Report::Stay)
        return;
    Notify(report, pair.trigger, *pair.first, *pair.second, pair.point, pair.normal);
    Notify(report, pair.trigger, *pair.second, *pair.first, pair.point, -pair.normal);
}

void ContactTracker::Deliver() {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < previous_.size() || j < current_.size()) {
        // Previous (1,2), (1,4) against current (1,2), (1,3) gives stay for (1,2), begin for (1,3)
        // and end for (1,4). The size tests come first so that neither list is read past its end.
        if (j == current_.size() || (i < previous_.size() && KeyLess(previous_[i], current_[j]))) {
            NotifyBoth(Report::End, previous_[i++]);
        } else if (i == previous_.size() || KeyLess(current_[j], previous_[i])) {
            NotifyBoth(Report::Begin, current_[j++]);
        } else {
            NotifyBoth(Report::Stay, current_[j++]);
            ++i;
        }
    }
    // The old previous_ becomes current_, whose stale pairs the next Collect clears while keeping
    // the room.
    previous_.swap(current_);
}

void ContactTracker::Forget(Collider& collider) {
    // Taken out while the reports go (a hook may end other pairs), then put back.
    std::vector<Pair> forgotten;
    // A nested Forget finds forgotten_ empty and cannot overwrite the list being walked here.
    forgotten.swap(forgotten_);
    forgotten.clear();
    auto involved = [&](const Pair& p) { return p.first == &collider || p.second == &collider; };
    std::copy_if(previous_.begin(), previous_.end(), std::back_inserter(forgotten), involved);
    // The pairs go before any report is sent, and also during teardown, so a later Deliver cannot
    // end them again.
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(), involved), previous_.end());
    if (!scene_.IsTearingDown()) {
        for (const Pair& p : forgotten) {
            const bool firstGoes = p.first == &collider;
            Collider& survivor = firstGoes ? *p.second : *p.first;
            Notify(Report::End, p.trigger, survivor, collider, p.point,
                   firstGoes ? -p.normal : p.normal);
        }
    }
    forgotten_.swap(forgotten);
}

}  // namespace engine
