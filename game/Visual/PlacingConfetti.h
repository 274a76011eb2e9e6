// Places a left and a right confetti emitter at the screen's edges in front of a
// camera, each time the component is enabled.
//
// With the screen W x H pixels (origin bottom-left, integer division) and the
// camera's near clip distance n: `left` goes to the world point under the
// screen point (0, H - H/5) at depth n, `right` to the one under (W, H - H/7);
// then `left` moves -offset and `right` +offset along world x, and both +5 along
// world z (the world's axes, not the camera's). A missing camera, left or right
// leaves the others as they are.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace TELO::Visual {

class PlacingConfetti : public engine::Component {
    ENGINE_COMPONENT(PlacingConfetti)

    void Reflect(engine::FieldVisitor& v) override;

    // How far forward of the near plane the emitters end up, in world units.
    static constexpr float kForward = 5.f;

protected:
    void OnEnable() override;

private:
    engine::Handle<engine::Camera> camera;
    engine::Handle<engine::SceneObject> left;
    engine::Handle<engine::SceneObject> right;
    // World units each emitter moves outwards (sensible from 0 to 10).
    float offset = 0.f;
};

}  // namespace TELO::Visual
