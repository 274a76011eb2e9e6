/*
 * Projects two screen-edge points to the camera's near clip distance and puts an emitter at each,
 * shifted outwards and forwards. It runs on enabling only, so a later change of screen size or
 * camera does not move the emitters until the next enable.
 */
#include "game/Visual/PlacingConfetti.h"

#include "engine/platform/Device.h"
#include "engine/reflect/Ranges.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace TELO::Visual {

void PlacingConfetti::Reflect(engine::FieldVisitor& v) {
    v.Field("camera", camera);
    v.Field("left", left);
    v.Field("right", right);
    v.Field("offset", offset, engine::ranges::kWorldOffset);
}

void PlacingConfetti::OnEnable() {
    const engine::Camera* view = camera.Get();
    if (view == nullptr)
        return;
    const int w = engine::Screen::Width();
    const int h = engine::Screen::Height();
    const float n = view->NearClip();
    engine::SceneObject* l = left.Get();
    engine::SceneObject* r = right.Get();
    if (l != nullptr) {
        // On a screen 1920 pixels high this is y = 1920 - 384 = 1536.
        const engine::Vec3 at = view->ScreenToWorldPoint({0.f, static_cast<float>(h - h / 5)}, n);
        l->GetTransform().SetPosition(at - engine::Vec3{offset, 0.f, 0.f});
    }
    if (r != nullptr) {
        // With the same 1920 pixels, 1920 / 7 truncates to 274 and y is 1646, so the right emitter
        // sits higher than the left.
        const engine::Vec3 at =
            view->ScreenToWorldPoint({static_cast<float>(w), static_cast<float>(h - h / 7)}, n);
        r->GetTransform().SetPosition(at + engine::Vec3{offset, 0.f, 0.f});
        // Adds to the position just set, so the sideways shift is kept.
        r->GetTransform().SetPosition(r->GetTransform().Position() +
                                      engine::Vec3{0.f, 0.f, kForward});
    }
    if (l != nullptr)
        l->GetTransform().SetPosition(l->GetTransform().Position() +
                                      engine::Vec3{0.f, 0.f, kForward});
}

}  // namespace TELO::Visual
