// The foam finale's progress on the HUD: a bar that fills as the fire goes out.
//
// While the foam sequence runs (EndOfLevelController::isEndOfLevel) `_bar` is
// shown and its fill, `_fill`, a layout rectangle anchored at the bar's left,
// reaches EndOfLevelController::Progress() of the bar's width (the steps done
// and the held time towards the next), following it with a time constant of
// kSmoothing so that each step slides in; `_label` shows the steps done as a
// share, "FIRE OUT 40%". Outside the sequence the bar is hidden and empty.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class RectTransform;
class SceneObject;
class TextLabel;
}  // namespace engine

class FoamProgress : public engine::Component {
    ENGINE_COMPONENT(FoamProgress)

    void Reflect(engine::FieldVisitor& v) override;

    // The share the fill shows now, 0 to 1.
    float Shown() const { return shown_; }

    static constexpr float kSmoothing = 0.08f;

protected:
    void OnTick(float dt) override;

private:
    void ShowBar(bool value);

    engine::Handle<engine::SceneObject> _bar;
    engine::Handle<engine::RectTransform> _fill;
    engine::Handle<engine::TextLabel> _label;
    std::string _text = "FIRE OUT ";

    float shown_ = 0.f;
    int percent_ = -1;  // on the label now
    std::string labelText_;
};
