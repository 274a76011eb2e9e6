/*
 * Keeps Bullet's per-step lists short and cheap to change by swapping the last element into any
 * gap. Three structures must agree: every_ holds all objects, m_collisionObjects the unparked
 * ones, and placeOf_[i] gives the place in every_ of m_collisionObjects[i]. Adding, removing,
 * parking and unparking update them together and count in misplaced_ whatever may break the order.
 * Order then sorts once, before stepSimulation hands over to Bullet.
 */
#include "engine/physics/DynamicsWorld.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace engine {

// Bullet appends a body only if it is not static, so the last entry is this body or the body was
// not listed. Must run directly after the append.
void DynamicsWorld::NoteListed(btRigidBody& body) {
    const int last = m_nonStaticRigidBodies.size() - 1;
    if (last >= 0 && m_nonStaticRigidBodies[last] == &body)
        body.setUserIndex2(last);
}

void DynamicsWorld::Unlist(btRigidBody& body) {
    const int index = body.getUserIndex2();
    const int last = m_nonStaticRigidBodies.size() - 1;
    // The stored index is trusted only if the slot really holds this body, so unlisted bodies pass
    // through harmlessly. When the body is itself last, the swap changes nothing.
    if (index >= 0 && index <= last && m_nonStaticRigidBodies[index] == &body) {
        m_nonStaticRigidBodies.swap(index, last);
        m_nonStaticRigidBodies[index]->setUserIndex2(index);
        m_nonStaticRigidBodies.pop_back();
    }
    body.setUserIndex2(-1);
}

void DynamicsWorld::Reserve(int objects) {
    if (objects <= reserved_)
        return;
    reserved_ = objects;
    m_collisionObjects.reserve(objects);
    m_nonStaticRigidBodies.reserve(objects);
    every_.reserve(static_cast<std::size_t>(objects));
    placeOf_.reserve(static_cast<std::size_t>(objects));
    sorting_.reserve(static_cast<std::size_t>(objects));
    btUnionFind& islands = m_islandManager->getUnionFind();
    islands.allocate(objects);  // its list takes the room; the next step resets it
    // Resetting to zero elements empties the union-find but keeps the room just allocated.
    islands.reset(0);
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    // Bullet's addRigidBody calls this virtual method too, so bodies also get their entry in
    // every_.
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    // Last in both lists.
    placeOf_.push_back(static_cast<int>(every_.size()));
    every_.push_back(object);
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    if (btRigidBody* body = btRigidBody::upcast(object))
        removeRigidBody(body);
    else
        RemoveObject(*object);
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    NoteListed(*body);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    NoteListed(*body);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    Unlist(*body);
    RemoveObject(*body);
}

void DynamicsWorld::RemoveObject(btCollisionObject& object) {
    // As Bullet's removal: the pairs and the proxy go first.
    if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
        getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, m_dispatcher1);
        getBroadphase()->destroyProxy(proxy, m_dispatcher1);
        object.setBroadphaseHandle(nullptr);
    }
    const int index = object.getWorldArrayIndex();
    int place;
    if (index >= 0 && index < m_collisionObjects.size() && m_collisionObjects[index] == &object) {
        // Read before EraseListed, which overwrites or drops this slot of placeOf_.
        place = placeOf_[static_cast<std::size_t>(index)];
        EraseListed(index);
    } else if (IsParked(object)) {
        // Undoes the parked encoding: place 5 is stored as -2 - 5 = -7, and -2 - (-7) gives 5
        // again.
        place = kParked - index;
    } else {
        return;  // not in this world
    }
    object.setWorldArrayIndex(-1);
    // The full list moves its last object into the place left.
    btCollisionObject* last = every_.back();
    every_.pop_back();
    if (last == &object)
        return;
    // With every_ as A, B, C, removing A puts C at place 0. C's own record must follow, in its
    // world array index if parked, otherwise in placeOf_. Its index is read only now because
    // EraseListed may have moved it.
    every_[static_cast<std::size_t>(place)] = last;
    if (IsParked(*last)) {
        last->setWorldArrayIndex(kParked - place);
    } else {
        SetPlace(last->getWorldArrayIndex(), place);
    }
}

void DynamicsWorld::Park(btCollisionObject& object) {
    // Negative covers both an object outside the world and one already parked, so parking twice
    // does nothing. every_ stays untouched, which keeps the place valid.
    const int index = object.getWorldArrayIndex();
    if (index < 0)
        return;
    const int place = placeOf_[static_cast<std::size_t>(index)];
    EraseListed(index);
    object.setWorldArrayIndex(kParked - place);
    if (btRigidBody* body = btRigidBody::upcast(&object))
        Unlist(*body);
}

void DynamicsWorld::Unpark(btCollisionObject& object) {
    if (!IsParked(object))
        return;
    AppendListed(object, kParked - object.getWorldArrayIndex());
    btRigidBody* body = btRigidBody::upcast(&object);
    if (body != nullptr && !body->isStaticObject()) {
        // Kinematic bodies are not static to Bullet and belong in this list. The push must precede
        // NoteListed, which looks only at the last entry.
        m_nonStaticRigidBodies.push_back(body);
        NoteListed(*body);
    }
}

void DynamicsWorld::EraseListed(int index) {
    const int last = m_collisionObjects.size() - 1;
    // Dropping the last entry leaves the others in order, so only a move counts as a change.
    if (index != last) {
        m_collisionObjects[index] = m_collisionObjects[last];
        m_collisionObjects[index]->setWorldArrayIndex(index);
        placeOf_[static_cast<std::size_t>(index)] = placeOf_.back();
        ++misplaced_;
    }
    m_collisionObjects.pop_back();
    placeOf_.pop_back();
}

void DynamicsWorld::AppendListed(btCollisionObject& object, int place) {
    // A place above the last one keeps ascending order: after 0, 2, 4, joining with 5 costs
    // nothing, while joining with 3 calls for a sort.
    if (!placeOf_.empty() && placeOf_.back() > place)
        ++misplaced_;
    object.setWorldArrayIndex(m_collisionObjects.size());
    m_collisionObjects.push_back(&object);
    placeOf_.push_back(place);
}

void DynamicsWorld::SetPlace(int index, int place) {
    placeOf_[static_cast<std::size_t>(index)] = place;
    ++misplaced_;
}

void DynamicsWorld::Order() {
    if (misplaced_ == 0)
        return;
    misplaced_ = 0;
    const int count = m_collisionObjects.size();
    sorting_.clear();
    for (int i = 0; i < count; ++i)
        sorting_.emplace_back(placeOf_[static_cast<std::size_t>(i)], m_collisionObjects[i]);
    // Places are distinct indices into every_, so no ties arise and the result is fully
    // determined. Places 0, 4, 2 come out as 0, 2, 4, each object taking its place and new index
    // along.
    std::sort(sorting_.begin(), sorting_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = 0; i < count; ++i) {
        const auto& [place, object] = sorting_[static_cast<std::size_t>(i)];
        placeOf_[static_cast<std::size_t>(i)] = place;
        m_collisionObjects[i] = object;
        object->setWorldArrayIndex(i);
    }
}

int DynamicsWorld::stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) {
    Order();
    return btDiscreteDynamicsWorld::stepSimulation(timeStep, maxSubSteps, fixedTimeStep);
}

}  // namespace engine
