/*
 * Replaces horizontal velocity instead of adding to it, so pulls do not build up from step to
 * step; vertical velocity is kept, so falling goes on.
 */
#include "game/Gameplay/ForceField.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

void ForceField::Pull(engine::Collider& other) {
    engine::Rigidbody* body = other.AttachedRigidbody();
    if (body == nullptr)
        return;
    const engine::Vec3 p = _transform->Position();
    const engine::Vec3 q = other.Owner().GetTransform().Position();
    body->SetVelocity({0.f, body->Velocity().y, 0.f});
    const engine::Vec3 pull{p.x - q.x, 0.f, p.z - q.z};
    // A body 2 units off in x, with _force 100 and a 0.02 s step, gets an impulse of 4 towards the
    // centre.
    body->AddForce(pull * _force * engine::Time::FixedDeltaTime(), engine::ForceMode::Impulse);
}
