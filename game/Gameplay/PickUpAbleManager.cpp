/*
 * Turns a tap into pick requests: OnCreate prepares the camera and the hit list, and OnTick casts
 * the ray, refills that list and raises the event for each item that agrees.
 */
#include "game/Gameplay/PickUpAbleManager.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/Gameplay/IPickUpAbleItem.h"

void PickUpAbleManager::Reflect(engine::FieldVisitor& v) {
    v.Field("_camera", _camera);
}

void PickUpAbleManager::OnCreate() {
    hits_.reserve(kHitRoom);
    if (!_camera)
        _camera = GetComponentInParent<engine::Camera>();
}

void PickUpAbleManager::OnTick(float) {
    if (!engine::Input::PointerWentDown())
        return;
    const engine::Camera* camera = _camera.Get();
    if (camera == nullptr)
        return;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::PointerPosition());
    engine::Physics::RaycastAll(GetScene(), ray, kMaxDistance, kLayerMask, hits_,
                                engine::QueryTriggers::Include);
    for (const engine::RaycastHit& hit : hits_) {
        // Colliders of a compound body lead to the body's object, so an item there is found
        // whichever of its colliders was hit; two of them on the ray ask it twice.
        const engine::Rigidbody* body = hit.collider->AttachedRigidbody();
        engine::SceneObject& object = body != nullptr ? body->Owner() : hit.collider->Owner();
        IPickUpAbleItem* item = object.GetComponent<IPickUpAbleItem>();
        if (item == nullptr)
            continue;
        // Starts from None for each hit, so that one item's category cannot carry over to the
        // next.
        Temp type = Temp::None;
        if (item->CheckPicked(type))
            OnIngredientClick.Raise(type);
    }
}
