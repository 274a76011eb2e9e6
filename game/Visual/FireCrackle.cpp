/*
 * Sets the volume of the fire's audio source each tick from the fire's distance, its scale and the
 * state of the level. The level events only switch playing_ and the end clock; OnTick derives a
 * target from them, eases level_ towards it, and starts or stops the source by whether level_ is
 * above zero.
 */
#include "game/Visual/FireCrackle.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Ranges.h"
#include "engine/scene/SceneObject.h"
#include "game/GameFlow/GameManager.h"
#include "game/Gameplay/PlayerController.h"
#include "game/Gameplay/PlayerStatsInstance.h"

namespace TELO::Visual {

void FireCrackle::Reflect(engine::FieldVisitor& v) {
    v.Field("_source", _source);
    v.Field("_near", _near, engine::Bounds{0.f, 1000.f});
    v.Field("_far", _far, engine::Bounds{0.f, 1000.f});
    v.Field("_quiet", _quiet, engine::ranges::kUnit);
    v.Field("_fade", _fade, engine::Bounds{0.f, 60.f});
}

float FireCrackle::Loudness(float distance) const {
    const float span = std::max(_far - _near, 1e-3f);
    const float closer = std::clamp((_far - distance) / span, 0.f, 1.f);
    // With the default fields, a distance of 7.75 gives closer = 6.25 / 12.5 = 0.5, so the result
    // is 0.12 + 0.88 * 0.25 = 0.34.
    return _quiet + (1.f - _quiet) * closer * closer;
}

void FireCrackle::OnCreate() {
    // Read once here, because OnTick overwrites the source's volume.
    if (const engine::AudioSource* source = _source.Get())
        authoredVolume_ = source->volume;
}

void FireCrackle::OnEnable() {
    GameManager::LevelStarted.Subscribe<&FireCrackle::OnLevelStarted>(this);
    GameManager::LevelFinished.Subscribe<&FireCrackle::OnLevelFinished>(this);
}

void FireCrackle::OnDisable() {
    GameManager::LevelStarted.Unsubscribe<&FireCrackle::OnLevelStarted>(this);
    GameManager::LevelFinished.Unsubscribe<&FireCrackle::OnLevelFinished>(this);
    playing_ = false;
    level_ = 0.f;
}

void FireCrackle::OnLevelStarted(int) {
    playing_ = true;
}

void FireCrackle::OnLevelFinished(bool, int, int) {
    // A second finish without a start between them does not restart the fade.
    if (playing_) {
        playing_ = false;
        sinceEnd_ = 0.f;
    }
}

void FireCrackle::OnTick(float dt) {
    engine::AudioSource* source = _source.Get();
    if (source == nullptr)
        return;
    float target = 0.f;
    const PlayerStatsInstance* loadout = PlayerStatsInstance::Instance();
    const PlayerController* player = loadout != nullptr ? loadout->Player() : nullptr;
    if (player != nullptr) {
        // Positive while the fire is behind; a fire level with or past the character gives full
        // loudness through the clamp.
        const float distance = player->GetTransform().Position().z - GetTransform().Position().z;
        target = Loudness(distance) * std::clamp(GetTransform().LossyScale().x, 0.f, 1.f);
    }
    if (!playing_) {
        sinceEnd_ += dt;
        target *= _fade > 0.f ? std::max(0.f, 1.f - sinceEnd_ / _fade) : 0.f;
    }
    // The exponential keeps the easing independent of frame rate: 0.15 seconds cover about 63% of
    // the gap, in one tick or in several.
    level_ += (target - level_) * (1.f - std::exp(-dt / kSmoothing));
    // Easing alone only approaches zero, so the rest is cut off here to let the source stop.
    if (!playing_ && target <= 0.f && level_ < 1e-3f)
        level_ = 0.f;
    source->volume = authoredVolume_ * level_;
    if (level_ > 0.f && !source->IsPlaying())
        source->Play();
    else if (level_ <= 0.f && source->IsPlaying())
        source->Stop();
}

}  // namespace TELO::Visual
