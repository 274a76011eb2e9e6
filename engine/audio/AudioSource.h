// Plays an AudioClip: clip, loop, pitch, volume, play on creation, and the play
// state and time.
//
// Play() starts the clip from the beginning (also while it plays); Stop() ends it
// and rewinds. The play time advances once per frame tick by frame time x pitch
// (a negative pitch counts as 0), starting with the frame after Play(); a looping
// source wraps at the clip's length, another stops there and rewinds. The state
// is the same with and without an AudioBackend, which only mirrors it. A source
// plays only while enabled on an active object: disabling or deactivating it
// stops it, Play() on it then is refused with a warning, and `playOnCreate`
// starts it each time it becomes enabled. Play() without a clip warns and plays
// nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)

    void Reflect(FieldVisitor& v) override;

    void ReserveForCopies(Scene& scene, std::size_t copies) const override;
    // For authored events: "Play", "Stop".
    static void Operations(OperationList& ops);

    AudioClip* clip = nullptr;
    bool loop = false;
    float pitch = 1.f;
    float volume = 1.f;
    bool playOnCreate = true;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Seconds into the clip.
    float Time() const { return time_; }

    // Enabled sources on active objects, in the order they were enabled.
    static const std::vector<AudioSource*>& AllEnabled(Scene& scene);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTick(float dt) override;

private:
    bool playing_ = false;
    float time_ = 0.f;
    std::uint64_t startFrame_ = 0;  // the frame of the last Play()
};

}  // namespace engine
