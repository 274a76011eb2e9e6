// The dynamics world's constant-time removal leaves Bullet's lists in the order
// Bullet's own removal leaves them: the same adds and removals, on our world and
// on a plain btDiscreteDynamicsWorld, give the same body order after every step.
// Parked objects leave the step's lists and nothing else: the list has the
// plain world's order without them when a step comes, and a step gives the plain
// world's result to the bit.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <gtest/gtest.h>

#include "engine/physics/DynamicsWorld.h"

namespace {

template <class World>
struct BodyWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &configuration};
    btSphereShape sphere{0.5f};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit BodyWorld(int count) {
        for (int i = 0; i < count; ++i) {
            bodies.push_back(std::make_unique<btRigidBody>(1.f, nullptr, &sphere));
            bodies.back()->setUserPointer(reinterpret_cast<void*>(static_cast<std::intptr_t>(i)));
        }
    }
    ~BodyWorld() {
        for (auto& b : bodies) {
            if (b->getWorldArrayIndex() >= 0)
                world.removeRigidBody(b.get());
        }
    }
    // Body numbers in the order of the world's object list (as a step sees it) and
    // of its moving bodies.
    std::vector<std::intptr_t> Order() {
        if constexpr (std::is_same_v<World, engine::DynamicsWorld>)
            world.Order();
        std::vector<std::intptr_t> order;
        for (int i = 0; i < world.getNumCollisionObjects(); ++i)
            order.push_back(reinterpret_cast<std::intptr_t>(
                world.getCollisionObjectArray()[i]->getUserPointer()));
        order.push_back(-1);
        const auto& moving = world.getNonStaticRigidBodies();
        for (int i = 0; i < moving.size(); ++i)
            order.push_back(reinterpret_cast<std::intptr_t>(moving[i]->getUserPointer()));
        return order;
    }
};

TEST(DynamicsWorldTest, RemovalsAndAddsKeepTheOrderBulletsOwnRemovalGives) {
    constexpr int kBodies = 40;
    BodyWorld<engine::DynamicsWorld> ours(kBodies);
    BodyWorld<btDiscreteDynamicsWorld> bullets(kBodies);
    unsigned state = 12345;
    auto next = [&] { return (state = state * 1103515245u + 12345u) >> 16; };
    for (int step = 0; step < 400; ++step) {
        const auto i = static_cast<std::size_t>(next() % kBodies);
        btRigidBody& a = *ours.bodies[i];
        btRigidBody& b = *bullets.bodies[i];
        if (a.getWorldArrayIndex() >= 0) {
            ours.world.removeRigidBody(&a);
            bullets.world.removeRigidBody(&b);
        } else if (next() % 2 == 0) {
            ours.world.addRigidBody(&a);
            bullets.world.addRigidBody(&b);
        } else {
            ours.world.addRigidBody(&a, 2, 6);
            bullets.world.addRigidBody(&b, 2, 6);
        }
        ASSERT_EQ(ours.Order(), bullets.Order()) << "after step " << step;
    }
}

// A scene of loose boxes on floor tiles, with static posts far off the floor and
// kinematic gates beside it, made in one interleaved order: parking the idle
// posts and gates may change nothing.
template <class World>
struct Yard {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape tile{btVector3(2.f, 0.5f, 2.f)};
    btBoxShape crate{btVector3(0.4f, 0.4f, 0.4f)};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btCollisionObject*> idle;  // the far posts and gates, which may park

    Yard() {
        world.setGravity(btVector3(0, -10, 0));
        world.setForceUpdateAllAabbs(false);  // as the engine's world: active objects' boxes only
        for (int i = 0; i < 12; ++i) {
            const float x = static_cast<float>(i % 4) * 4.f;
            const float z = static_cast<float>(i / 4) * 4.f;
            Static(btVector3(x, -0.5f, z));                          // a floor tile
            idle.push_back(&Static(btVector3(x, 50.f, 200.f + z)));  // a far post
            for (int k = 0; k < 2; ++k)
                Crate(btVector3(x + 0.3f * k, 1.f + 1.1f * k, z - 0.2f * k), 1.f);
            idle.push_back(&Crate(btVector3(x, 50.f, -200.f - z), 0.f));  // a kinematic gate
        }
    }
    btCollisionObject& Static(btVector3 at) {
        statics.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& o = *statics.back();
        o.setCollisionShape(&tile);
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.addCollisionObject(&o);
        o.forceActivationState(ISLAND_SLEEPING);
        return o;
    }
    btRigidBody& Crate(btVector3 at, float mass) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.f)
            crate.calculateLocalInertia(mass, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(mass, nullptr, &crate, inertia));
        btRigidBody& b = *bodies.back();
        b.setWorldTransform(btTransform(btQuaternion(0.1f * at.x(), 0.2f, 0.f), at));
        if (mass == 0.f) {
            // As the engine makes them: kinematic, not static (a mass of 0 flags both).
            b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
            world.addRigidBody(&b);
            b.forceActivationState(ISLAND_SLEEPING);
        } else {
            world.addRigidBody(&b);
        }
        return b;
    }
    ~Yard() {
        for (auto& b : bodies) {
            if (b->getBroadphaseHandle() != nullptr)
                world.removeRigidBody(b.get());
        }
        for (auto& o : statics) {
            if (o->getBroadphaseHandle() != nullptr)
                world.removeCollisionObject(o.get());
        }
    }
    // The bits of every body's place and rotation.
    std::vector<std::uint32_t> Poses() const {
        std::vector<std::uint32_t> bits;
        for (const auto& b : bodies) {
            const btTransform& t = b->getWorldTransform();
            const btQuaternion q = t.getRotation();
            for (const float f : {t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z(), q.x(),
                                  q.y(), q.z(), q.w()}) {
                std::uint32_t u = 0;
                std::memcpy(&u, &f, sizeof u);
                bits.push_back(u);
            }
        }
        return bits;
    }
};

