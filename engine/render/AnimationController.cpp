/*
 * Turns an asset's states, clips and transitions into poses on the object's descendants. Parameter
 * access, state queries and ticks go through Bound(), which calls Bind() when the controller
 * pointer has changed; Bind() rebuilds the parameter values, targets and lookup tables that the
 * other methods index. Within a tick, OnTick advances the clocks, TryTransitions asks Holds and
 * lets Take switch state, WritePose samples the clips, and the entered state's events run last.
 * Take and WritePose share the current state, the state blended from and the blend clock.
 */
#include "engine/render/AnimationController.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ContentErrors.h"
#include "engine/scene/Operations.h"

namespace engine {
namespace {

using CompiledTransition = AnimationControllerAsset::CompiledTransition;
using Track = AnimationClip::Track;

// CurrentStateName returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoState;

// A track's keyed value of one property at clip time t, or `rest` when the track
// is absent or does not key that property.
template <class Key, class T>
T KeyedOr(const Track* track, std::vector<Key> Track::*keys, float t, T rest) {
    // The emptiness test must come first, since Sample needs at least one key.
    return track != nullptr && !(track->*keys).empty() ? AnimationClip::Sample(track->*keys, t)
                                                       : rest;
}

// Gives the index of the first state with this name, or -1 when none matches. Validate and Bind
// both use it, so load checks and runtime binding agree.
int StateNamed(const AnimationControllerAsset& a, const std::string& name) {
    for (std::size_t i = 0; i < a.states.size(); ++i) {
        if (a.states[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// The controller is not marked kRequired, so content may leave it empty; Validate then has nothing
// to check.
void AnimationController::Reflect(FieldVisitor& v) {
    v.Field("controller", controller);
    v.Field("stateEvents", stateEvents);
}

void AnimationController::Validate(ValidationReport& report) const {
    if (controller == nullptr)
        return;
    for (std::size_t i = 0; i < stateEvents.size(); ++i) {
        if (StateNamed(*controller, stateEvents[i].state) >= 0)
            continue;
        // The valid names are gathered only for an entry that failed, so the message can list the
        // choices.
        std::string names;
        for (const AnimationControllerAsset::State& state : controller->states)
            names += (names.empty() ? "" : ", ") + state.name;
        report.Error("stateEvents[" + std::to_string(i) + "].state",
                     "'" + controller->Path() + "' has no state '" + stateEvents[i].state +
                         "' (its states: " + names + ")");
    }
}

void AnimationController::Operations(OperationList& ops) {
    // The unary plus turns the captureless lambda into a plain function pointer.
    ops.Add(
        "SetTrigger",
        +[](AnimationController& a, NameId parameter) { a.SetTrigger(parameter.id); });
}

const AnimationControllerAsset* AnimationController::Bound() const {
    // Compares with bound_, not ready_, so an asset that failed to prepare is not tried again, nor
    // its errors logged again, on each call. Clearing the controller also rebinds, which drops the
    // old state.
    if (bound_ != controller)
        const_cast<AnimationController*>(this)->Bind();
    return ready_;
}

// Starts over from nothing: everything derived from the former asset is cleared before the first
// early return, and ready_ stays null until the tables are complete. A return on the way therefore
// leaves the component idle, not half bound.
void AnimationController::Bind() {
    bound_ = controller;
    ready_ = nullptr;
    values_.clear();
    targets_.clear();
    tracks_.clear();
    stateEventStates_.clear();
    entered_ = false;
    current_ = 0;
    stateTime_ = 0.f;
    from_ = -1;
    if (controller == nullptr)
        return;
    if (!controller->IsPrepared()) {
        ContentErrors errors;
        if (!controller->Prepare(errors)) {
            for (const ContentError& e : errors.All())
                Log::Error(e.Format(), this);
            return;
        }
    }
    const AnimationControllerAsset& a = *controller;

    for (const AnimationControllerAsset::Parameter& p : a.parameters) {
        Value v;
        if (p.type == AnimatorParameterType::Float) {
            v.real = p.defaultValue;
        } else if (p.type == AnimatorParameterType::Int) {
            // Defaults are stored as floats, so an Int default is rounded to the nearest integer:
            // 2.6 becomes 3.
            v.integer = static_cast<std::int32_t>(std::lround(p.defaultValue));
        } else {
            v.integer = p.defaultValue != 0.f ? 1 : 0;
        }
        // One value is added per parameter, in asset order, so a parameter index also indexes
        // values_.
        values_.push_back(v);
    }

    // Targets in order of first use; trackTargets[i] is the target of the i-th
    // track over all states (or -1).
    std::vector<int> trackTargets;
    // Paths already warned about, so a path used by several states is reported once per binding.
    std::vector<std::string> missing;
    for (const AnimationControllerAsset::State& state : a.states) {
        for (const AnimationClip::Track& track : state.clip.tracks) {
            SceneObject* object = track.path.empty() ? &Owner() : Owner().Find(track.path);
            if (object == nullptr) {
                if (std::find(missing.begin(), missing.end(), track.path) == missing.end()) {
                    missing.push_back(track.path);
                    Log::Warning("AnimationController: '" + a.Path() + "' animates '" + track.path +
                                     "', which is not under '" + Owner().Path() + "'",
                                 this);
                }
                // The placeholder keeps trackTargets in step with the tracks; the second pass
                // below reads it by running count.
                trackTargets.push_back(-1);
                continue;
            }
            Transform& t = object->GetTransform();
            // Targets are matched by transform, not by path, so tracks that reach one object share
            // one entry and one rest pose.
            auto it = std::find_if(targets_.begin(), targets_.end(),
                                   [&](const Target& x) { return x.transform.Get() == &t; });
            if (it == targets_.end()) {
                Target fresh;
                fresh.transform = &t;
                // The rest pose is whatever the transform holds now. After a change of controller,
                // that includes what the former one last wrote.
                fresh.restPosition = t.LocalPosition();
                fresh.restRotation = t.LocalRotation();
                fresh.restScale = t.LocalScale();
                targets_.push_back(fresh);
                // push_back may reallocate and invalidate the iterator, so it is taken afresh.
                it = targets_.end() - 1;
            }
            // The flags gather over all states: if any state's track keys the property, WritePose
            // handles it in every state.
            it->position = it->position || !track.position.empty();
            it->rotation = it->rotation || !track.rotation.empty();
            it->scale = it->scale || !track.scale.empty();
            trackTargets.push_back(static_cast<int>(it - targets_.begin()));
        }
    }
    // The table can be laid out only now, because its row width is the final number of targets.
    // With 2 states and 3 targets it has 6 entries, and state 1, target 2 is entry 1 * 3 + 2 = 5.
    tracks_.assign(a.states.size() * targets_.size(), -1);
    std::size_t next = 0;
    for (std::size_t s = 0; s < a.states.size(); ++s) {
        const auto& tracks = a.states[s].clip.tracks;
        // This must walk states and tracks in the same order as the first pass, since next counts
        // tracks across all states.
        for (std::size_t t = 0; t < tracks.size(); ++t, ++next) {
            const int target = trackTargets[next];
            if (target >= 0)
                tracks_[s * targets_.size() + static_cast<std::size_t>(target)] =
                    static_cast<int>(t);
        }
    }
    current_ = a.DefaultStateIndex();
    // Adds one index per entry, -1 included, to stay parallel to stateEvents; -1 never equals a
    // playing state, so such an entry doesn't run.
    for (const StateEvent& e : stateEvents)
        stateEventStates_.push_back(StateNamed(a, e.state));
    ready_ = controller;
}

const AnimationController::Value* AnimationController::Find(int id,
                                                            AnimatorParameterType type) const {
    // Bound() has to run before values_ is touched, as it may rebuild that list.
    const AnimationControllerAsset* a = Bound();
    if (a == nullptr)
        return nullptr;
    const int i = a->ParameterIndex(id);
    if (i < 0 || a->parameters[static_cast<std::size_t>(i)].type != type)
        return nullptr;
    return &values_[static_cast<std::size_t>(i)];
}

AnimationController::Value* AnimationController::Find(int id, AnimatorParameterType type) {
    return const_cast<Value*>(static_cast<const AnimationController*>(this)->Find(id, type));
}

// Setting a trigger that is already set changes nothing, so two calls before a transition consumes
// it count as one.
void AnimationController::SetTrigger(int id) {
    if (Value* v = Find(id, AnimatorParameterType::Trigger))
        v->integer = 1;
}

void AnimationController::ResetTrigger(int id) {
    if (Value* v = Find(id, AnimatorParameterType::Trigger))
        v->integer = 0;
}

bool AnimationController::IsTriggerSet(int id) const {
    const Value* v = Find(id, AnimatorParameterType::Trigger);
    return v != nullptr && v->integer != 0;
}

void AnimationController::SetInteger(int id, int value) {
    if (Value* v = Find(id, AnimatorParameterType::Int))
        v->integer = value;
}

int AnimationController::GetInteger(int id) const {
    const Value* v = Find(id, AnimatorParameterType::Int);
    return v != nullptr ? v->integer : 0;
}

void AnimationController::SetFloat(int id, float value) {
    if (Value* v = Find(id, AnimatorParameterType::Float))
        v->real = value;
}

float AnimationController::GetFloat(int id) const {
    const Value* v = Find(id, AnimatorParameterType::Float);
    return v != nullptr ? v->real : 0.f;
}

void AnimationController::SetBool(int id, bool value) {
    if (Value* v = Find(id, AnimatorParameterType::Bool))
        v->integer = value ? 1 : 0;
}

bool AnimationController::GetBool(int id) const {
    const Value* v = Find(id, AnimatorParameterType::Bool);
    return v != nullptr && v->integer != 0;
}

const std::string& AnimationController::CurrentStateName() const {
    const AnimationControllerAsset* a = Bound();
    return a != nullptr ? a->states[static_cast<std::size_t>(current_)].name : kNoState;
}

// The order matters: clocks advance first so exit times see this tick's time, and the pose follows
// the transition so it shows the new state.
void AnimationController::OnTick(float dt) {
    const AnimationControllerAsset* a = Bound();
    if (a == nullptr)
        return;
    stateTime_ += dt * a->states[static_cast<std::size_t>(current_)].speed;
    if (from_ >= 0) {
        fromTime_ += dt * a->states[static_cast<std::size_t>(from_)].speed;
        // The blend runs on plain seconds, while both state clocks are scaled by their state's
        // speed.
        blendElapsed_ += dt;
        if (blendElapsed_ >= blendDuration_)
            from_ = -1;
    }
    const bool anyApplies = !a->states[static_cast<std::size_t>(current_)].ignoreAny;
    // Transitions from the current state are tried only when no "Any" transition was taken. One
    // that leads back to the playing state without restart still counts as taken.
    if (!(anyApplies && TryTransitions(a->AnyTransitions())))
        TryTransitions(a->TransitionsFrom(current_));
    WritePose();
    if (entered_)
        InvokeStateEvents();
}

// The flag is cleared and the state index copied before any call runs, because a call may rebind
// and reset both. The loop checks both list sizes again on each pass for the same reason.
void AnimationController::InvokeStateEvents() {
    entered_ = false;
    const int entered = current_;
    // By index: a call may rebind the controller, which rebuilds the state list.
    for (std::size_t i = 0; i < stateEventStates_.size() && i < stateEvents.size(); ++i) {
        if (stateEventStates_[i] == entered)
            stateEvents[i].onEnter.Invoke();
    }
}

// True when the exit time, if there is one, has been reached and every condition holds; with
// neither, it is true at once. It reads ready_ and values_ directly, so call it only after Bound()
// gave an asset.
bool AnimationController::Holds(const CompiledTransition& t) const {
    if (t.hasExitTime) {
        const float d = ready_->StateDuration(current_);
        // Exit time is a fraction of the state's duration: 1.5 s into a 2 s state is 0.75.
        // stateTime_ is not wrapped, so a looping state passes 1 on later rounds. A state without
        // length counts as finished.
        if ((d > 0.f ? stateTime_ / d : 1.f) < t.exitTime)
            return false;
    }
    for (const AnimationControllerAsset::CompiledCondition& c : t.conditions) {
        const Value& v = values_[static_cast<std::size_t>(c.parameter)];
        const bool real = ready_->parameters[static_cast<std::size_t>(c.parameter)].type ==
                          AnimatorParameterType::Float;
        const float number = real ? v.real : static_cast<float>(v.integer);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::Trigger:
            case AnimatorConditionMode::If:
                ok = v.integer != 0;
                break;
            case AnimatorConditionMode::IfNot:
                ok = v.integer == 0;
                break;
            case AnimatorConditionMode::Equals:
                ok = v.integer == std::lround(c.threshold);
                break;
            case AnimatorConditionMode::NotEquals:
                ok = v.integer != std::lround(c.threshold);
                break;
            case AnimatorConditionMode::Greater:
                ok = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = number < c.threshold;
                break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// List order is priority: the first transition that holds is taken and the rest are not looked at.
bool AnimationController::TryTransitions(const std::vector<CompiledTransition>& list) {
    for (const CompiledTransition& t : list) {
        if (Holds(t)) {
            Take(t);
            return true;
        }
    }
    return false;
}

// Triggers are consumed before the early return, so a transition into the state already playing
// uses them up too.
void AnimationController::Take(const CompiledTransition& t) {
    for (const AnimationControllerAsset::CompiledCondition& c : t.conditions) {
        if (c.mode == AnimatorConditionMode::Trigger)
            values_[static_cast<std::size_t>(c.parameter)].integer = 0;
    }
    if (t.to == current_ && !t.restart)
        return;
    if (t.blend > 0.f) {
        // A blend already running is dropped here: its source state is overwritten by the one that
        // was current.
        from_ = current_;
        fromTime_ = stateTime_;
        blendElapsed_ = 0.f;
        // Only a positive duration is stored together with a valid from_, so WritePose can divide
        // by it.
        blendDuration_ = t.blend;
    } else {
        from_ = -1;
    }
    current_ = t.to;
    stateTime_ = 0.f;
    entered_ = true;
}

// Null means this state has no track for the target, and KeyedOr then falls back to the rest
// value.
const AnimationClip::Track* AnimationController::TrackOf(int state, std::size_t target) const {
    const int track = tracks_[static_cast<std::size_t>(state) * targets_.size() + target];
    return track >= 0 ? &ready_->states[static_cast<std::size_t>(state)]
                             .clip.tracks[static_cast<std::size_t>(track)]
                      : nullptr;
}

void AnimationController::WritePose() {
    const auto& states = ready_->states;
    const AnimationClip& clip = states[static_cast<std::size_t>(current_)].clip;
    const float time = clip.ClipTime(stateTime_, ready_->StateDuration(current_));
    const bool blending = from_ >= 0;
    float fromClipTime = 0.f;
    float weight = 1.f;
    if (blending) {
        fromClipTime = states[static_cast<std::size_t>(from_)].clip.ClipTime(
            fromTime_, ready_->StateDuration(from_));
        // In the tick that starts a blend the weight is 0, so the old state's pose is still shown;
        // 0.1 s into a 0.4 s blend it is 0.25.
        weight = std::clamp(blendElapsed_ / blendDuration_, 0.f, 1.f);
    }
    for (std::size_t k = 0; k < targets_.size(); ++k) {
        const Target& target = targets_[k];
        Transform* transform = target.transform.Get();
        // The entry is passed over but stays in the list, since tracks_ is indexed by target
        // position.
        if (transform == nullptr)
            continue;
        const AnimationClip::Track* now = TrackOf(current_, k);
        const AnimationClip::Track* before = blending ? TrackOf(from_, k) : nullptr;
        if (target.position) {
            Vec3 p = KeyedOr(now, &Track::position, time, target.restPosition);
            // Either side may be the rest value, so a property keyed in only one of the two states
            // blends to or from rest.
            if (blending)
                p = Lerp(KeyedOr(before, &Track::position, fromClipTime, target.restPosition), p,
                         weight);
            if (transform->LocalPosition() != p)
                transform->SetLocalPosition(p);
        }
        if (target.rotation) {
            Quat r = KeyedOr(now, &Track::rotation, time, target.restRotation);
            if (blending)
                r = Slerp(KeyedOr(before, &Track::rotation, fromClipTime, target.restRotation), r,
                          weight);
            if (transform->LocalRotation() != r)
                transform->SetLocalRotation(r);
        }
        if (target.scale) {
            Vec3 sc = KeyedOr(now, &Track::scale, time, target.restScale);
            if (blending)
                sc = Lerp(KeyedOr(before, &Track::scale, fromClipTime, target.restScale), sc,
                          weight);
            if (transform->LocalScale() != sc)
                transform->SetLocalScale(sc);
        }
    }
}

}  // namespace engine
