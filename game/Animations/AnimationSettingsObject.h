// AnimationSettingsObject: one tween preset, a list of step groups shared by every
// TweenAppendSequence that refers to it. The components play (and advance the
// incremental steps of) the preset's own groups, so the list is handed out
// writable; nothing else writes it.
//
//   {"type": "AnimationSettingsObject", "_animationsSequence": [
//     {"animationsSimultanious": [{"animType": "scale", "Ease": "OutBack",
//                                  "changeVector": [1, 1, 1], "duration": 0.3}]}]}
#pragma once

#include <vector>

#include "engine/content/Asset.h"
#include "game/Animations/AnimationsSimultanious.h"

namespace TELO::Animations {

class AnimationSettingsObject : public engine::SettingsAsset {
    ENGINE_ASSET(AnimationSettingsObject)

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("_animationsSequence", _animationsSequence);
    }

    std::vector<AnimationsSimultanious>& AnimationsSequence() { return _animationsSequence; }
    const std::vector<AnimationsSimultanious>& AnimationsSequence() const {
        return _animationsSequence;
    }

private:
    std::vector<AnimationsSimultanious> _animationsSequence;
};

}  // namespace TELO::Animations
