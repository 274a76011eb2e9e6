/*
 * Turns the distance between the fire and the character into one share from 0 to 1 and paints it
 * as alpha on a stack of images and a label. OnStart records the authored alphas, and Paint
 * multiplies from those records, so the share does not compound from frame to frame. OnTick
 * chooses the share; Paint alone writes to the widgets.
 */
#include "game/GameWindows/FireWarning.h"

#include <algorithm>

#include "engine/reflect/Ranges.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/Gameplay/EndOfLevelController.h"
#include "game/Gameplay/FollowingFire.h"
#include "game/Gameplay/PlayerController.h"
#include "game/Gameplay/PlayerStatsInstance.h"

void FireWarning::Reflect(engine::FieldVisitor& v) {
    v.Field("_glow", _glow);
    v.Field("_label", _label);
    v.Field("_warnFrom", _warnFrom, engine::ranges::kWorldSize);
    v.Field("_fullAt", _fullAt, engine::ranges::kWorldSize);
}

void FireWarning::Validate(engine::ValidationReport& report) const {
    if (!(_fullAt < _warnFrom))
        report.Error("_fullAt",
                     "must be below _warnFrom (the glow grows as the fire comes closer)");
}

// With bounds 4.5 and 1.5, a gap of 3 gives (4.5 - 3) / 3 = 0.5, and a gap of 6 gives -0.5,
// clamped to 0. Equal bounds would make the divisor zero, which Validate reports.
float FireWarning::Strength(float gap, float warnFrom, float fullAt) {
    return std::clamp((warnFrom - gap) / (warnFrom - fullAt), 0.f, 1.f);
}

void FireWarning::OnStart() {
    glowAlpha_.clear();
    // An empty handle still adds an entry, so that glowAlpha_ and _glow keep the same indices.
    for (const auto& glow : _glow)
        glowAlpha_.push_back(glow.Get() != nullptr ? glow.Get()->GetColor().a : 0.f);
    if (const engine::TextLabel* label = _label.Get())
        labelAlpha_ = label->GetColor().a;
    // Comes after the alphas are recorded, because it overwrites them on the widgets. shown_
    // starts at -1, so this first call is not skipped.
    Paint(0.f);
}

void FireWarning::OnEnable() {
    play_.Watch();
}

void FireWarning::OnDisable() {
    play_.Unwatch();
}

void FireWarning::Paint(float strength) {
    // The clamped ends repeat exactly, so a distant fire costs no colour writes.
    if (strength == shown_)
        return;
    shown_ = strength;
    for (std::size_t i = 0; i < _glow.size() && i < glowAlpha_.size(); ++i) {
        if (engine::Image* glow = _glow[i].Get()) {
            engine::Color color = glow->GetColor();
            color.a = glowAlpha_[i] * strength;
            glow->SetColor(color);
        }
    }
    if (engine::TextLabel* label = _label.Get()) {
        engine::Color color = label->GetColor();
        color.a = labelAlpha_ * strength;
        label->SetColor(color);
    }
}

void FireWarning::OnTick(float) {
    const PlayerStatsInstance* loadout = PlayerStatsInstance::Instance();
    const EndOfLevelController* end = EndOfLevelController::Instance();
    if (fire_.Get() == nullptr)
        fire_ = FollowingFire::BesideTheLevel();
    const FollowingFire* fire = fire_.Get();
    if (play_.Over() || loadout == nullptr || loadout->Player() == nullptr || fire == nullptr ||
        (end != nullptr && end->isEndOfLevel())) {
        Paint(0.f);
        return;
    }
    const float gap =
        loadout->Player()->GetTransform().Position().z - fire->GetTransform().Position().z;
    // A negative gap would clamp to full strength, so a fire level with or ahead of the character
    // is cut to 0 here.
    Paint(gap > 0.f ? Strength(gap, _warnFrom, _fullAt) : 0.f);
}
