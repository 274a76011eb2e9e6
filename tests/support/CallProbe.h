// A test component with an operation for each kind of authored-event argument.
// Each call is written to the shared journal as "<label>.<Operation>(<argument>)"
// and logged as "[CallProbe] <label>.<Operation>(<argument>)"; references show
// the name of what they point at, or "none".
#pragma once

#include <cstdint>
#include <string>

#include "engine/reflect/EnumInfo.h"
#include "engine/render/AnimationControllerAsset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace testing_support {

class CallProbe : public engine::Component {
    ENGINE_COMPONENT(CallProbe)

    enum class Tone : std::int32_t { Low = 0, High = 5 };
    ENGINE_NESTED_ENUM(Tone, Low, High)

    // A class-wide event for listener tests, named "CallProbe.Rang".
    static inline engine::Event<int> Rang;

    void Reflect(engine::FieldVisitor& v) override { v.Field("label", label); }
    static void Operations(engine::OperationList& ops);

    std::string label = "probe";

    void Ring();
    void Flag(bool on);
    void Count(std::int32_t n);
    void Level(float x);
    void Say(const std::string& text);
    void Pick(Tone tone);
    void Point(engine::SceneObject* object);
    void Follow(CallProbe* other);
    void Use(engine::AnimationControllerAsset* asset);

private:
    void Note(const std::string& call);
};

}  // namespace testing_support
