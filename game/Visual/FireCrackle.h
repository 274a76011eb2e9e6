// The fire's own sound: a crackle looping on the fire's audio source while a
// level is played, louder the closer the fire comes to the character.
//
// Loudness: with `_far` units or more along the track between the fire and the
// character the source plays at `_quiet` of its authored volume, with `_near` or
// less at all of it, and between the two it swells as the square of how far the
// fire has come (it is felt late, then quickly); the fire's own scale (the foam
// shrinks it) multiplies that. The volume follows its target with a time
// constant of kSmoothing, so it never jumps. The crackle starts with each
// level's play (GameManager::LevelStarted) and fades out over `_fade` seconds
// once the level has ended (LevelFinished), so the menu and the result are left
// to their own sounds.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class AudioSource;
}

namespace TELO::Visual {

class FireCrackle : public engine::Component {
    ENGINE_COMPONENT(FireCrackle)

    void Reflect(engine::FieldVisitor& v) override;

    // The share of the authored volume for a fire this far behind the character.
    float Loudness(float distance) const;

    static constexpr float kSmoothing = 0.15f;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTick(float dt) override;

private:
    void OnLevelStarted(int level);
    void OnLevelFinished(bool win, int place, int level);

    engine::Handle<engine::AudioSource> _source;
    float _near = 1.5f;
    float _far = 14.f;
    float _quiet = 0.12f;
    float _fade = 1.f;

    float authoredVolume_ = 1.f;
    float level_ = 0.f;      // the share playing now
    bool playing_ = false;   // a level is being played
    float sinceEnd_ = 1e9f;  // seconds since a level ended (none yet: long ago)
};

}  // namespace TELO::Visual
