// Plays an AnimationControllerAsset on its object: keeps the parameter values,
// takes transitions, and writes the sampled clip poses to the named descendants.
//
// Parameters are addressed by ParameterId(name), the stable string hash, so
// callers compute ids once. Setting or reading a parameter that the asset does
// not declare, or one of another type, is ignored (reads give 0 or false): code
// may drive a controller that lacks some parameters, and a missing asset makes
// every call a no-op. A trigger stays set until a transition that tests it is
// taken (or ResetTrigger).
// Each frame tick, on game time: the state's time advances (times its speed),
// then at most one transition is taken (see AnimationControllerAsset.h; the
// "Any" transitions are skipped in a state that ignores them), then the pose is
// written. While a blend runs, each animated property moves linearly
// (rotations along the shortest arc) from the previous state's pose, which keeps
// playing, to the new one; a transition taken during a blend starts a new blend
// from the state that was playing. A property that a state does not key holds
// the value it had when the controller bound its targets, and properties that no
// state keys are never written; a value is written only when it changes.
// Binding happens at the first call or tick (and again when `controller`
// changes): target paths are resolved once, parameters start at their defaults
// and the default state starts; a path with no object is reported once as a
// warning and its track is skipped. The tick allocates nothing.
// State events: each entry of `stateEvents` names a state and an authored event
// that is invoked once each time a transition enters that state (a transition
// into the state playing already enters it again only with `restart`), at the
// end of the tick that took it, after the pose is written; entries for one state
// run in list order. The default state taken at binding is not an entry. State
// names are checked at load against the controller asset and bound to indices.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Hash.h"
#include "engine/render/AnimationControllerAsset.h"
#include "engine/scene/AuthoredEvent.h"
#include "engine/scene/Component.h"

namespace engine {

class AnimationController : public Component {
    ENGINE_COMPONENT(AnimationController)

    struct StateEvent {
        std::string state;
        AuthoredEvent onEnter;
        void Reflect(FieldVisitor& v) {
            v.Field("state", state);
            v.Field("onEnter", onEnter);
        }
    };

    void Reflect(FieldVisitor& v) override;
    void Validate(ValidationReport& report) const override;
    // For authored events: "SetTrigger" with the parameter's name.
    static void Operations(OperationList& ops);

    AnimationControllerAsset* controller = nullptr;
    std::vector<StateEvent> stateEvents;

    static int ParameterId(std::string_view name) { return StableHash(name); }

    void SetTrigger(int id);
    void ResetTrigger(int id);
    bool IsTriggerSet(int id) const;
    void SetInteger(int id, int value);
    int GetInteger(int id) const;
    void SetFloat(int id, float value);
    float GetFloat(int id) const;
    void SetBool(int id, bool value);
    bool GetBool(int id) const;

    // The state playing now; empty without a usable asset.
    const std::string& CurrentStateName() const;
    // Seconds the current state has played (times its speed).
    float StateTime() const { return stateTime_; }
    bool IsBlending() const { return from_ >= 0; }

protected:
    void OnTick(float dt) override;

private:
    struct Target {
        Handle<Transform> transform;
        Vec3 restPosition{};
        Quat restRotation{};
        Vec3 restScale{};
        bool position = false;  // keyed by some state
        bool rotation = false;
        bool scale = false;
    };
    struct Value {
        std::int32_t integer = 0;  // Int, Bool and Trigger (0 or 1)
        float real = 0.f;          // Float
    };

    // The asset ready to run, binding first when needed; null when there is none.
    // Binding is a cache of the asset's view of this object, so const reads may bind.
    const AnimationControllerAsset* Bound() const;
    void Bind();
    Value* Find(int id, AnimatorParameterType type);
    const Value* Find(int id, AnimatorParameterType type) const;
    bool Holds(const AnimationControllerAsset::CompiledTransition& t) const;
    bool TryTransitions(const std::vector<AnimationControllerAsset::CompiledTransition>& list);
    void Take(const AnimationControllerAsset::CompiledTransition& t);
    const AnimationClip::Track* TrackOf(int state, std::size_t target) const;
    void WritePose();
    void InvokeStateEvents();

    const AnimationControllerAsset* bound_ = nullptr;  // the asset bound last
    const AnimationControllerAsset* ready_ = nullptr;  // bound_ when it could be prepared
    std::vector<Value> values_;
    std::vector<Target> targets_;
    std::vector<int> tracks_;  // [state * targets + target]: track index or -1
    int current_ = 0;
    float stateTime_ = 0.f;
    int from_ = -1;  // the state blended from, or -1
    float fromTime_ = 0.f;
    float blendElapsed_ = 0.f;
    float blendDuration_ = 0.f;
    std::vector<int> stateEventStates_;  // [entry]: the state index of stateEvents[entry], or -1
    bool entered_ = false;               // a transition entered current_ during this tick
};

}  // namespace engine
