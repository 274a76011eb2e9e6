/*
 * Forwards each factory and kill call to the tween system of the scene that the target belongs to.
 * The SystemOf overloads find that system, and the factories differ only in the property and the
 * kind of value they pass on. Nothing is kept here: the tweens and sequences handed back live in
 * the system's stores.
 */
#include "engine/tween/Tweens.h"

#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// A transform reaches its scene through its owner object, other components directly, hence the two
// overloads.
TweenSystem& SystemOf(const Transform& target) {
    return target.Owner().GetScene().Extension<TweenSystem>();
}
TweenSystem& SystemOf(const Component& target) {
    return target.GetScene().Extension<TweenSystem>();
}

}  // namespace

Tween& Tweens::Move(Transform& target, Vec3 to, float duration) {
    return SystemOf(target).TransformTween(target, TweenProperty::Position, to, duration);
}

Tween& Tweens::LocalMove(Transform& target, Vec3 to, float duration) {
    return SystemOf(target).TransformTween(target, TweenProperty::LocalPosition, to, duration);
}

Tween& Tweens::AnchorPos(RectTransform& target, Vec2 to, float duration) {
    return SystemOf(target).AnchorTween(target, to, duration);
}

Tween& Tweens::Rotate(Transform& target, Vec3 eulerDegrees, float duration, RotateMode mode) {
    return SystemOf(target).TransformTween(target, TweenProperty::Rotation, eulerDegrees, duration,
                                           mode);
}

Tween& Tweens::LocalRotate(Transform& target, Vec3 eulerDegrees, float duration, RotateMode mode) {
    return SystemOf(target).TransformTween(target, TweenProperty::LocalRotation, eulerDegrees,
                                           duration, mode);
}

Tween& Tweens::Scale(Transform& target, Vec3 to, float duration) {
    return SystemOf(target).TransformTween(target, TweenProperty::LocalScale, to, duration);
}

Tween& Tweens::ColorTo(Image& target, Color to, float duration) {
    return SystemOf(target).ColorTween(target, to, duration);
}

Sequence& Tweens::NewSequence(Scene& scene) {
    return scene.Extension<TweenSystem>().NewSequence();
}

int Tweens::Kill(Transform& target) {
    return SystemOf(target).Kill(target);
}

// Kills by the object's transform, which stands for both, so a panel with an AnchorPos and a Scale
// tween running on their own loses both and 2 comes back.
int Tweens::Kill(RectTransform& target) {
    return SystemOf(target).Kill(target.GetTransform());
}

// An image is a target apart from its transform: this leaves the object's moves and scales
// running.
int Tweens::Kill(Image& target) {
    return SystemOf(target).Kill(target);
}

}  // namespace engine
