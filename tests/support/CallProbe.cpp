/*
 * Each handler turns its argument into text and passes it to Note, which puts the label in front
 * and sends the same line to the journal and the log. Operations ties the handlers to the names
 * under which events can call them, so a handler left out there can still be called from C++ but
 * is not registered as an operation. The journal is the one Probe writes to, so calls and hooks
 * can be checked in a single order.
 */
#include "tests/support/CallProbe.h"

#include <sstream>

#include "engine/platform/Log.h"
#include "engine/scene/Operations.h"
#include "tests/support/Probe.h"

namespace testing_support {

void CallProbe::Operations(engine::OperationList& ops) {
    ops.Add<&CallProbe::Ring>("Ring");
    ops.Add<&CallProbe::Flag>("Flag");
    ops.Add<&CallProbe::Count>("Count");
    ops.Add<&CallProbe::Level>("Level");
    ops.Add<&CallProbe::Say>("Say");
    // Shout has no member function: the unary plus turns the captureless lambda into a plain
    // function pointer, which takes the probe as its first parameter.
    ops.Add(
        "Shout",
        +[](CallProbe& p, std::string_view text) { p.Note("Shout(" + std::string(text) + ")"); });
    ops.Add<&CallProbe::Pick>("Pick");
    ops.Add<&CallProbe::Point>("Point");
    ops.Add<&CallProbe::Follow>("Follow");
    ops.Add<&CallProbe::Use>("Use");
}

void CallProbe::Ring() {
    Note("Ring()");
}
void CallProbe::Flag(bool on) {
    Note(std::string("Flag(") + (on ? "true" : "false") + ")");
}
void CallProbe::Count(std::int32_t n) {
    Note("Count(" + std::to_string(n) + ")");
}
void CallProbe::Level(float x) {
    // A stream writes 0.5 as "0.5", where std::to_string would give "0.500000".
    std::ostringstream text;
    text << "Level(" << x << ")";
    Note(text.str());
}
void CallProbe::Say(const std::string& text) {
    Note("Say(" + text + ")");
}
void CallProbe::Pick(Tone tone) {
    Note("Pick(" + ToName(tone) + ")");
}
void CallProbe::Point(engine::SceneObject* object) {
    Note("Point(" + (object != nullptr ? object->Name() : std::string("none")) + ")");
}
void CallProbe::Follow(CallProbe* other) {
    Note("Follow(" + (other != nullptr ? other->label : std::string("none")) + ")");
}
void CallProbe::Use(engine::AnimationControllerAsset* asset) {
    Note("Use(" + (asset != nullptr ? asset->Name() : std::string("none")) + ")");
}

void CallProbe::Note(const std::string& call) {
    Journal().push_back(label + "." + call);
    engine::Log::Info("[CallProbe] " + label + "." + call);
}

}  // namespace testing_support
