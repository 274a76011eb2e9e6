/*
 * Runs four particle effects in a scene and checks how the batcher sorts their particles. A helper
 * makes each effect with a known burst, two frames bring the particles to half their life, and
 * Collect then fills the blended and additive lists from the enabled effects and a layer mask.
 * Sizes, remaining life and flatness are read from those lists.
 */
#include <gtest/gtest.h>

#include "engine/render/gl/ParticleBatcher.h"
#include "tests/support/ContentFixture.h"

namespace {

using engine::ParticleEffect;

TEST(ParticleBatcherTest, SplitsBlendedFromAdditiveKeepsTheFlatOnesFlatAndSkipsCulledLayers) {
    testing_support::World world;
    ParticleEffect::SetSimulationEnabled(true);
    auto make = [&](const char* name, engine::ParticleBlend blend,
                    engine::ParticleAlignment alignment, int layer, int count) {
        engine::SceneObject& o = world.scene.CreateObject(name);
        o.SetLayer(layer);
        // Inactive while its fields are set, so activation at the end finds the effect fully
        // configured.
        o.SetActive(false);
        auto& e = o.AddComponent<ParticleEffect>();
        e.playOnCreate = true;
        e.looping = false;
        // With no steady rate the burst is the one source, which makes the particle counts exact.
        e.rateOverTime = 0.f;
        e.shape = engine::EmissionShape::Point;
        e.bursts = {{0.f, count}};
        e.startSize = 2.f;
        e.endSize = 0.5f;
        e.startLifetime = 1.f;
        e.blend = blend;
        e.alignment = alignment;
        o.SetActive(true);
    };
    make("Smoke", engine::ParticleBlend::Alpha, engine::ParticleAlignment::View, 0, 3);
    make("Flames", engine::ParticleBlend::Additive, engine::ParticleAlignment::View, 0, 4);
    make("Glow", engine::ParticleBlend::Additive, engine::ParticleAlignment::Horizontal, 0, 2);
    make("Confetti", engine::ParticleBlend::Alpha, engine::ParticleAlignment::View, 5, 6);
    world.Frames(1, 1e-6f);  // emitted
    world.Frames(1, 0.5f);   // half their life gone

    engine::ParticleBatcher batcher;
    // The mask has all bits set but bit 5, the confetti's layer. That leaves 3 smoke particles
    // blended, and 4 flames plus 2 glows additive.
    batcher.Collect(ParticleEffect::AllEnabled(world.scene), ~(1u << 5));
    ASSERT_EQ(batcher.Blended().size(), 3u) << "the confetti's layer is not seen";
    ASSERT_EQ(batcher.Additive().size(), 6u);
    for (const auto& p : batcher.Blended()) {
        EXPECT_FLOAT_EQ(p.flat, 0.f);
        // The end size acts as a factor on the start size: 2 * 0.5 = 1, and halfway between 2 and
        // 1 is 1.5.
        EXPECT_NEAR(p.size, 1.5f, 1e-4f) << "halfway from 2 to 1";
        EXPECT_NEAR(p.life, 0.5f, 1e-4f);
    }
    EXPECT_FLOAT_EQ(batcher.Additive()[0].flat, 0.f);
    EXPECT_FLOAT_EQ(batcher.Additive()[5].flat, 1.f) << "the glow lies on the ground";
}

}  // namespace
