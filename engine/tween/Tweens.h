// The game's way to make tweens: static factories that find the tween system of
// the target's scene.
//
//   Tweens::Scale(part.GetTransform(), {0.5f, 0.5f, 0.5f}, 0.25f).SetEase(Ease::InSine);
//   SequenceHandle seq = Tweens::NewSequence(GetScene());
//   seq.Get()->Join(Tweens::LocalMove(t, {0, 1, 0}, 0.3f).SetDelay(0.1f));
//
// Every tween starts at once (after its delay); see Tween.h for timing, loops and
// rotation modes and Sequence.h for joining.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Scene;

class Tweens {
public:
    // World position.
    static Tween& Move(Transform& target, Vec3 to, float duration);
    static Tween& LocalMove(Transform& target, Vec3 to, float duration);
    // Anchored position of a layout rectangle, without snapping to whole pixels.
    static Tween& AnchorPos(RectTransform& target, Vec2 to, float duration);
    // World rotation to Euler angles in degrees.
    static Tween& Rotate(Transform& target, Vec3 eulerDegrees, float duration,
                         RotateMode mode = RotateMode::Fast);
    static Tween& LocalRotate(Transform& target, Vec3 eulerDegrees, float duration,
                              RotateMode mode = RotateMode::Fast);
    // Local scale.
    static Tween& Scale(Transform& target, Vec3 to, float duration);
    static Tween& ColorTo(Image& target, Color to, float duration);
    static Sequence& NewSequence(Scene& scene);

    // Kill every tween on its own of the target without completing it (it stays
    // where it is); returns how many were killed. A layout rectangle and its
    // object's transform are one target.
    static int Kill(Transform& target);
    static int Kill(RectTransform& target);
    static int Kill(Image& target);
};

}  // namespace engine
