/*
 * Reaches the other party through otherCollider at call time, so that pointer must be set.
 */
#include "engine/physics/Contact.h"

#include "engine/physics/Collider.h"

namespace engine {

SceneObject& Contact::OtherObject() const {
    return otherCollider->Owner();
}

Rigidbody* Contact::OtherBody() const {
    return otherCollider->AttachedRigidbody();
}

}  // namespace engine
