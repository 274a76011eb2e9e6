// The authored state machine of an AnimationController: parameters, states that
// each play a clip, and transitions between them. A settings asset in content/:
//   {"type": "AnimationControllerAsset",
//    "parameters": [{"name": "Run", "type": "Trigger"}, {"name": "Tool", "type": "Int"}],
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": {"loop": true, "tracks": [...]}}, ...],
//    "transitions": [{"from": "Any", "to": "Run", "blend": 0.1,
//                     "conditions": [{"parameter": "Run", "mode": "Trigger"}]}, ...]}
// Parameters are addressed at run time by the stable hash of their names; their
// "default" is the starting value (a number; non-zero is true for Bool). A
// transition leaves `from` (a state name, or "Any" for every state) for `to` when
// all its conditions hold and, with `hasExitTime`, once the state has played
// `exitTime` times its clip's length. Conditions: Trigger (the trigger is set), If
// and IfNot (a Bool), Equals and NotEquals (an Int against `threshold`), Greater
// and Less (an Int or a Float). "Any" transitions are tried first, then those of
// the current state, each group in file order; the first that holds is taken.
// A transition into the state that is already playing only consumes its triggers,
// unless `restart` is set. `blend` seconds cross-fade the poses. A state with
// `ignoreAny` is left only by its own transitions: "Any" transitions are not
// tried while it plays (a final pose such as Death, which the parameters that
// drive every other state must not end).
// On load the names are checked (unknown states and parameters, duplicates, wrong
// condition modes, keys out of time order) and compiled to indices, so the
// controller does no name lookups while it runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/reflect/EnumInfo.h"
#include "engine/reflect/Ranges.h"
#include "engine/render/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType : std::int32_t { Trigger, Int, Float, Bool };
ENGINE_ENUM(AnimatorParameterType, Trigger, Int, Float, Bool)

enum class AnimatorConditionMode : std::int32_t {
    Trigger,
    If,
    IfNot,
    Equals,
    NotEquals,
    Greater,
    Less
};
ENGINE_ENUM(AnimatorConditionMode, Trigger, If, IfNot, Equals, NotEquals, Greater, Less)

class AnimationControllerAsset : public SettingsAsset {
    ENGINE_ASSET(AnimationControllerAsset)

    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Trigger;
        float defaultValue = 0.f;
        void Reflect(FieldVisitor& v) {
            v.Field("name", name);
            v.Field("type", type);
            v.Field("default", defaultValue, Bounds{-1e6f, 1e6f});
        }
    };
    struct State {
        std::string name;
        AnimationClip clip;
        float speed = 1.f;
        bool ignoreAny = false;
        void Reflect(FieldVisitor& v) {
            v.Field("name", name);
            v.Field("clip", clip);
            v.Field("speed", speed, Bounds{0.f, 100.f});  // times the clip's
            v.Field("ignoreAny", ignoreAny);
        }
    };
    struct Condition {
        std::string parameter;
        AnimatorConditionMode mode = AnimatorConditionMode::Trigger;
        float threshold = 0.f;
        void Reflect(FieldVisitor& v) {
            v.Field("parameter", parameter);
            v.Field("mode", mode);
            v.Field("threshold", threshold, Bounds{-1e6f, 1e6f});
        }
    };
    struct Transition {
        std::string from = "Any";
        std::string to;
        float blend = 0.1f;
        bool restart = false;
        bool hasExitTime = false;
        float exitTime = 1.f;
        std::vector<Condition> conditions;
        void Reflect(FieldVisitor& v) {
            v.Field("from", from);
            v.Field("to", to);
            v.Field("blend", blend, ranges::kDelay);  // seconds
            v.Field("restart", restart);
            v.Field("hasExitTime", hasExitTime);
            v.Field("exitTime", exitTime, Bounds{0.f, 1000.f});  // clip lengths
            v.Field("conditions", conditions);
        }
    };

    // The compiled form: names replaced by indices into the lists above.
    struct CompiledCondition {
        int parameter = 0;
        AnimatorConditionMode mode = AnimatorConditionMode::Trigger;
        float threshold = 0.f;
    };
    struct CompiledTransition {
        int to = 0;
        float blend = 0.f;
        bool restart = false;
        bool hasExitTime = false;
        float exitTime = 1.f;
        std::vector<CompiledCondition> conditions;
    };

    std::vector<Parameter> parameters;
    std::string defaultState;  // empty: the first state
    std::vector<State> states;
    std::vector<Transition> transitions;

    void Reflect(FieldVisitor& v) override;
    void OnLoaded(ContentErrors& errors) override { Prepare(errors); }

    // Checks the names and compiles them; errors name this asset's file and the
    // field. An asset built in code is prepared by its first controller.
    bool Prepare(ContentErrors& errors);
    bool IsPrepared() const { return prepared_; }

    // Valid once prepared.
    int DefaultStateIndex() const { return defaultIndex_; }
    // The index of the parameter with this id, or -1.
    int ParameterIndex(std::int32_t id) const;
    // Transitions from "Any" (not tried in a state that ignores them), then those
    // of each state, each in file order.
    const std::vector<CompiledTransition>& AnyTransitions() const { return any_; }
    const std::vector<CompiledTransition>& TransitionsFrom(int state) const {
        return fromState_[static_cast<std::size_t>(state)];
    }
    // Each state's clip length (see AnimationClip::Duration).
    float StateDuration(int state) const { return durations_[static_cast<std::size_t>(state)]; }

private:
    int StateIndex(const std::string& name) const;

    bool prepared_ = false;
    int defaultIndex_ = 0;
    std::vector<std::int32_t> parameterIds_;
    std::vector<CompiledTransition> any_;
    std::vector<std::vector<CompiledTransition>> fromState_;
    std::vector<float> durations_;
};

}  // namespace engine
