/*
 * Checks an authored state machine and compiles it into index tables that a controller can run.
 * Prepare works in a fixed order, parameters, states, default state, transitions, durations,
 * because each step looks up names or indices settled by an earlier one. It goes on after an
 * error, so one pass reports as many problems as it can, and the asset counts as prepared only if
 * none were added.
 */
#include "engine/render/AnimationControllerAsset.h"

#include <set>

#include "engine/content/ContentErrors.h"
#include "engine/platform/Hash.h"

namespace engine {
namespace {

// Reserved: Prepare rejects a state with this name, so a transition's `from` has one meaning.
constexpr std::string_view kAnyState = "Any";

std::string Indexed(std::string_view field, std::size_t i) {
    return std::string(field) + "[" + std::to_string(i) + "]";
}

// The condition modes that fit a parameter type, for messages and checks.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::Trigger:
            return type == AnimatorParameterType::Trigger;
        case AnimatorConditionMode::If:
        case AnimatorConditionMode::IfNot:
            return type == AnimatorParameterType::Bool;
        // Float is left out because the controller tests these modes on the integer value.
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEquals:
            return type == AnimatorParameterType::Int;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
    }
    return false;
}

// Wording for the error message only; it has to be kept in agreement with ModeFits.
std::string_view ModesFor(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Trigger:
            return "Trigger";
        case AnimatorParameterType::Bool:
            return "If or IfNot";
        case AnimatorParameterType::Int:
            return "Equals, NotEquals, Greater or Less";
        case AnimatorParameterType::Float:
            return "Greater or Less";
    }
    return "";
}

// Compares each key with the one before it; equal times pass, and lists of zero or one key have
// nothing to check. Sampling needs this order for its binary search, and Duration takes the last
// key as the latest. Times 0, 2, 1, 3 give one error, at index 2.
template <class Key>
void CheckKeyOrder(const std::vector<Key>& keys, const std::string& field, const std::string& file,
                   ContentErrors& errors) {
    for (std::size_t k = 1; k < keys.size(); ++k) {
        if (keys[k].time < keys[k - 1].time) {
            errors.Add(file, "", Indexed(field, k) + ".time",
                       "expected keys in time order (" + std::to_string(keys[k].time) +
                           " comes after " + std::to_string(keys[k - 1].time) + ")");
        }
    }
}

}  // namespace

void AnimationControllerAsset::Reflect(FieldVisitor& v) {
    v.Field("parameters", parameters);
    v.Field("defaultState", defaultState);
    v.Field("states", states);
    v.Field("transitions", transitions);
}

