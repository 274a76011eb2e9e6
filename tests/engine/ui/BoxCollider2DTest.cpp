/*
 * Casts rays at one offset, scaled box and checks which of them hit and how far away. Each case
 * runs against the same box, so the table varies only the ray.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/BoxCollider2D.h"

namespace {

// The distance is compared only when a hit is expected.
struct RayCase {
    const char* name;
    engine::Vec3 origin;
    engine::Vec3 direction;
    bool hit;
    float distance;
};

// A 4 x 2 box offset by (1, 0) on an object at z = 10, scaled 2 on x: it spans
// x from -2 to 6 and y from -1 to 1 in the world.
TEST(BoxCollider2DTest, RaysHitThePlaneOfTheObjectInsideTheBox) {
    engine::Scene scene;
    engine::SceneObject& o = scene.CreateObject("Box");
    o.GetTransform().SetLocalPosition({0, 0, 10});
    o.GetTransform().SetLocalScale({2, 1, 1});
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    box.SetSize({4, 2});
    box.SetOffset({1, 0});
    // The slanted ray has 4 to go along z at 0.8 per unit, so it meets the plane after 4 / 0.8 =
    // 5, at y = -3 + 5 * 0.6 = 0.
    const RayCase cases[] = {
        {"straight on", {0, 0, 0}, {0, 0, 1}, true, 10.f},
        {"near the scaled edge", {5.9f, 0, 0}, {0, 0, 1}, true, 10.f},
        {"past the scaled edge", {6.1f, 0, 0}, {0, 0, 1}, false, 0.f},
        {"left of the offset box", {-2.1f, 0, 0}, {0, 0, 1}, false, 0.f},
        {"from behind, going away", {0, 0, 12}, {0, 0, 1}, false, 0.f},
        {"from behind, coming back", {0, 0, 12}, {0, 0, -1}, true, 2.f},
        {"along the plane", {0, 0, 10}, {1, 0, 0}, false, 0.f},
        {"slanted", {0, -3, 6}, {0, 0.6f, 0.8f}, true, 5.f},
    };
    for (const RayCase& c : cases) {
        float distance = -1.f;
        // The miss cases check only the result, not what is left in distance.
        EXPECT_EQ(box.Raycast({c.origin, c.direction}, distance), c.hit) << c.name;
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f) << c.name;
        }
    }
}

}  // namespace
