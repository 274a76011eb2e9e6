// A particle emitter: emission settings, play and stop (with the effects on the
// object's descendants), the start colour from a gradient, and the live particles.
//
// Timing: a played effect emits for `duration` seconds of game time (over and
// over when `looping`), at `rateOverTime` particles per second plus each burst
// once per cycle at its time (bursts at times in [0, duration)). It is playing
// from Play() until Stop() or the end of a non-looping duration; Play() while it
// plays changes nothing, so it may be called every frame. Deactivating or
// disabling the effect stops it and drops its particles; `playOnCreate` plays it
// each time it becomes enabled on an active object.
// Simulation: particles exist only while the session's switch is on (kept in
// its context, SessionContext.h; the drawing backend turns it on); otherwise
// only the timing above runs, so headless runs keep the same play state at no
// cost. Particles are emitted from `shape` around the object's origin along its
// forward axis (+z), live in world space (moving the emitter leaves them
// behind), fall with the scene's gravity times `gravityModifier`, and die after
// `startLifetime`. The particle store is reserved at `maxParticles` (at most
// 100,000) when simulation starts, so a steady effect allocates nothing; a dead
// particle is replaced by the last one, so order is not kept.
// Start colour: in Gradient mode a particle takes the gradient at the effect's
// time within the cycle (time / duration); in RandomColor mode each particle
// takes the gradient at a random point. Random numbers come from the effect's
// own generator, seeded with its creation number, never from the game's random
// stream.
// Variety and life: `startLifetimeRandom`, `startSpeedRandom` and `startSizeRandom`
// (0 to 1) take up to that share off each particle's start value at random. Over
// its life a particle's size goes linearly from its start size to `endSize` times
// it, and its colour is multiplied by `colorOverLifetime` at its age / lifetime
// (the default gradient, white and opaque, changes nothing): SizeAt and ColorAt,
// which a drawing backend reads. With `scaleWithTransform` a particle's start size
// and speed are multiplied by the emitter's world scale (the largest axis of its
// lossy scale), as its emission volume always is, so that an emitter under a
// shrinking object shrinks too; `followEmitter` (0 to 1) carries that share of
// the emitter's movement since the last tick over to its live particles (flames
// that stay on a moving fire at 1, a smoke trail left behind at 0).
// Drawing: `blend` Alpha covers what lies behind, Additive adds its light (fire,
// glows); `alignment` View faces the camera, Horizontal lies flat in the world's
// x-z plane (a glow on the ground).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/context/SessionContext.h"
#include "engine/platform/Random.h"
#include "engine/reflect/EnumInfo.h"
#include "engine/reflect/Ranges.h"
#include "engine/render/Gradient.h"
#include "engine/render/Particle.h"
#include "engine/scene/Component.h"

namespace engine {

enum class StartColorMode : std::int32_t { Gradient, RandomColor };
ENGINE_ENUM(StartColorMode, Gradient, RandomColor)

// Where particles start: Point (the origin), Sphere and Hemisphere (inside a ball
// of `radius`, moving outwards; the hemisphere is the +z half), Cone (a disc of
// `radius` across the forward axis, spreading by `angle` degrees at its rim), Box
// (inside `boxSize`, moving forward).
enum class EmissionShape : std::int32_t { Point, Sphere, Hemisphere, Cone, Box };
ENGINE_ENUM(EmissionShape, Point, Sphere, Hemisphere, Cone, Box)

enum class ParticleBlend : std::int32_t { Alpha, Additive };
ENGINE_ENUM(ParticleBlend, Alpha, Additive)

enum class ParticleAlignment : std::int32_t { View, Horizontal };
ENGINE_ENUM(ParticleAlignment, View, Horizontal)

class ParticleEffect : public Component {
    ENGINE_COMPONENT(ParticleEffect)

    struct Burst {
        float time = 0.f;
        std::int32_t count = 10;
        void Reflect(FieldVisitor& v) {
            v.Field("time", time, ranges::kSeconds);
            v.Field("count", count, Bounds{0, 10000});
        }
    };

    void Reflect(FieldVisitor& v) override;

    void ReserveForCopies(Scene& scene, std::size_t copies) const override;
    // For authored events: "Play" and "Stop", with the effects on the descendants.
    static void Operations(OperationList& ops);

    float duration = 5.f;
    bool looping = true;
    bool playOnCreate = true;
    float startLifetime = 5.f;
    float startSpeed = 5.f;
    float startSize = 1.f;
    float gravityModifier = 0.f;
    float rateOverTime = 10.f;
    std::vector<Burst, StorageAllocator<Burst>> bursts;  // pooled: copied in play
    EmissionShape shape = EmissionShape::Cone;
    float radius = 1.f;
    float angle = 25.f;
    Vec3 boxSize{1.f, 1.f, 1.f};
    std::int32_t maxParticles = 1000;
    float startLifetimeRandom = 0.f;
    float startSpeedRandom = 0.f;
    float startSizeRandom = 0.f;
    float endSize = 1.f;
    Gradient colorOverLifetime;
    bool scaleWithTransform = false;
    float followEmitter = 0.f;
    ParticleBlend blend = ParticleBlend::Alpha;
    ParticleAlignment alignment = ParticleAlignment::View;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    bool IsPlaying() const { return playing_; }
    // Seconds into the current emission cycle.
    float PlayTime() const { return time_; }

    void SetStartColor(const Gradient& gradient, StartColorMode mode);
    const Gradient& StartColor() const { return startColor_; }
    StartColorMode ColorMode() const { return colorMode_; }

    // The live particles, for a drawing backend (empty while simulation is off).
    std::span<const Particle> Particles() const { return particles_; }
    // A live particle's size and colour now, after the changes over its life.
    float SizeAt(const Particle& p) const;
    Color ColorAt(const Particle& p) const;

    // The current session's switch.
    static void SetSimulationEnabled(bool enabled) { Switch().on = enabled; }
    static bool SimulationEnabled() { return Switch().on; }
    // Enabled effects on active objects, in the order they were enabled.
    static const std::vector<ParticleEffect*>& AllEnabled(Scene& scene);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTick(float dt) override;

private:
    void Begin();
    void Emit(float dt, bool simulate);
    void EmitSpan(float from, float to, float cycle, bool simulate);
    void Spawn(int count, float cycleTime, float cycle);
    void Age(float dt);
    float Random01();
    // `value` less up to `share` of it, at random.
    float Varied(float value, float share);

    Gradient startColor_;
    StartColorMode colorMode_ = StartColorMode::Gradient;
    bool playing_ = false;
    float time_ = 0.f;
    float pendingEmission_ = 0.f;  // fractional particles carried to the next frame
    std::vector<Particle> particles_;
    Vec3 lastPosition_{};  // the emitter's world position at the last tick
    bool placed_ = false;  // whether lastPosition_ holds one
    Pcg32 random_{InstanceId()};

    struct Simulation {
        bool on = false;
    };
    static Simulation& Switch() { return SessionContext::Current().Get<Simulation>(); }
};

}  // namespace engine
