/*
 * Pushes bodies along a set vector with an acceleration that grows exponentially, and cuts their
 * speed to a third when they leave. Both methods share the clock _time, which Lift advances and an
 * exit resets for the whole field.
 */
#include "game/Gameplay/BuoyancyFIeld.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"

void BuoyancyFIeld::Reflect(engine::FieldVisitor& v) {
    v.Field("_buoyancyForce", _buoyancyForce, engine::Bounds{-1000.f, 1000.f});  // units/s²
    v.Field("_buoyancyVector", _buoyancyVector, engine::Bounds{-10.f, 10.f});
}

void BuoyancyFIeld::Lift(engine::Collider& other) {
    // At one call per physics step, three seconds multiply the push by e, about 2.72.
    _time += engine::Time::FixedDeltaTime() / 3.f;
    const float a = std::fabs(std::exp(_time));
    engine::Rigidbody* body = other.AttachedRigidbody();
    if (body == nullptr)
        return;
    // Downward gravity is negative, so subtracting it adds its size: a force of 5 under -10 gives
    // 15. Acceleration mode leaves mass out.
    const float gravityY = engine::Physics::Gravity(GetScene()).y;
    body->AddForce(_buoyancyVector * a * (_buoyancyForce - gravityY),
                   engine::ForceMode::Acceleration);
}

void BuoyancyFIeld::OnTriggerExit(engine::Collider& other) {
    _time = kTimeAfterExit;
    if (engine::Rigidbody* body = other.AttachedRigidbody())
        body->SetVelocity(body->Velocity() / 3.f);
}
