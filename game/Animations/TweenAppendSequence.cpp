/*
 * Plays authored groups of tween steps (scale, movement, rotation, colour, restart) on a plain
 * object or an interface element, feeding each tween into one sequence. OnCreate chooses the list
 * and the click group, records the rest pose and sets created_, without which nothing plays. From
 * there, enabling resets the pose and starts a routine that builds the whole list; under script
 * control, PlayAnim does the reset and build instead. Both ways, like ClickAnim, end in
 * HandleStep, and must pass ColorReady first because it finds the Image that colour steps use.
 * Steps may belong to a shared preset, so an incremental build changes them for each component
 * that uses it.
 */
#include "game/Animations/TweenAppendSequence.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/reflect/Ranges.h"
#include "engine/scene/Operations.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace TELO::Animations {
namespace {

// The comparison is exact because all zeros is not a rotation and so can mark an unset field. The
// identity has w = 1 and therefore counts as set.
bool IsZero(const engine::Quat& q) {
    return q.x == 0.f && q.y == 0.f && q.z == 0.f && q.w == 0.f;
}

}  // namespace

void TweenAppendSequence::Reflect(engine::FieldVisitor& v) {
    v.Field("_animationsSequence", _animationsSequence);
    v.Field("_animationViaObject", _animationViaObject);
    v.Field("_useViaObjectAnim", _useViaObjectAnim);
    v.Field("_clickAnim", _clickAnim);
    v.Field("_defaultClickAnim", _defaultClickAnim);
    v.Field("_useDefaultClickAnim", _useDefaultClickAnim);
    // A zero in this field or the next two means "not authored": OnCreate then takes the value
    // from the object itself.
    v.Field("_stdScale", _stdScale, engine::ranges::kScale);
    v.Field("_stdPos", _stdPos, engine::ranges::kWorldOffset);
    v.Field("_stdRotation", _stdRotation);
    v.Field("controlableByScript", controlableByScript);
    v.Field("hasScale", hasScale);
    v.Field("hasMovement", hasMovement);
    v.Field("hasRotation", hasRotation);
}

// Looks only at the lists the flags select, so leftover data in an unselected list or preset
// raises no error.
void TweenAppendSequence::Validate(engine::ValidationReport& report) const {
    // Computed once so that the colour check further down can call front() without meeting a null
    // preset or an empty list.
    const bool clickUsable =
        _defaultClickAnim != nullptr && !_defaultClickAnim->AnimationsSequence().empty();
    if (_useDefaultClickAnim && _defaultClickAnim == nullptr) {
        report.Error("_defaultClickAnim",
                     "must refer to an AnimationSettingsObject while _useDefaultClickAnim is set "
                     "(set _useDefaultClickAnim to false for the component's own _clickAnim)");
    } else if (_useDefaultClickAnim && !clickUsable) {
        report.Error("_defaultClickAnim", "the preset '" + _defaultClickAnim->Path() +
                                              "' holds no group: the click animation is its "
                                              "first group");
    }
    if (_useViaObjectAnim && _animationViaObject == nullptr) {
        report.Error("_animationViaObject",
                     "must refer to an AnimationSettingsObject while _useViaObjectAnim is set");
    }
    // Colour steps tint the Image of an interface element; on a plain object they are skipped.
    if (GetComponent<engine::RectTransform>() == nullptr ||
        GetComponent<engine::Image>() != nullptr)
        return;
    auto checkGroup = [&](const AnimationsSimultanious& group, const std::string& field) {
        const auto& steps = group.animationsSimultanious;
        for (std::size_t s = 0; s < steps.size(); ++s) {
            if (steps[s].animType == AnimTypes::color)
                report.Error(field + ".animationsSimultanious[" + std::to_string(s) + "].animType",
                             "a color step needs an Image on this interface element");
        }
    };
    auto checkList = [&](const std::vector<AnimationsSimultanious>& groups,
                         const std::string& field) {
        for (std::size_t g = 0; g < groups.size(); ++g)
            checkGroup(groups[g], field + "[" + std::to_string(g) + "]");
    };
    // With the flag set and no preset, neither branch runs: that error is already reported above.
    if (_useViaObjectAnim && _animationViaObject != nullptr) {
        checkList(_animationViaObject->AnimationsSequence(),
                  "_animationViaObject._animationsSequence");
    } else if (!_useViaObjectAnim) {
        checkList(_animationsSequence, "_animationsSequence");
    }
    if (_useDefaultClickAnim && clickUsable) {
        // Only the first group is checked, since it is the only one OnCreate takes for clicks.
        checkGroup(_defaultClickAnim->AnimationsSequence().front(),
                   "_defaultClickAnim._animationsSequence[0]");
    } else if (!_useDefaultClickAnim) {
        checkGroup(_clickAnim, "_clickAnim");
    }
}

