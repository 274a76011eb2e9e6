/*
 * Keeps a body's state in one of two places: the component's own fields while proxy_ is null, and
 * the Bullet body behind proxy_ while it is in the world. OnEnable and OnDisable join and leave
 * the world through BulletWorld. The getters and velocity setters choose the place by testing
 * proxy_, while the setters of mass, gravity and flags write the field first and then have the
 * world update the body.
 */
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Ranges.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

Vec3 Unfrozen(Vec3 v, Vec3 frozen) {
    return {frozen.x != 0.f ? 0.f : v.x, frozen.y != 0.f ? 0.f : v.y, frozen.z != 0.f ? 0.f : v.z};
}

}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::Reflect(FieldVisitor& v) {
    v.Field("mass", mass, Bounds{kMinMass, 1e6f});  // kilograms
    v.Field("useGravity", useGravity);
    v.Field("isKinematic", isKinematic);
    v.Field("freezePosition", freezePosition, ranges::kUnit);  // 1: frozen
    v.Field("freezeRotation", freezeRotation, ranges::kUnit);
}

void Rigidbody::SetMass(float value) {
    mass = value;
    // ApplyMotion is passed the proxy and no mass, so the field has to be corrected before that
    // call.
    CheckMass();
    if (proxy_ != nullptr)
        proxy_->world->ApplyMotion(*proxy_);
}

void Rigidbody::CheckMass() {
    // A NaN mass fails this comparison as well, so it is logged and replaced like one that is too
    // small.
    if (mass >= kMinMass)
        return;
    Log::Error(fmt::format("Rigidbody.mass of '{}': expected a mass of at least {}, found {}; "
                           "using {}",
                           Owner().Path(), kMinMass, mass, kMinMass),
               this);
    mass = kMinMass;
}

Vec3 Rigidbody::Velocity() const {
    return proxy_ != nullptr ? FromBullet(proxy_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vec3 value) {
    value = Unfrozen(value, freezePosition);
    if (proxy_ == nullptr) {
        velocity_ = value;
        return;
    }
    proxy_->body->setLinearVelocity(ToBullet(value));
    // Bullet does not move a sleeping body, so a new velocity has to wake it to take effect.
    proxy_->body->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
    return proxy_ != nullptr ? FromBullet(proxy_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 value) {
    value = Unfrozen(value, freezeRotation);
    if (proxy_ == nullptr) {
        angularVelocity_ = value;
        return;
    }
    proxy_->body->setAngularVelocity(ToBullet(value));
    proxy_->body->activate(true);
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    if (proxy_ != nullptr)
        proxy_->world->ApplyMotion(*proxy_);
}

void Rigidbody::SetKinematic(bool value) {
    // Setting the same value again must not take the body through a reinsertion.
    if (isKinematic == value)
        return;
    isKinematic = value;
    if (proxy_ != nullptr)
        proxy_->world->Reinsert(*proxy_);
}

void Rigidbody::SetFreezePosition(Vec3 flags) {
    freezePosition = flags;
    if (proxy_ != nullptr)
        proxy_->world->ApplyMotion(*proxy_);
}

void Rigidbody::SetFreezeRotation(Vec3 flags) {
    freezeRotation = flags;
    if (proxy_ != nullptr)
        proxy_->world->ApplyMotion(*proxy_);
}

Vec3 Rigidbody::Position() const {
    return proxy_ != nullptr ? FromBullet(proxy_->body->getWorldTransform().getOrigin())
                             : GetTransform().Position();
}

Quat Rigidbody::Rotation() const {
    return proxy_ != nullptr ? FromBullet(proxy_->body->getWorldTransform().getRotation())
                             : GetTransform().Rotation();
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    // Unlike a velocity, a force on a body outside the world is dropped, not kept for its return.
    if (proxy_ == nullptr || isKinematic)
        return;
    btRigidBody& b = *proxy_->body;
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(ToBullet(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass, so multiplying here cancels it: an acceleration of 3 on
            // a mass of 2 becomes a force of 6, which gives 3 again.
            b.applyCentralForce(ToBullet(force * mass));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(ToBullet(force));
            break;
        case ForceMode::VelocityChange:
            b.applyCentralImpulse(ToBullet(force * mass));
            break;
    }
    b.activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vec3 explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    if (!(explosionRadius > 0.f))
        return;
    const Vec3 p = Position();
    const float distance = Distance(p, explosionPosition);
    if (distance > explosionRadius)
        return;
    // At distance 4 with radius 10 the falloff is 0.6, so a force of 500 pushes with 300. At the
    // radius itself it is 0.
    const float falloff = 1.f - distance / explosionRadius;
    // The lowered centre affects the direction alone; the falloff uses the real one. A body 3
    // units to the side, with a modifier of 4, has away = (3, 4, 0) and is pushed along (0.6, 0.8,
    // 0).
    const Vec3 centre = explosionPosition - Vec3::Up() * upwardsModifier;
    const Vec3 away = p - centre;
    const Vec3 direction = IsNearlyZero(away) ? Vec3::Up() : away.Normalized();
    AddForce(direction * (explosionForce * falloff), mode);
}

void Rigidbody::OnEnable() {
    // Reflect fills the mass without going through SetMass, so it is checked here before the body
    // is built from it.
    CheckMass();
    GetScene().Extension<PhysicsWorld>().Bullet().AddBody(*this);
}

void Rigidbody::OnDisable() {
    GetScene().Extension<PhysicsWorld>().Bullet().RemoveBody(*this);
}

}  // namespace engine
