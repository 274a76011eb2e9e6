/*
 * Answers the player's entry into the trigger volume with the pickup's act, an announcement and a
 * removal delayed by a routine.
 */
#include "game/Gameplay/Pickable.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"

void Pickable::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag(kPlayerTag))
        return;
    PickUp();
    // Comes after PickUp so that listeners find the subclass's effect already applied.
    PickedUp.Raise(*this);
}

void Pickable::PickUp() {
    StartRoutine(Destruction(_destrTime));
}

engine::Routine Pickable::Destruction(float time) {
    co_await engine::WaitSeconds{time};
    GetScene().Destroy(Owner());
}
