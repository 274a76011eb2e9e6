// A rigid body: the physics moves its scene object (dynamic) or follows it
// (kinematic).
//
// Guarantees: the solid colliders on the body's object and its descendants (up
// to the next body) form its shape; its triggers follow it. Velocity, forces and
// flags act on the world's body at once while the component is enabled on an
// active object; while it is out of the world its velocities are kept here and
// handed to the body when it comes back. Forces and accelerations act over the next fixed
// step; impulses and velocity changes change the velocity at once. Kinematic
// bodies ignore forces. Frozen axes keep their linear or angular velocity
// component at zero (a flag is set when its vector component is not 0).
// Angular velocities are in radians per second. Drag is not modelled.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace engine {

struct BodyProxy;

enum class ForceMode : std::int32_t {
    Force,           // mass times acceleration, over the next step
    Acceleration,    // acceleration, over the next step, whatever the mass
    Impulse,         // instant change of momentum (divided by the mass)
    VelocityChange,  // instant change of velocity, whatever the mass
};

class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody)

    Rigidbody();
    ~Rigidbody() override;
    void Reflect(FieldVisitor& v) override;

    float Mass() const { return mass; }
    // Masses below kMinMass are raised to it (with an error in the log).
    void SetMass(float value);
    Vec3 Velocity() const;
    void SetVelocity(Vec3 value);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool value);
    Vec3 FreezePosition() const { return freezePosition; }
    void SetFreezePosition(Vec3 flags);
    Vec3 FreezeRotation() const { return freezeRotation; }
    void SetFreezeRotation(Vec3 flags);

    // The pose the physics holds for the body (the transform's pose while it is
    // out of the world). Between steps game code may have moved the transform on.
    Vec3 Position() const;
    Quat Rotation() const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition`, for a body whose position p lies within
    // `explosionRadius` (> 0) of it:
    //   falloff   = 1 - |p - explosionPosition| / explosionRadius
    //   direction = normalise(p - (explosionPosition - (0, upwardsModifier, 0)))
    //               (straight up when p is that very point)
    //   AddForce(direction * explosionForce * falloff, mode)
    // Lowering the centre by the upwards modifier tilts the push upwards, so
    // bodies level with the explosion are lifted. Nothing happens beyond the radius.
    void AddExplosionForce(float explosionForce, Vec3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);

    static constexpr float kMinMass = 0.001f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class BulletWorld;
    void CheckMass();

    float mass = 1.f;
    bool useGravity = true;
    bool isKinematic = false;
    Vec3 freezePosition{};
    Vec3 freezeRotation{};

    Vec3 velocity_{};  // kept while the body is out of the world
    Vec3 angularVelocity_{};
    std::unique_ptr<BodyProxy> proxy_;  // while in the world
};

}  // namespace engine
