// The sound manager: plays clips by name through copies of authored template
// sources, so one clip can sound several times at once without cutting itself off.
//
// `audioSources` lists one template source per clip, found by its clip's name
// (exact text; a source without a clip matches nothing). The templates are
// authored to play on creation (the manager starts no new copy itself) and are
// active objects under an inactive holder, or template files, so that they never
// sound themselves. A copy is made at the template's place and put under the
// manager's object, keeping its world place, and is never destroyed.
//
// A copy is busy for exactly its clip's length after each start, whatever its
// pitch or loop flag (a timed routine of the manager takes it off the playing
// list; if the manager is switched off first, the copy stays listed as busy).
// PlaySound: while any copy of the clip is busy, the earliest idle copy of the
// clip is restarted from the beginning, or, when every copy of it is busy, one
// more copy is made; either way it plays with its template's loop flag and pitch.
// Otherwise (no copy of the clip busy) the earliest copy of the clip is
// restarted, or the first one made, and given `loop` and the sound speed. So the
// copies of a clip grow to the largest number busy at once and no further, however
// long the session. A name that no template has: the warning "no audio required".
// The sound speed is the pitch of every copy, set on all of them at once when it
// changes. The manager sets storage aside for the copies it may make
// (Scene::ReserveCopies) at creation and as each level is built
// (LevelController::LevelBuilt): for each clip, as many as the scene's and the
// level's authored calls that play it (PlaySound, PlaySoundLooped,
// PlaySoundVaried), and one at least, less those made or set aside already, so
// that making them in play allocates nothing. The manager's object is kept across
// scene loads (when this manager is the registered one), with its copies.
//
// Variation, so that a sound heard again and again does not tire: PlayVaried
// plays a clip as PlaySound does (loop off, by the same busy-copy rule) and then
// gives the copy it started its own pitch and volume, from the clip's entry in
// `variations` (none: the sound speed and the template's volume): a pitch up to
// `pitch` semitones either way and a volume up to `volume` of the template's
// below it, drawn from the manager's own random numbers (never the game's), and,
// for a play within `riseWindow` seconds of the clip's last varied play, a rise
// of `rise` semitones more than the last, up to `riseSteps` rises (pickups in a
// row climb a scale). The caller's scales multiply both (heavier blows lower and
// louder). So every varied copy plays at the sound speed times its own pitch;
// setting the sound speed later sets every copy back to it, as the speed always
// does. A copy's volume is the template's until a varied play changes it, so a
// clip that content plays varied is best played varied everywhere.
//
// Content: "PlaySound" (a clip name; loop off), "PlaySoundLooped" (a clip name;
// loop on), "PlaySoundVaried" (a clip name) and "SoundSpeed" (a number) for
// authored events, usually as a service call:
// {"service": "SoundManager", "operation": "PlaySound", "argument": "Hit"}.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/platform/Random.h"
#include "engine/routine/Routine.h"
#include "game/Common/SceneSingleton.h"

namespace engine {
struct AuthoredCall;
}  // namespace engine

// How one clip varies from play to play (SoundManager::PlayVaried).
struct SoundVariation {
    std::string clip;
    float pitch = 0.f;   // semitones either way, at random
    float volume = 0.f;  // share of the template's volume taken off at random
    float rise = 0.f;    // semitones added for each play in a row
    std::int32_t riseSteps = 0;
    float riseWindow = 0.f;  // seconds since the last play that still count as in a row

    void Reflect(engine::FieldVisitor& v);
};

class SoundManager : public SceneSingleton<SoundManager> {
    ENGINE_COMPONENT(SoundManager)

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("audioSources", audioSources);
        v.Field("variations", variations);
    }
    static void Operations(engine::OperationList& ops);

    void PlaySound(std::string_view clipName, bool loop);
    // Plays the clip by PlaySound's rule (loop off) and varies the copy it started;
    // `pitchScale` and `volumeScale` multiply the variation. The copy, or null when
    // the clip has no template.
    engine::AudioSource* PlayVaried(std::string_view clipName, float pitchScale = 1.f,
                                    float volumeScale = 1.f);
    float SoundSpeed() const { return soundSpeed; }
    // Stores the speed (a pitch; sensible from 0.5 to 2), then PlaySoundWithNewSpeed().
    void SoundSpeed(float speed);
    // Sets the pitch of every copy to the sound speed, busy or not.
    void PlaySoundWithNewSpeed();

    // Every copy made so far, in creation order, and the busy ones (for tests and tools).
    const std::vector<engine::Handle<engine::AudioSource>>& Copies() const {
        return instantiatedAudioSources;
    }
    const std::vector<engine::Handle<engine::AudioSource>>& Busy() const {
        return playingSoundAudioSourcesList;
    }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    struct Run {
        double lastPlay = -1e9;
        std::int32_t step = 0;
    };

    // PlaySound's rule; the copy that was started or made, or null.
    engine::AudioSource* StartCopy(std::string_view clipName, bool loop);
    bool AnyBusy(std::string_view clipName) const;
    bool IsBusy(const engine::AudioSource& source) const;
    // The first template whose clip has the name, or null.
    engine::AudioSource* TemplateOf(std::string_view clipName) const;
    // Restarts the earliest idle copy of the clip with its template's loop flag and
    // pitch; null when every copy of it is busy (or it has no template).
    engine::AudioSource* restartIdleCopy(std::string_view clipName);
    // The content's calls that play each clip (by `audioSources` entry).
    std::vector<std::size_t> CallsIn(const std::vector<engine::Component*>& components) const;
    void Count(const engine::AuthoredCall& call, std::vector<std::size_t>& calls) const;
    // Sets storage aside for the copies that many calls can keep busy at once,
    // less those made or set aside already.
    void ReserveFor(const std::vector<std::size_t>& calls);
    engine::AudioSource* instantiateSound(std::string_view clipName);
    void addPlayingSoundTemporarily(engine::AudioSource& source);
    engine::Routine removePlayingSoundFromList(engine::Handle<engine::AudioSource> source,
                                               engine::AudioSource* identity);

    std::vector<engine::Handle<engine::AudioSource>> audioSources;
    std::vector<engine::Handle<engine::AudioSource>> instantiatedAudioSources;
    std::vector<engine::Handle<engine::AudioSource>> playingSoundAudioSourcesList;
    float soundSpeed = 1.f;
    std::vector<SoundVariation> variations;
    std::vector<Run> runs_;                // one for each entry of `variations`
    std::vector<std::size_t> sceneCalls_;  // the scene's own calls of each clip
    std::uint64_t levelBuilt_ = 0;         // LevelController::LevelBuilt's token
    engine::Pcg32 random_{0x5eed50u};
};
