// Frames the fire for the foam finale: places `_view` where the camera rig (this
// object) must stand for its camera to see the fire across `_fill` of the
// screen's width, from the character's side, with the fire's middle at `_height`
// of the screen's height (0 bottom, 1 top), so that the hose below has the fire
// before it, and moves the rig there with `_move` (CameraUnit) while the rig's
// animation turns its camera round to look back (the "EOL" state), quickly, as
// the foam shrinks the fire from the first held half second on. The rig only
// moves; it keeps its rotation, the animation turns the camera:
// `_lookBack` and `_pitch` are where the camera stands on the rig and how far it
// looks down at the end of that animation (animation/CameraRig.controller.json),
// which the two must agree on.
//
// The distance follows from the camera's horizontal field of view, which is the
// same on every screen from 9:16 to 9:21 (the camera keeps its width), so the
// fire fills the same share of the width on all of them, a taller screen seeing
// more above and below. The camera never stands more than `_beyond` units past
// the character along the track (the finish gate is there) while it can come up
// to a quarter closer (the fire then fills more of the width); past that it
// stands where it must. The walls within 10 units of the fire are gone at that
// moment (the foam sequence clears them), and those farther off stand below and
// behind the camera. The fire is the first FollowingFire under the level
// controller, the camera `_camera`.
//
// Content: "Frame" (no argument), run when the rig's animation enters "EOL".
#pragma once

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/Visual/Cameras/CameraAnimSettings.h"

namespace engine {
class Camera;
}

namespace TELO::Visual::Cameras {

class FireFraming : public engine::Component {
    ENGINE_COMPONENT(FireFraming)

    void Reflect(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationList& ops);

    // Places the view for the fire as it stands now.
    void Frame();

    // Where the camera stands, looking back down the track at `_pitch` below the
    // horizon, for a fire whose origin stands at `fire` and a character at
    // `characterZ` along the track, for a camera whose half fields of view have
    // these tangents.
    engine::Vec3 CameraPosition(engine::Vec3 fire, float fireScale, float characterZ,
                                float tanHalfWidth, float tanHalfHeight) const;

private:
    engine::Handle<engine::Transform> _view;
    engine::Handle<engine::Camera> _camera;
    CameraAnimSettings _move{0.8f, engine::Ease::InOutSine};
    float _fireWidth = 8.f;
    float _fireMiddle = 1.2f;  // units above the fire's origin
    float _fill = 0.8f;
    engine::Vec3 _lookBack{0.f, 4.f, 3.f};
    float _pitch = 18.f;
    float _height = 0.6f;
    float _beyond = 1.f;
};

}  // namespace TELO::Visual::Cameras
