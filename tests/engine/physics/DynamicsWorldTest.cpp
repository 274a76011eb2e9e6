// The dynamics world's constant-time removal leaves Bullet's lists in the order
// Bullet's own removal leaves them: the same adds and removals, on our world and
// on a plain btDiscreteDynamicsWorld, give the same body order after every step.
#include <memory>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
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
    // Body numbers in the order of the world's object list and of its moving bodies.
    std::vector<std::intptr_t> Order() const {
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

}  // namespace
