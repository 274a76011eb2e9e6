// A test component that writes every hook it receives to a shared journal as
// "<label>.<Hook>", so tests can check hook order across components.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace testing_support {

std::vector<std::string>& Journal();

class Probe : public engine::Component {
    ENGINE_COMPONENT(Probe)

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("label", label);
        v.Field("target", target);
        v.Field("number", number);
    }

    std::string label = "probe";
    engine::Handle<engine::SceneObject> target;
    std::int32_t number = 0;
    int ticks = 0;

protected:
    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnStart() override { Note("OnStart"); }
    void OnTick(float) override {
        ++ticks;
        Note("OnTick");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { Journal().push_back(label + "." + hook); }
};

// Journal entries of one hook only, in order.
std::vector<std::string> JournalOf(const std::string& hook);

}  // namespace testing_support
