/*
 * Fits a background to its camera once, at creation. Empty references are filled first, because
 * the fit reads the camera and writes through the other two. One height is computed and passed to
 * both the sprite and the collider, so they get the same rectangle.
 */
#include "game/InputSystem/BackgroundController.h"

#include <cmath>
#include <numbers>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/ui/BoxCollider2D.h"

namespace TELO::InputSystem {

void BackgroundController::Reflect(engine::FieldVisitor& v) {
    v.Field("renderer", renderer);
    v.Field("collider", collider);
    v.Field("camera", camera);
}

void BackgroundController::OnCreate() {
    PickUpReferences();
    AdjustBackground();
}

void BackgroundController::PickUpReferences() {
    if (!renderer)
        renderer = GetComponent<engine::SpriteRenderer>();
    if (!collider)
        collider = GetComponent<engine::BoxCollider2D>();
    if (!camera)
        camera = GetComponentInParent<engine::Camera>();
}

void BackgroundController::AdjustBackground() {
    // The helpers called below dereference camera unchecked, so this test has to come first.
    if (!camera)
        return;
    const float height = CalculateHeight();
    AdjustRenderer(height);
    AdjustCollider(height);
}

float BackgroundController::CalculateHeight() {
    engine::Transform& t = GetTransform();
    t.SetLocalPosition({0.f, 0.f, camera->FarClip() - 1.f});
    const float z = t.LocalPosition().z;
    // std::tan takes radians: 90 degrees becomes a half angle of about 0.785, whose tangent is 1,
    // so the height is twice z.
    const float halfAngle = camera->FieldOfView() * std::numbers::pi_v<float> / 180.f * 0.5f;
    return 2.f * std::tan(halfAngle) * z;
}

void BackgroundController::AdjustRenderer(float height) {
    if (engine::SpriteRenderer* r = renderer.Get())
        r->SetSize({camera->Aspect() * height, height});
}

void BackgroundController::AdjustCollider(float height) {
    if (engine::BoxCollider2D* c = collider.Get())
        c->SetSize({camera->Aspect() * height, height});
}

}  // namespace TELO::InputSystem
