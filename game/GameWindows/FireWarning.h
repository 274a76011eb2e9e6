// The heat at the bottom of the screen: the fire coming close behind the
// character, seen before the flames themselves come into the picture.
//
// Every frame of play it reads how far the fire is behind the character (their
// centres along the track) and shows the glow by that distance: nothing at
// `_warnFrom` units or more, fully at `_fullAt` or less, in between in
// proportion. The glow is a stack of images (bands from the screen's edge
// inwards, each authored at its full colour) and an optional label, each drawn
// with its authored alpha times that share. Nothing shows without a fire, while
// the foam sequence runs, when the fire is not behind the character, or from the
// end of a level until the next one starts (the warning is over: the loss is
// shown as it is). A frame allocates nothing.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/GameFlow/LevelPlayWatch.h"

namespace engine {
class Image;
class TextLabel;
}  // namespace engine
class FollowingFire;

class FireWarning : public engine::Component {
    ENGINE_COMPONENT(FireWarning)

    void Reflect(engine::FieldVisitor& v) override;
    void Validate(engine::ValidationReport& report) const override;

    // The share of the glow at a fire `gap` units behind the character.
    static float Strength(float gap, float warnFrom, float fullAt);
    float Shown() const { return shown_; }

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTick(float dt) override;

private:
    void Paint(float strength);

    std::vector<engine::Handle<engine::Image>> _glow;
    engine::Handle<engine::TextLabel> _label;
    float _warnFrom = 4.5f;
    float _fullAt = 1.5f;

    std::vector<float> glowAlpha_;  // the authored alphas, by _glow's order
    float labelAlpha_ = 1.f;
    engine::Handle<FollowingFire> fire_;
    LevelPlayWatch play_;
    float shown_ = -1.f;  // the share painted last; -1 before the first frame
};