void TweenAppendSequence::Operations(engine::OperationList& ops) {
    // PlayAnim is overloaded, so each lambda picks one overload, and the plus sign turns it into a
    // plain function pointer.
    ops.Add(
        "PlayAnim", +[](TweenAppendSequence& t) { t.PlayAnim(); });
    ops.Add(
        "PlayAnimGroup", +[](TweenAppendSequence& t, std::int32_t n) { t.PlayAnim(n); });
    // An empty string accepts the argument. Targets not under script control accept any number,
    // because FillFields(n) returns at once for them. With a list of 2 groups, 1 passes, while 2
    // and -1 give the message.
    ops.CheckArgument(+[](const TweenAppendSequence& t, std::int32_t n) -> std::string {
        const std::vector<AnimationsSimultanious>* groups = t.AuthoredGroups();
        if (!t.controlableByScript || groups == nullptr ||
            (n >= 0 && static_cast<std::size_t>(n) < groups->size()))
            return "";
        return "PlayAnimGroup(" + std::to_string(n) + "): the target has no such group (its " +
               "list has " + std::to_string(groups->size()) + ")";
    });
    ops.Add<&TweenAppendSequence::StopAnim>("StopAnim");
    ops.Add<&TweenAppendSequence::ClickAnim>("ClickAnim");
}

// Null only when a preset is selected but none is referred to; OnCreate and the argument check
// both test for that.
const std::vector<AnimationsSimultanious>* TweenAppendSequence::AuthoredGroups() const {
    if (!_useViaObjectAnim)
        return &_animationsSequence;
    return _animationViaObject != nullptr ? &_animationViaObject->AnimationsSequence() : nullptr;
}

// ---- creation, enable, disable ----------------------------------------------------

void TweenAppendSequence::OnCreate() {
    if (_useDefaultClickAnim) {
        if (_defaultClickAnim == nullptr || _defaultClickAnim->AnimationsSequence().empty()) {
            engine::Log::Error(
                "TweenAppendSequence: _useDefaultClickAnim is set but _defaultClickAnim holds no "
                "group; the component stays idle",
                this);
            // Returning here leaves created_ false, which turns later enables, plays and clicks
            // into no-ops.
            return;
        }
        // Points into the preset's own vector, so it stays valid only as long as that list is not
        // resized.
        clickGroup_ = &_defaultClickAnim->AnimationsSequence().front();
    } else {
        clickGroup_ = &_clickAnim;
    }
    // The fields' own list, or the (non-const) preset's: writable for the increments.
    groups_ = const_cast<std::vector<AnimationsSimultanious>*>(AuthoredGroups());
    if (groups_ == nullptr) {
        engine::Log::Error(
            "TweenAppendSequence: _useViaObjectAnim is set but _animationViaObject is empty; "
            "the component stays idle",
            this);
        return;
    }
    // Runs before any build by this component: the increment is a copy of the vector as it stands
    // now, while each build moves changeVector itself.
    for (AnimationsSimultanious& group : *groups_) {
        for (Animations& step : group.animationsSimultanious) {
            if (step.isIncrimental)
                step.SetIncrement(step.changeVector);
        }
    }
    _rect = GetComponent<engine::RectTransform>();
    _Seq = engine::Tweens::NewSequence(GetScene());
    // The rest pose is taken once, so a later pass cannot record a pose that tweens have already
    // moved. Example: with _stdPos zero and the object at (3, 1, 0), the rest position becomes (3,
    // 1, 0).
    if (first) {
        _isTransform = !_rect;
        first = false;
        engine::Transform& t = GetTransform();
        if (engine::IsNearlyZero(_stdPos)) {
            if (_isTransform) {
                _stdPos = t.LocalPosition();
            } else {
                const engine::Vec2 p = _rect->AnchoredPosition();
                _stdPos = {p.x, p.y, 0.f};
            }
        }
        if (engine::IsNearlyZero(_stdScale))
            _stdScale = t.LocalScale();
        if (IsZero(_stdRotation))
            _stdRotation = t.LocalRotation();
    }
    // Set last, so it also vouches that groups_ and clickGroup_ are not null.
    created_ = true;
}

void TweenAppendSequence::OnEnable() {
    EnableSteps();
}

