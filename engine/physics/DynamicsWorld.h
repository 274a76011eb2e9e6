// Bullet's dynamics world with body removal in constant time (engine-internal).
//
// btDiscreteDynamicsWorld finds a body in its list of non-static bodies by a
// linear search when the body leaves, which makes clearing a level quadratic in
// its bodies. This world keeps each listed body's place in the list in the body
// (its user index 2, -1 when unlisted) and removes it as Bullet does, moving the
// last body into its place: the list keeps the order Bullet's own removal gives
// it, and so does the solver, which visits bodies in that order.
#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace engine {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Room in the lists of objects and bodies and in the island builder's
    // union-find for `objects` objects, so that objects joining in play (Parking.h)
    // take nothing new; the engine asks as objects arrive.
    void Reserve(int objects);

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

private:
    void NoteListed(btRigidBody& body);

    int reserved_ = 0;
};

}  // namespace engine