int AnimationControllerAsset::StateIndex(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Prepare also calls this while parameterIds_ is still being filled; it then sees only the
// parameters before the current one.
int AnimationControllerAsset::ParameterIndex(std::int32_t id) const {
    for (std::size_t i = 0; i < parameterIds_.size(); ++i) {
        if (parameterIds_[i] == id)
            return static_cast<int>(i);
    }
    return -1;
}

bool AnimationControllerAsset::Prepare(ContentErrors& errors) {
    // The list may already hold errors from elsewhere, so success is judged by whether it grew.
    const std::size_t before = errors.Size();
    const std::string& file = Path().empty() ? Name() : Path();
    prepared_ = false;

    parameterIds_.clear();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        // Duplicates are found by hash, the only thing the run-time lookup sees. Two different
        // names with the same hash are therefore rejected as well.
        const std::int32_t id = StableHash(parameters[i].name);
        if (parameters[i].name.empty()) {
            errors.Add(file, "", Indexed("parameters", i) + ".name", "expected a parameter name");
        } else if (ParameterIndex(id) >= 0) {
            errors.Add(file, "", Indexed("parameters", i) + ".name",
                       "parameter '" + parameters[i].name + "' is declared twice");
        }
        // Added even after an error, so that index i keeps meaning parameters[i].
        parameterIds_.push_back(id);
    }

    if (states.empty())
        errors.Add(file, "", "states", "expected at least one state");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const State& s = states[i];
        const std::string field = Indexed("states", i);
        if (s.name.empty() || s.name == kAnyState) {
            errors.Add(file, "", field + ".name", "expected a state name other than \"Any\"");
        } else if (!seen.insert(s.name).second) {
            errors.Add(file, "", field + ".name", "state '" + s.name + "' is declared twice");
        }
        for (std::size_t t = 0; t < s.clip.tracks.size(); ++t) {
            const AnimationClip::Track& track = s.clip.tracks[t];
            // Builds the path to the key at fault, for example
            // states[1].clip.tracks[0].position[3].time.
            const std::string tf = field + ".clip." + Indexed("tracks", t);
            CheckKeyOrder(track.position, tf + ".position", file, errors);
            CheckKeyOrder(track.rotation, tf + ".rotation", file, errors);
            CheckKeyOrder(track.scale, tf + ".scale", file, errors);
        }
    }

    defaultIndex_ = 0;
    if (!defaultState.empty()) {
        defaultIndex_ = StateIndex(defaultState);
        if (defaultIndex_ < 0) {
            errors.Add(file, "", "defaultState", "no state named '" + defaultState + "'");
            // Back to a valid index after the error; the lookup had left -1.
            defaultIndex_ = 0;
        }
    }

    any_.clear();
    // Gives each state a list, possibly empty, so TransitionsFrom can index by state without a
    // check.
    fromState_.assign(states.size(), {});
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const Transition& t = transitions[i];
        const std::string field = Indexed("transitions", i);
        CompiledTransition c;
        c.to = StateIndex(t.to);
        c.blend = t.blend;
        c.restart = t.restart;
        c.hasExitTime = t.hasExitTime;
        c.exitTime = t.exitTime;
        if (c.to < 0)
            errors.Add(file, "", field + ".to", "no state named '" + t.to + "'");
        // -1 stands both for "Any" and for an unknown name, so the tests that follow also compare
        // the name itself.
        const int from = t.from == kAnyState ? -1 : StateIndex(t.from);
        if (t.from != kAnyState && from < 0) {
            errors.Add(file, "", field + ".from",
                       "expected \"Any\" or a state name, found '" + t.from + "'");
        }
        // With neither, the transition would hold in every tick in which it is tried.
        if (t.conditions.empty() && !t.hasExitTime) {
            errors.Add(file, "", field + ".conditions",
                       "expected at least one condition, or hasExitTime");
        }
        for (std::size_t k = 0; k < t.conditions.size(); ++k) {
            const Condition& cond = t.conditions[k];
            const std::string cf = field + "." + Indexed("conditions", k);
            const int p = ParameterIndex(StableHash(cond.parameter));
            if (p < 0) {
                errors.Add(file, "", cf + ".parameter",
                           "no parameter named '" + cond.parameter + "'");
                // There is no index to compile, so the condition is dropped. The transition
                // becomes looser, but the error just added makes Prepare fail, and a controller
                // does not run an asset that failed.
                continue;
            }
            const AnimatorParameterType type = parameters[static_cast<std::size_t>(p)].type;
            if (!ModeFits(cond.mode, type)) {
                errors.Add(file, "", cf + ".mode",
                           "expected " + std::string(ModesFor(type)) + " for " + ToName(type) +
                               " parameter '" + cond.parameter + "', found " + ToName(cond.mode));
            }
            c.conditions.push_back({p, cond.mode, cond.threshold});
        }
        // Unknown names are filtered out here, so in the next statement a negative `from` can only
        // mean "Any", and `to` is a valid state index.
        if (c.to < 0 || (t.from != kAnyState && from < 0))
            continue;
        (from < 0 ? any_ : fromState_[static_cast<std::size_t>(from)]).push_back(std::move(c));
    }

    // Stored once per state, since Duration may have to scan all tracks and the controller asks
    // for lengths in every tick.
    durations_.clear();
    for (const State& s : states)
        durations_.push_back(s.clip.Duration());

    prepared_ = errors.Size() == before;
    return prepared_;
}

}  // namespace engine
