/*
 * Eases a bar's fill towards the foam sequence's progress and rewrites the label when its
 * ten-percent step changes. The label takes the raw progress, so the number can run ahead of the
 * bar.
 */
#include "game/GameWindows/FoamProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/Gameplay/EndOfLevelController.h"

void FoamProgress::Reflect(engine::FieldVisitor& v) {
    v.Field("_bar", _bar);
    v.Field("_fill", _fill);
    v.Field("_label", _label);
    v.Field("_text", _text);
}

void FoamProgress::ShowBar(bool value) {
    if (engine::SceneObject* bar = _bar.Get(); bar != nullptr && bar->ActiveSelf() != value)
        bar->SetActive(value);
}

void FoamProgress::OnTick(float dt) {
    const EndOfLevelController* foam = EndOfLevelController::Instance();
    const bool spraying = foam != nullptr && foam->isEndOfLevel();
    ShowBar(spraying);
    const float target = spraying ? foam->Progress() : 0.f;
    // The exponential keeps the easing independent of frame rate: after 0.08 s about 63% of the
    // remaining distance is covered. Outside the sequence the value drops to 0 at once, so the
    // next one starts empty.
    shown_ = spraying ? shown_ + (target - shown_) * (1.f - std::exp(-dt / kSmoothing)) : 0.f;
    if (engine::RectTransform* fill = _fill.Get())
        fill->SetAnchorMax({std::clamp(shown_, 0.f, 1.f), fill->AnchorMax().y});
    // Rounds down to whole tens: a progress of 0.47 gives 40.
    const int percent = static_cast<int>(std::floor(target * 10.f)) * 10;
    if (engine::TextLabel* label = _label.Get(); label != nullptr && percent != percent_) {
        percent_ = percent;
        labelText_ = _text;
        labelText_ += std::to_string(percent);
        labelText_ += '%';
        label->SetText(labelText_);
    }
}
