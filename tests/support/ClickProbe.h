// A test component wired to interface controls: it counts its button's clicks
// and notes its input field's edits on its label and in the log
// ("[ClickProbe] clicked N", "[ClickProbe] typed TEXT").
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"

namespace testing_support {

class ClickProbe : public engine::Component {
    ENGINE_COMPONENT(ClickProbe)

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("button", button);
        v.Field("field", field);
        v.Field("label", label);
        v.Field("count", count);
    }

    engine::Handle<engine::Button> button;
    engine::Handle<engine::InputField> field;
    engine::Handle<engine::TextLabel> label;
    // Clicks so far; also a field that is not a reference, for the script-target tests.
    std::int32_t count = 0;

    void Clicked();
    void Edited(const std::string& text);

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace testing_support