void TweenAppendSequence::OnDisable() {
    // Completes the sequence and leaves the pose alone; putting the rest pose back is left to the
    // next EnableSteps or ResetForScript.
    if (engine::Sequence* seq = _Seq.Get())
        seq->Complete();
}

// Shared by OnEnable and RestartAnim, so a restart goes through the same reset as a fresh enable.
void TweenAppendSequence::EnableSteps() {
    // Comes before the early return so that a pending wait or restart is dropped even when nothing
    // will be played.
    StopAllRoutines();
    if (controlableByScript || !created_)
        return;
    engine::Transform& t = GetTransform();
    if (_isTransform) {
        // The old tweens go first; otherwise one still running could overwrite the pose set below.
        engine::Tweens::Kill(t);
        t.SetLocalScale(_stdScale);
        t.SetLocalPosition(_stdPos);
    } else {
        if (engine::RectTransform* rect = GetComponent<engine::RectTransform>())
            _rect = rect;
        engine::Tweens::Kill(*_rect);
        // An anchored position has two components, so the z of _stdPos is not used here.
        _rect->SetAnchoredPosition({_stdPos.x, _stdPos.y});
        t.SetLocalScale(_stdScale);
    }
    t.SetLocalRotation(_stdRotation);
    StartRoutine(WaitFrame());
}

engine::Routine TweenAppendSequence::WaitFrame() {
    // Reads the member at each check, so the build is held back until the flag becomes true.
    co_await engine::WaitUntil{[this] { return _appearAnimFinished; }};
    if (ColorReady(groups_->data(), groups_->size()))
        SetUpAnimationSequence();
}

// Resets and builds the whole list again; a restart step in that list then schedules the next
// round, so the cycle repeats until the routines are stopped.
engine::Routine TweenAppendSequence::RestartAnim(float waitTime) {
    co_await engine::WaitSeconds{waitTime};
    EnableSteps();
}

// ---- plays under script control ---------------------------------------------------

void TweenAppendSequence::PlayAnim() {
    FillFields();
}

void TweenAppendSequence::PlayAnim(int n) {
    FillFields(n);
}

void TweenAppendSequence::StopAnim() {
    FillFields();
}

void TweenAppendSequence::FillFields() {
    // The order of the tests matters: groups_ may be null until created_ is true, and ColorReady
    // reads through it.
    if (!controlableByScript || !created_ || !ColorReady(groups_->data(), groups_->size()))
        return;
    ResetForScript();
    SetUpAnimationSequence();
}

void TweenAppendSequence::FillFields(int n) {
    if (!controlableByScript || !created_)
        return;
    if (n < 0 || static_cast<std::size_t>(n) >= groups_->size()) {
        engine::Log::Error("TweenAppendSequence: PlayAnim(" + std::to_string(n) +
                               "): there is no such group (the list has " +
                               std::to_string(groups_->size()) + ")",
                           this);
        return;
    }
    // Checks group n alone, so a colour step in another group cannot block this play. It comes
    // before the reset, so a refused play leaves the pose as it was.
    if (!ColorReady(&(*groups_)[static_cast<std::size_t>(n)], 1))
        return;
    ResetForScript();
    SetUpAnimationSequence(n);
}

// Unlike EnableSteps, restores only the parts whose flag is set. With hasMovement false, for
// example, the object keeps the position the last play left it in.
void TweenAppendSequence::ResetForScript() {
    engine::Transform& t = GetTransform();
    if (_isTransform) {
        engine::Tweens::Kill(t);
        if (hasScale)
            t.SetLocalScale(_stdScale);
        if (hasMovement)
            t.SetLocalPosition(_stdPos);
    } else {
        if (engine::RectTransform* rect = GetComponent<engine::RectTransform>())
            _rect = rect;
        engine::Tweens::Kill(*_rect);
        if (hasMovement)
            _rect->SetAnchoredPosition({_stdPos.x, _stdPos.y});
        if (hasScale)
            t.SetLocalScale(_stdScale);
    }
    if (hasRotation)
        t.SetLocalRotation(_stdRotation);
}

// Works with or without script control, and neither kills running tweens nor resets the pose: the
// click steps are added to whatever is playing.
void TweenAppendSequence::ClickAnim() {
    if (!created_ || !ColorReady(clickGroup_, 1))
        return;
    for (Animations& step : clickGroup_->animationsSimultanious)
        HandleStep(step, true);
}

// ---- building ----------------------------------------------------------------------

void TweenAppendSequence::SetUpAnimationSequence() {
    for (AnimationsSimultanious& group : *groups_) {
        for (Animations& step : group.animationsSimultanious)
            HandleStep(step, true);
    }
}

