// The broadphase that takes new objects in batches finds the pairs Bullet's own
// finds, and its queries see objects made, moved or removed since the last step.
#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <gtest/gtest.h>

#include "engine/physics/Broadphase.h"

namespace {

using Pairs = std::set<std::pair<int, int>>;

int Number(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object->getUserIndex();
}

// A row of walls down a track, each of four pieces, and a box sliding along it.
template <class Phase>
struct Track {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    Phase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    btBoxShape piece{btVector3(0.5f, 0.5f, 0.25f)};
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    btCollisionObject& Add(btVector3 at) {
        objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& o = *objects.back();
        o.setCollisionShape(&piece);
        o.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o.setUserIndex(static_cast<int>(objects.size()) - 1);
        world.addCollisionObject(&o);
        return o;
    }
    void Build(int walls) {
        for (int w = 0; w < walls; ++w) {
            for (int i = 0; i < 4; ++i)
                Add(btVector3(float(i % 2) * 1.f, float(i / 2) * 1.f, float(w) * 3.f));
        }
    }
    void Move(btCollisionObject& o, btVector3 to) {
        o.getWorldTransform().setOrigin(to);
        world.updateSingleAabb(&o);
    }
    Pairs Found() {
        world.performDiscreteCollisionDetection();
        Pairs pairs;
        btBroadphasePairArray& all =
            broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < all.size(); ++i) {
            const int a = Number(all[i].m_pProxy0);
            const int b = Number(all[i].m_pProxy1);
            pairs.insert({std::min(a, b), std::max(a, b)});
        }
        return pairs;
    }
    ~Track() {
        for (auto& o : objects) {
            if (o->getBroadphaseHandle() != nullptr)
                world.removeCollisionObject(o.get());
        }
    }
};

TEST(BroadphaseTest, ALevelMadeInTrackOrderPairsAsInBulletAndQueriesSeeWhatWaits) {
    Track<engine::Broadphase> ours;
    Track<btDbvtBroadphase> bullets;
    ours.Build(200);
    bullets.Build(200);
    EXPECT_EQ(ours.Found(), bullets.Found()) << "a level built in one go";

    // Made, moved and removed between two steps: a slider made at the start and
    // moved halfway down, a piece of the tenth wall removed.
    btCollisionObject& slider = ours.Add({5.f, 0.f, 0.f});
    bullets.Add({5.f, 0.f, 0.f});
    ours.Move(slider, {0.5f, 0.5f, 300.5f});  // against the hundredth wall
    bullets.Move(*bullets.objects.back(), {0.5f, 0.5f, 300.5f});
    ours.world.removeCollisionObject(ours.objects[40].get());
    bullets.world.removeCollisionObject(bullets.objects[40].get());
    btCollisionWorld::ClosestRayResultCallback hit({0.5f, 0.5f, 302.f}, {0.5f, 0.5f, 299.f});
    ours.world.rayTest(hit.m_rayFromWorld, hit.m_rayToWorld, hit);
    ASSERT_TRUE(hit.hasHit()) << "a ray before the next step meets the moved slider";
    EXPECT_EQ(hit.m_collisionObject, &slider);
    EXPECT_EQ(ours.Found(), bullets.Found()) << "after the changes";
}

}  // namespace
