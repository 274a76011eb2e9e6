// BackgroundController: fits a flat background to its perspective camera, so that
// it lies behind everything and covers the whole screen (the surface that catches
// the pointer for a PointerEventTrigger).
//
// On creation, once: the object (a child of the camera's object) is placed at
// local (0, 0, far - 1), one unit in front of the far clip plane along the view
// axis; the view height there, h = 2 tan(fov / 2) z with z read back from the
// object, and the width a h (a: the camera's aspect at that moment) become the
// draw size of the sprite renderer and the size of the 2D box collider (its offset
// is kept). All in 32-bit floats: far 1000, fov 60, aspect 0.5625 give z 999,
// h 1153.546 and width 648.870. Later changes of the camera are not followed;
// an orthographic view is not handled.
//
// References: `renderer` and `collider` are the components on this object and
// `camera` the first camera on this object or its nearest active ancestor. They
// are stored fields; content written by hand may leave any of them out, and a
// reference left empty is picked up at creation, before the fit (a template cannot
// name the camera it will be placed under). Without a camera nothing is moved or
// sized; without a renderer or a collider that part is skipped.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Camera;
class SpriteRenderer;
class BoxCollider2D;
}  // namespace engine

namespace TELO::InputSystem {

class BackgroundController : public engine::Component {
    ENGINE_COMPONENT(BackgroundController)

    void Reflect(engine::FieldVisitor& v) override;

protected:
    void OnCreate() override;

private:
    // Fills the references that are empty (the editing step of the component).
    void PickUpReferences();
    void AdjustBackground();
    float CalculateHeight();
    void AdjustRenderer(float height);
    void AdjustCollider(float height);

    engine::Handle<engine::SpriteRenderer> renderer;
    engine::Handle<engine::BoxCollider2D> collider;
    engine::Handle<engine::Camera> camera;
};

}  // namespace TELO::InputSystem
