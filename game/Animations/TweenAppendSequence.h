// TweenAppendSequence: plays authored lists of tween steps (scale, movement,
// rotation, colour) on its own scene object, a plain object or an interface
// element, through the engine's tween library.
//
// Three uses:
//   appear animation (the default): each enable puts the object back to its
//     standard scale, position and rotation and, from the next frame's routine
//     phase, plays the whole list;
//   script control (controlableByScript): enabling only stops the component's
//     routines; PlayAnim(), PlayAnim(n) and StopAnim() reset what hasScale,
//     hasMovement and hasRotation select and play the list or group n;
//   click animation: ClickAnim() plays the click group with no reset (content
//     wires it to a button's click).
//
// The group list is the component's own or, with _useViaObjectAnim, the preset
// asset's list itself; the click group is the own one or, with
// _useDefaultClickAnim (the default), the first group of _defaultClickAnim. Presets
// are shared: an incremental step advances its changeVector by its increment (set
// to the creation-time changeVector) after each build, whoever builds it.
//
// Timeline: every tween is joined into the component's one sequence, made at
// creation. Before that sequence's first update a join nests the tween at the
// previous joined tween's start plus its own delay (delays add up along the join
// order, counted from the sequence's creation) and plays an endless loop count
// once; from its first update on (an empty sequence is discarded then) joins are
// refused and each tween runs on its own, from the play, after its own delay, with
// its own loops. So only a play before the tween library's first update after
// creation (the appear of a component loaded with the scene) is nested. A
// restartAnim step re-runs the enable steps delay + duration seconds after the
// play that started it (PlayAnim(n) ignores such steps). A colour step sets the
// image's startColor at the play, not after its delay. Disabling completes the
// sequence (nested tweens jump to their ends); killing by target reaches only
// tweens on their own.
//
// Authoring errors become content errors when the content loads (file, object,
// field): _useDefaultClickAnim without a preset holding a group, _useViaObjectAnim
// without a preset, a colour step on an interface element without an Image, an
// authored "PlayAnimGroup" call whose group the script-controlled target does not
// have. What only a call can show is logged as an error and changes nothing:
// PlayAnim(n) from code with no group n (checked before the reset), a colour step
// whose Image has gone. A
// component made by code with one of the creation errors logs it and stays idle.
//
// Decisions of this implementation: PlayAnim's "not destroyed" test is always
// true here (a destroyed component cannot be called); the appear routine resumes
// in the frame after the enable.
//
// Authored ranges: the flags are true or false; _stdScale each -10000 to 10000,
// _stdPos each -100000 to 100000 (world units or canvas pixels; zero: captured
// at creation); _stdRotation a rotation (left out, so all four zero: captured at
// creation).
#pragma once

#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "game/Animations/AnimTypes.h"
#include "game/Animations/AnimationSettingsObject.h"
#include "game/Animations/Animations.h"
#include "game/Animations/AnimationsSimultanious.h"

namespace engine {
class Image;
class RectTransform;
class Tween;
}  // namespace engine

namespace TELO::Animations {

class TweenAppendSequence : public engine::Component, public TweenAppendSequenceTypes {
    ENGINE_COMPONENT(TweenAppendSequence)

    void Reflect(engine::FieldVisitor& v) override;
    void Validate(engine::ValidationReport& report) const override;
    static void Operations(engine::OperationList& ops);

    void PlayAnim();
    void PlayAnim(int n);
    // Resets (under script control) and plays the whole list again, like PlayAnim().
    void StopAnim();
    void ClickAnim();

    // The group list the fields select (the own list, or the preset's with
    // _useViaObjectAnim; null while that preset is missing), also before creation.
    const std::vector<AnimationsSimultanious>* AuthoredGroups() const;
    // The group list and click group in use (after creation).
    const std::vector<AnimationsSimultanious>* Groups() const { return groups_; }
    const AnimationsSimultanious* ClickGroup() const { return clickGroup_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnableSteps();
    void FillFields();
    void FillFields(int n);
    void ResetForScript();
    void SetUpAnimationSequence();
    void SetUpAnimationSequence(int n);
    // Builds one step; restartAnim steps start their routine only when `restarts`.
    void HandleStep(Animations& step, bool restarts);
    void Join(engine::Tween& tween);
    engine::Tween& ScaleTween(Animations& step);
    engine::Tween& TransformTween(Animations& step);
    engine::Tween& RotateTween(Animations& step);
    engine::Tween& ColorTween(Animations& step);
    // Whether the colour steps of these groups have their Image (looked up when not
    // cached); logs an error when one is missing.
    bool ColorReady(const AnimationsSimultanious* groups, std::size_t count);
    engine::Routine WaitFrame();
    engine::Routine RestartAnim(float waitTime);

    std::vector<AnimationsSimultanious> _animationsSequence;
    AnimationSettingsObject* _animationViaObject = nullptr;
    bool _useViaObjectAnim = false;
    AnimationsSimultanious _clickAnim;
    AnimationSettingsObject* _defaultClickAnim = nullptr;
    bool _useDefaultClickAnim = true;
    engine::Vec3 _stdScale{};
    engine::Vec3 _stdPos{};
    engine::Quat _stdRotation{0.f, 0.f, 0.f, 0.f};

public:
    bool controlableByScript = false;
    bool hasScale = false;
    bool hasMovement = false;
    bool hasRotation = false;

private:
    engine::SequenceHandle _Seq;
    engine::Handle<engine::RectTransform> _rect;
    engine::Handle<engine::Image> _image;
    bool _isTransform = true;
    bool first = true;
    bool _appearAnimFinished = true;
    std::vector<AnimationsSimultanious>* groups_ = nullptr;
    AnimationsSimultanious* clickGroup_ = nullptr;
    bool created_ = false;  // creation ran to its end
};

}  // namespace TELO::Animations
