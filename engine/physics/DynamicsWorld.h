// Bullet's dynamics world with body removal in constant time and objects that
// can wait outside its per-step lists (engine-internal).
//
// btDiscreteDynamicsWorld finds a body in its list of non-static bodies by a
// linear search when the body leaves, which makes clearing a level quadratic in
// its bodies. This world keeps each listed body's place in the list in the body
// (its user index 2, -1 when unlisted) and removes it as Bullet does, moving the
// last body into its place: the list keeps the order Bullet's own removal gives
// it.
//
// Parking (Park, Unpark): a parked object leaves the lists Bullet's step walks
// over every object, the collision objects (bounding boxes, islands, kinematic
// states) and the non-static bodies (motion, sleeping), and keeps everything
// else: its broadphase proxy, so queries and the pair search see it as before,
// and its pairs. Only static objects and sleeping kinematic bodies, which those
// loops leave as they are, may park, and only while no pair of theirs reaches
// the solver (Parking.h): then a step gives the same result, to the bit, as with
// every object in the lists. For that the collision objects keep Bullet's order:
// the list holds the objects in the world in the order Bullet's own list would
// give them with the parked ones in it too (each added one last, the last moved
// into the place of one removed), kept here as every object's place in that full
// list, put in that order before each step (changes between steps only note
// that the order needs mending, so that clearing a level stays linear). The
// islands Bullet numbers by place in the list thus come in the same order, and
// its sort of the island's contacts, which only compares those numbers, orders
// them the same; a parked kinematic body that unparks joins the
// end of the non-static bodies, whose order no step depends on (each body's
// motion and sleep are its own). A parked object keeps its full-list place in
// its world array index, as kParked minus the place (Bullet's -1 still means
// "not in this world").
#pragma once

#include <utility>
#include <vector>

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace engine {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    static constexpr int kParked = -2;

    // Room in the lists of objects and bodies and in the island builder's
    // union-find for `objects` objects, so that objects joining in play take
    // nothing new; the engine asks as objects arrive.
    void Reserve(int objects);

    // Bullet's defaults for a dynamics world's plain objects: static ones.
    void addCollisionObject(btCollisionObject* object, int group = btBroadphaseProxy::StaticFilter,
                            int mask = btBroadphaseProxy::AllFilter ^
                                       btBroadphaseProxy::StaticFilter) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

    // Takes an object in the world out of the per-step lists, or puts a parked
    // one back; either way nothing else about it changes.
    void Park(btCollisionObject& object);
    void Unpark(btCollisionObject& object);
    static bool IsParked(const btCollisionObject& object) {
        return object.getWorldArrayIndex() <= kParked;
    }
    // Every object of the world, parked or not, in the order Bullet's own list
    // would hold them.
    const std::vector<btCollisionObject*>& EveryObject() const { return every_; }
    // Puts the listed objects in that order (each step does it first).
    void Order();
    int stepSimulation(btScalar timeStep, int maxSubSteps = 1,
                       btScalar fixedTimeStep = btScalar(1.) / btScalar(60.)) override;

private:
    void NoteListed(btRigidBody& body);
    void Unlist(btRigidBody& body);
    void RemoveObject(btCollisionObject& object);
    // The object leaves the step's list at `index`, the last taking its place.
    void EraseListed(int index);
    // The object joins the end of the step's list with its full-list place.
    void AppendListed(btCollisionObject& object, int place);
    void SetPlace(int index, int place);

    std::vector<btCollisionObject*> every_;  // the full list
    std::vector<int> placeOf_;               // the full-list place of each listed object
    std::vector<std::pair<int, btCollisionObject*>> sorting_;  // Order's room
    int misplaced_ = 0;  // changes that broke the order since the last Order
    int reserved_ = 0;
};

}  // namespace engine
