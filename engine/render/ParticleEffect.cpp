/*
 * Emits particles over a repeating or single cycle and moves them in world space until their
 * lifetime ends. Each tick first carries and ages the live particles, then Emit splits the elapsed
 * time at cycle ends, EmitSpan counts what falls due in each piece, and Spawn creates it. Play and
 * Stop only switch emission, so particles already out live on after Stop. Disabling the component
 * clears them.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/reflect/Ranges.h"
#include "engine/scene/EnabledComponents.h"
#include "engine/scene/Operations.h"

namespace engine {
namespace {

constexpr float kMinCycle = 1e-3f;               // a zero duration would never end a cycle
constexpr std::int32_t kParticleLimit = 100000;  // caps an authored maxParticles

// Calls fn on every other effect on `object` and its descendants, depth first.
template <class Fn>
void ForEachEffectBelow(SceneObject& object, const ParticleEffect& self, Fn fn) {
    for (const auto& c : object.Components()) {
        if (auto* effect = ComponentCast<ParticleEffect>(c.get()); effect && effect != &self)
            fn(*effect);
    }
    for (SceneObject* child : object.Children())
        ForEachEffectBelow(*child, self, fn);
}

}  // namespace

void ParticleEffect::Operations(OperationList& ops) {
    // The unary plus turns the captureless lambda into a plain function pointer.
    ops.Add(
        "Play", +[](ParticleEffect& e) { e.Play(); });
    ops.Add(
        "Stop", +[](ParticleEffect& e) { e.Stop(); });
}

void ParticleEffect::Reflect(FieldVisitor& v) {
    v.Field("duration", duration, ranges::kSeconds);
    v.Field("looping", looping);
    v.Field("playOnCreate", playOnCreate);
    v.Field("startLifetime", startLifetime, ranges::kSeconds);
    v.Field("startSpeed", startSpeed, Bounds{-1000.f, 1000.f});          // units per second
    v.Field("startSize", startSize, Bounds{0.f, 1000.f});                // units
    v.Field("gravityModifier", gravityModifier, Bounds{-100.f, 100.f});  // times gravity
    v.Field("rateOverTime", rateOverTime, Bounds{0.f, 10000.f});         // per second
    v.Field("bursts", bursts);
    v.Field("shape", shape);
    v.Field("radius", radius, Bounds{0.f, 10000.f});  // units
    v.Field("angle", angle, Bounds{0.f, 89.f});       // degrees
    v.Field("boxSize", boxSize, Bounds{0.f, 10000.f});
    v.Field("maxParticles", maxParticles, Bounds{0, kParticleLimit});
    v.Field("startColor", startColor_);
    v.Field("startColorMode", colorMode_);
    v.Field("startLifetimeRandom", startLifetimeRandom, ranges::kUnit);  // share taken off
    v.Field("startSpeedRandom", startSpeedRandom, ranges::kUnit);
    v.Field("startSizeRandom", startSizeRandom, ranges::kUnit);
    v.Field("endSize", endSize, Bounds{0.f, 100.f});  // times the start size
    v.Field("colorOverLifetime", colorOverLifetime);
    v.Field("scaleWithTransform", scaleWithTransform);
    v.Field("followEmitter", followEmitter, ranges::kUnit);
    v.Field("blend", blend);
    v.Field("alignment", alignment);
}

float ParticleEffect::SizeAt(const Particle& p) const {
    // A lifetime of zero counts as fully aged, which avoids dividing by zero.
    const float life = p.lifetime > 0.f ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
    // Linear from the start size to endSize times it: size 2 with endSize 0.5 is 1.5 at half its
    // life.
    return p.size * (1.f + (endSize - 1.f) * life);
}

Color ParticleEffect::ColorAt(const Particle& p) const {
    // An empty gradient evaluates to white, so returning early gives the same colour without the
    // work.
    if (colorOverLifetime.colorKeys.empty() && colorOverLifetime.alphaKeys.empty())
        return p.color;
    const float life = p.lifetime > 0.f ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
    const Color tint = colorOverLifetime.Evaluate(life);
    return {p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a};
}

const std::vector<ParticleEffect*>& ParticleEffect::AllEnabled(Scene& scene) {
    return EnabledComponents<ParticleEffect>::Of(scene).Items();
}

void ParticleEffect::Play(bool withChildren) {
    Begin();
    if (withChildren)
        ForEachEffectBelow(Owner(), *this, [](ParticleEffect& e) { e.Begin(); });
}

void ParticleEffect::Stop(bool withChildren) {
    playing_ = false;
    if (withChildren)
        ForEachEffectBelow(Owner(), *this, [](ParticleEffect& e) { e.playing_ = false; });
}

// An effect that is already playing keeps its place in the cycle; a stopped one starts again from
// time zero, with no fraction of a particle left over.
void ParticleEffect::Begin() {
    if (playing_)
        return;
    playing_ = true;
    time_ = 0.f;
    pendingEmission_ = 0.f;
}

void ParticleEffect::SetStartColor(const Gradient& gradient, StartColorMode mode) {
    startColor_ = gradient;
    colorMode_ = mode;
}

void ParticleEffect::OnEnable() {
    EnabledComponents<ParticleEffect>::Of(GetScene()).Add(this);
    // OnDisable clears the playing flag, so with playOnCreate set each new enabling starts the
    // cycle afresh, not just the first.
    if (playOnCreate)
        Begin();
}

void ParticleEffect::OnDisable() {
    EnabledComponents<ParticleEffect>::Of(GetScene()).Remove(this);
    playing_ = false;
    particles_.clear();
    // Makes the next tick record a new position before any movement of the emitter is carried
    // over.
    placed_ = false;
}

void ParticleEffect::OnTick(float dt) {
    const bool simulate = SimulationEnabled();
    if (simulate) {
        const Vec3 here = GetTransform().Position();
        // Without an earlier position there is no movement to measure. A followEmitter of 0.5
        // shifts live particles by half of the emitter's step.
        if (placed_ && followEmitter > 0.f) {
            const Vec3 carried = (here - lastPosition_) * followEmitter;
            for (Particle& p : particles_)
                p.position += carried;
        }
        lastPosition_ = here;
        placed_ = true;
        // Ageing comes before emission, so new particles are first moved and aged on the tick
        // after their birth.
        Age(dt);
    } else if (!particles_.empty()) {
        particles_.clear();
    }
    // Emit runs even without simulation, so that the cycle time advances and an effect that does
    // not loop still stops on time.
    if (playing_)
        Emit(dt, simulate);
}

void ParticleEffect::Emit(float dt, bool simulate) {
    const float cycle = std::max(duration, kMinCycle);
    float from = time_;
    float to = time_ + dt;
    // One long tick can cross several cycle ends. With a looping cycle of 1, a time of 0.9 and dt
    // of 0.3, it emits for [0.9, 1), then for [0, 0.2), and time_ becomes 0.2.
    while (to >= cycle) {
        EmitSpan(from, cycle, cycle, simulate);
        if (!looping) {
            playing_ = false;
            time_ = cycle;
            return;
        }
        to -= cycle;
        from = 0.f;
    }
    EmitSpan(from, to, cycle, simulate);
    time_ = to;
}

// Emission for the cycle times [from, to).
void ParticleEffect::EmitSpan(float from, float to, float cycle, bool simulate) {
    if (!simulate)
        return;
    int count = 0;
    for (const Burst& b : bursts) {
        // The half-open span makes a burst on the border of two spans fire once, in the later one.
        if (b.time >= from && b.time < to)
            count += std::max(b.count, 0);
    }
    // The fraction is kept for later spans, or low rates would never emit: 50 per second at 0.016
    // s adds 0.8, giving no particle on the first tick and one on the second, with 0.6 left.
    pendingEmission_ += std::max(rateOverTime, 0.f) * (to - from);
    const float whole = std::floor(pendingEmission_);
    pendingEmission_ -= whole;
    Spawn(count + static_cast<int>(whole), from, cycle);
}

void ParticleEffect::Spawn(int count, float cycleTime, float cycle) {
    // Clamping before the cast keeps a negative maximum from turning into a huge limit.
    const auto limit = static_cast<std::size_t>(std::clamp(maxParticles, 0, kParticleLimit));
    // Reserving the full limit once means that push_back below never has to reallocate.
    if (particles_.capacity() < limit)
        particles_.reserve(limit);
    const Transform& t = GetTransform();
    const Mat4& toWorld = t.LocalToWorld();
    const Quat rotation = t.Rotation();
    float scale = 1.f;
    if (scaleWithTransform) {
        const Vec3 lossy = t.LossyScale();
        // Size and speed take one factor, so the largest axis stands for a non-uniform scale; fabs
        // keeps a mirrored object from giving a negative one.
        scale = std::max({std::fabs(lossy.x), std::fabs(lossy.y), std::fabs(lossy.z)});
    }
    // The tangent grows without bound towards 90 degrees, hence the cap at 89.
    const float spread = std::tan(std::clamp(angle, 0.f, 89.f) * std::numbers::pi_v<float> / 180.f);
    // Particles over the limit are dropped, not held back for a later tick.
    for (int i = 0; i < count && particles_.size() < limit; ++i) {
        Vec3 local{};
        Vec3 direction = Vec3::Forward();
        switch (shape) {
            case EmissionShape::Point:
                break;
            case EmissionShape::Sphere:
            case EmissionShape::Hemisphere: {
                // A uniform direction (rejection sampling in the unit ball), at a uniform depth.
                Vec3 d;
                // Vectors close to zero are drawn again too, because they have no reliable
                // direction to normalise.
                do {
                    d = {Random01() * 2.f - 1.f, Random01() * 2.f - 1.f, Random01() * 2.f - 1.f};
                } while (d.SqrLength() > 1.f || d.SqrLength() < 1e-6f);
                d = d.Normalized();
                if (shape == EmissionShape::Hemisphere)
                    d.z = std::fabs(d.z);
                direction = d;
                // The cube root spreads particles evenly through the volume: the inner half of the
                // radius holds an eighth of it, and cbrt(1/8) is 0.5.
                local = d * (radius * std::cbrt(Random01()));
                break;
            }
            case EmissionShape::Cone: {
                const float a = Random01() * 2.f * std::numbers::pi_v<float>;
                // The square root does the same for a disc, whose inner half radius covers a
                // quarter of the area.
                const float r = std::sqrt(Random01());
                const Vec3 rim{std::cos(a) * r, std::sin(a) * r, 0.f};
                local = rim * radius;
                // The tilt grows with the distance from the axis: a particle at the centre flies
                // straight ahead, one on the rim leans by the full angle.
                direction = Vec3{rim.x * spread, rim.y * spread, 1.f}.Normalized();
                break;
            }
            case EmissionShape::Box:
                local = {(Random01() - 0.5f) * boxSize.x, (Random01() - 0.5f) * boxSize.y,
                         (Random01() - 0.5f) * boxSize.z};
                break;
        }
        Particle p;
        p.position = toWorld.TransformPoint(local);
        p.velocity = rotation * direction * (Varied(startSpeed, startSpeedRandom) * scale);
        p.size = Varied(startSize, startSizeRandom) * scale;
        p.lifetime = std::max(Varied(startLifetime, startLifetimeRandom), 0.f);
        // Outside RandomColor the gradient is read at the start of the span, so particles spawned
        // together share a colour: 0.5 s into a 2 s cycle reads it at 0.25.
        p.color = startColor_.Evaluate(
            colorMode_ == StartColorMode::RandomColor ? Random01() : cycleTime / cycle);
        particles_.push_back(p);
    }
}

void ParticleEffect::Age(float dt) {
    const Vec3 gravity = GetScene().Settings().gravity * gravityModifier;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, which avoids shifting the rest but does not keep
            // their order. The index stays put so that the particle moved in is aged as well.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity is updated before position, so this tick's gravity already affects this tick's
        // movement.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
}

float ParticleEffect::Random01() {
    // 16777216 is 2^24, and a float holds integers up to that exactly, so a 24-bit value gives a
    // result that cannot round up to 1.
    return static_cast<float>(random_.Next() >> 8) * (1.f / 16777216.f);
}

float ParticleEffect::Varied(float value, float share) {
    // The share only ever takes away: a value of 2 with share 0.5 lands between 1 and 2. With no
    // share, no random number is drawn.
    return share > 0.f ? value * (1.f - std::clamp(share, 0.f, 1.f) * Random01()) : value;
}

void ParticleEffect::ReserveForCopies(Scene& scene, std::size_t copies) const {
    EnabledComponents<ParticleEffect>::Of(scene).Reserve(copies);
}

}  // namespace engine
