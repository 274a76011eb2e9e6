#include "engine/physics/DynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace engine {

void DynamicsWorld::NoteListed(btRigidBody& body) {
    const int last = m_nonStaticRigidBodies.size() - 1;
    if (last >= 0 && m_nonStaticRigidBodies[last] == &body)
        body.setUserIndex2(last);
}

void DynamicsWorld::Reserve(int objects) {
    if (objects <= reserved_)
        return;
    reserved_ = objects;
    m_collisionObjects.reserve(objects);
    m_nonStaticRigidBodies.reserve(objects);
    btUnionFind& islands = m_islandManager->getUnionFind();
    islands.allocate(objects);  // its list takes the room; the next step resets it
    islands.reset(0);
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
    const int index = body->getUserIndex2();
    const int last = m_nonStaticRigidBodies.size() - 1;
    if (index >= 0 && index <= last && m_nonStaticRigidBodies[index] == body) {
        m_nonStaticRigidBodies.swap(index, last);
        m_nonStaticRigidBodies[index]->setUserIndex2(index);
        m_nonStaticRigidBodies.pop_back();
    }
    body->setUserIndex2(-1);
    btCollisionWorld::removeCollisionObject(body);
}

}  // namespace engine