// The caller must have checked n. startScale is applied after ResetForScript and so replaces
// _stdScale as the scale the group starts from.
void TweenAppendSequence::SetUpAnimationSequence(int n) {
    AnimationsSimultanious& group = (*groups_)[static_cast<std::size_t>(n)];
    if (!engine::IsNearlyZero(group.startScale) && hasScale)
        GetTransform().SetLocalScale(group.startScale);
    // Passing false makes a restart step do nothing when a group is played alone.
    for (Animations& step : group.animationsSimultanious)
        HandleStep(step, false);
}

void TweenAppendSequence::HandleStep(Animations& step, bool restarts) {
    switch (step.animType) {
        case AnimTypes::scale:
            Join(ScaleTween(step));
            break;
        case AnimTypes::movement:
            Join(TransformTween(step));
            break;
        case AnimTypes::rotation:
            Join(RotateTween(step));
            break;
        case AnimTypes::color:
            if (!_isTransform)
                Join(ColorTween(step));
            break;
        case AnimTypes::restartAnim:
            // The wait covers the step's own delay and duration: 0.5 and 1.5 give a restart after
            // 2 seconds.
            if (restarts)
                StartRoutine(RestartAnim(step.delay + step.duration));
            break;
    }
}

void TweenAppendSequence::Join(engine::Tween& tween) {
    if (engine::Sequence* seq = _Seq.Get())
        seq->Join(tween);
}

namespace {

// Reads nothing that Advance changes, so it may run after it.
engine::Tween& Configure(engine::Tween& tween, const Animations& step) {
    tween.SetEase(step.Ease);
    tween.SetDelay(step.delay);
    tween.SetLoops(step.loopsAmoungt, step.loopType);
    return tween;
}

// After a transform step's tween is made: the next build targets one increment further.
void Advance(Animations& step) {
    // With an authored (0, 0, 90), successive builds target 90, 180 and 270. For a preset step,
    // builds by other components count towards this too.
    if (step.isIncrimental)
        step.changeVector = step.changeVector + step.increment();
}

}  // namespace

engine::Tween& TweenAppendSequence::ScaleTween(Animations& step) {
    // The tween must be made before Advance; the other way round, the first build would already
    // aim at twice the authored vector.
    engine::Tween& tween = engine::Tweens::Scale(GetTransform(), step.changeVector, step.duration);
    Advance(step);
    return Configure(tween, step);
}

// On an interface element only x and y of changeVector are used, though Advance moves all three
// components.
engine::Tween& TweenAppendSequence::TransformTween(Animations& step) {
    engine::Tween& tween =
        _isTransform ? engine::Tweens::LocalMove(GetTransform(), step.changeVector, step.duration)
                     : engine::Tweens::AnchorPos(*_rect, {step.changeVector.x, step.changeVector.y},
                                                 step.duration);
    Advance(step);
    return Configure(tween, step);
}

engine::Tween& TweenAppendSequence::RotateTween(Animations& step) {
    engine::Tween& tween = engine::Tweens::LocalRotate(GetTransform(), step.changeVector,
                                                       step.duration, engine::RotateMode::FullWay);
    Advance(step);
    return Configure(tween, step);
}

// Needs a true result from ColorReady for a group holding this step, since _image is dereferenced
// unchecked. The start colour is set at build time, so it shows during the step's delay as well.
// There is no Advance, because changeVector plays no part in colour steps.
engine::Tween& TweenAppendSequence::ColorTween(Animations& step) {
    engine::Image& image = *_image;
    image.SetColor(step.startColor);
    return Configure(engine::Tweens::ColorTo(image, step.endColor, step.duration), step);
}

// Takes a pointer and a count so that it serves the whole list, one group of it or the click
// group. Plain objects pass at once, as HandleStep skips their colour steps. Otherwise the Image
// is looked up at the first colour step and kept for later calls; if there is none, the caller
// plays nothing, not even the other steps.
bool TweenAppendSequence::ColorReady(const AnimationsSimultanious* groups, std::size_t count) {
    if (_isTransform || _image)
        return true;
    for (std::size_t g = 0; g < count; ++g) {
        for (const Animations& step : groups[g].animationsSimultanious) {
            if (step.animType != AnimTypes::color)
                continue;
            _image = GetComponent<engine::Image>();
            if (_image)
                return true;
            engine::Log::Error(
                "TweenAppendSequence: a color step needs an Image on this interface element; "
                "nothing is played",
                this);
            return false;
        }
    }
    // Reached when no colour step was found, which includes an empty list; _image then stays unset
    // and is not needed.
    return true;
}

}  // namespace TELO::Animations
