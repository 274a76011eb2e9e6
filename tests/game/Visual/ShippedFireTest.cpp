// The shipped fire as the player sees it from the play camera: however close it
// comes behind a character held at a wall, its smoke never stands between the
// camera and the character.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/math/Vec.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleEffect.h"
#include "game/Gameplay/PlayerController.h"
#include "game/Gameplay/PlayerStatsInstance.h"
#include "tests/support/GameWorld.h"

namespace {

// How far `p` is from the segment from `a` to `b`.
float DistanceToSegment(engine::Vec3 p, engine::Vec3 a, engine::Vec3 b) {
    const engine::Vec3 ab = b - a;
    const float t = std::clamp(engine::Dot(p - a, ab) / engine::Dot(ab, ab), 0.f, 1.f);
    return (p - (a + ab * t)).Length();
}

TEST(ShippedFireTest, ItsSmokeNeverHidesTheCharacterItComesUpBehind) {
    testing_support::GameWorld game;
    game.PutShippedScene();
    ASSERT_TRUE(game.Start());
    engine::ParticleEffect::SetSimulationEnabled(true);
    game.Frames(1);
    game.Tap({540, 960});
    game.RunFor(1.0);
    // The character held (as by a wall) with the fire 4 units behind, coming closer.
    PlayerController& player = *PlayerStatsInstance::Instance()->Player();
    player.StopMoving();
    engine::Physics::Teleport(game.Object("Level/Fire").GetTransform(),
                              {2.5f, 0.5f, player.GetTransform().Position().z - 4.f});
    game.RunFor(3.0);
    engine::ParticleEffect::SetSimulationEnabled(false);

    const engine::Vec3 eye = game.Object("Cameras/CameraRig/Camera").GetTransform().Position();
    const engine::Vec3 body = game.Object("Player").GetTransform().Position();
    const engine::Vec3 fire = game.Object("Level/Fire").GetTransform().Position();
    ASSERT_LT(body.z - fire.z, 3.5f) << "the fire closer behind";
    ASSERT_LT(eye.z, fire.z) << "the fire between the camera and the character";
    const auto* smoke = game.Object("Level/Fire/Smoke").GetComponent<engine::ParticleEffect>();
    ASSERT_NE(smoke, nullptr);
    ASSERT_GT(smoke->Particles().size(), 10u);
    for (const float height : {-0.8f, 0.f, 0.8f}) {  // the feet, the middle, the head
        const engine::Vec3 seen = body + engine::Vec3{0.f, height, 0.f};
        for (const engine::Particle& p : smoke->Particles())
            EXPECT_GT(DistanceToSegment(p.position, eye, seen), 0.5f * smoke->SizeAt(p))
                << "a puff at (y " << p.position.y << ", z " << p.position.z
                << ") hides the character " << height << " from its middle";
    }
}

}  // namespace