template <class World>
std::vector<const btCollisionObject*> Listed(const World& world) {
    std::vector<const btCollisionObject*> listed;
    for (int i = 0; i < world.getNumCollisionObjects(); ++i)
        listed.push_back(world.getCollisionObjectArray()[i]);
    return listed;
}

TEST(DynamicsWorldTest, ParkedObjectsLeaveTheStepsListInBulletsOrderAndTheStepUnchanged) {
    Yard<engine::DynamicsWorld> ours;
    Yard<btDiscreteDynamicsWorld> bullets;
    unsigned state = 777;
    auto next = [&] { return (state = state * 1103515245u + 12345u) >> 16; };
    std::vector<bool> gone(ours.idle.size(), false);
    for (int step = 0; step < 240; ++step) {
        // A few idle objects park or come back, and now and then one leaves for
        // good (Bullet's list moves its last object into its place).
        for (int n = 0; n < 3; ++n) {
            const std::size_t i = next() % ours.idle.size();
            if (gone[i])
                continue;
            btCollisionObject& o = *ours.idle[i];
            if (next() % 16 == 0) {
                ours.world.removeCollisionObject(&o);
                bullets.world.removeCollisionObject(bullets.idle[i]);
                gone[i] = true;
            } else if (engine::DynamicsWorld::IsParked(o)) {
                ours.world.Unpark(o);
            } else {
                ours.world.Park(o);
            }
        }
        // What Bullet's list holds, less what is parked, in its order, as a step
        // sees it.
        ours.world.Order();
        std::vector<const btCollisionObject*> expected;
        for (const btCollisionObject* o : Listed(bullets.world)) {
            const auto at = std::find(bullets.idle.begin(), bullets.idle.end(), o);
            if (at == bullets.idle.end() ||
                !engine::DynamicsWorld::IsParked(*ours.idle[at - bullets.idle.begin()]))
                expected.push_back(o);
        }
        std::vector<const btCollisionObject*> ourList;
        for (const btCollisionObject* o : Listed(ours.world)) {
            // The same object of the other yard: same kind, same index.
            const auto s = std::find_if(ours.statics.begin(), ours.statics.end(),
                                        [&](const auto& p) { return p.get() == o; });
            if (s != ours.statics.end()) {
                ourList.push_back(bullets.statics[s - ours.statics.begin()].get());
                continue;
            }
            const auto b = std::find_if(ours.bodies.begin(), ours.bodies.end(),
                                        [&](const auto& p) { return p.get() == o; });
            ASSERT_NE(b, ours.bodies.end());
            ourList.push_back(bullets.bodies[b - ours.bodies.begin()].get());
        }
        ASSERT_EQ(ourList, expected) << "step " << step;
        for (int i = 0; i < ours.world.getNumCollisionObjects(); ++i)
            ASSERT_EQ(ours.world.getCollisionObjectArray()[i]->getWorldArrayIndex(), i);
        ASSERT_EQ(ours.world.EveryObject().size(),
                  static_cast<std::size_t>(bullets.world.getNumCollisionObjects()));
        // The moving bodies' list holds the bodies not parked, none parked.
        int moving = 0;
        for (const auto& b : ours.bodies)
            moving += b->getWorldArrayIndex() >= 0 ? 1 : 0;
        const auto& listed = ours.world.getNonStaticRigidBodies();
        ASSERT_EQ(listed.size(), moving) << "step " << step;
        for (int i = 0; i < listed.size(); ++i)
            ASSERT_GE(listed[i]->getWorldArrayIndex(), 0) << "step " << step;

        ours.world.stepSimulation(1.f / 60.f, 0);
        bullets.world.stepSimulation(1.f / 60.f, 0);
        ASSERT_EQ(ours.Poses(), bullets.Poses()) << "step " << step;
    }
}

}  // namespace
