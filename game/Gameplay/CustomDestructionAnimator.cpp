/*
 * Breaking a wall runs in one call: the authored event first, then a fresh gathering of the
 * pieces, then the push. Each break empties and refills the one static list, so its pointers are
 * good only within the call that gathered them.
 */
#include "game/Gameplay/CustomDestructionAnimator.h"

#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace {

// One list for every wall, kept with its capacity: a break allocates nothing.
std::vector<engine::Rigidbody*>& Pieces() {
    static std::vector<engine::Rigidbody*> pieces;
    return pieces;
}

}  // namespace

void CustomDestructionAnimator::OnCreate() {
    std::vector<engine::Rigidbody*>& pieces = Pieces();
    pieces.clear();
    Owner().GetComponentsInChildren(pieces, true);
    pieces.clear();  // the capacity stays
}

void CustomDestructionAnimator::PlayDestruction() {
    onDestruction.Invoke();
    std::vector<engine::Rigidbody*>& pieces = Pieces();
    pieces.clear();
    Owner().GetComponentsInChildren(pieces);
    const engine::Vec3 centre = GetTransform().Position() + engine::Vec3{0.f, kCentreHeight, 0.f};
    for (engine::Rigidbody* body : pieces) {
        // A kinematic body does not answer to forces, so each piece is freed before the impulse is
        // added.
        body->SetUseGravity(true);
        body->SetKinematic(false);
        body->AddExplosionForce(_explForce, centre, kRadius, kUpwardsModifier,
                                engine::ForceMode::Impulse);
    }
}
