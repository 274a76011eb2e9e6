// The OpenAL Soft sound output: AudioSource playback mirrored on OpenAL voices.
//
// A fixed set of kVoices OpenAL sources plays the audio sources that started
// most recently: Started() gives the source its voice again (a restart), else a
// free voice, else the one that started longest ago. Each clip becomes one
// 16-bit mono buffer the first time it plays, kept while the clip asset lives.
// Sync(), once per frame, copies every playing source's pitch, loop and volume
// to its voice, holds the voice while the pitch is 0 or less (the source's clock
// stands still then), and silences voices whose source was destroyed. Every
// voice plays at its source's volume times the mix's gain (MixLimiter), lowered
// for all voices before a new one starts and updated in Sync. Without a
// device the game runs silent: OpenDefault logs one warning and gives null, and
// no backend is installed. Single-threaded like the frame loop; OpenAL mixes on
// its own thread.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixLimiter.h"
#include "engine/scene/Handle.h"

namespace engine {

class OpenAlBackend final : public AudioBackend {
public:
    static constexpr int kVoices = 32;
    // How far a voice may play ahead of or behind its source's clock (OpenAL mixes
    // on its own clock, a frame and its buffer ahead of the game's): the limiter
    // widens each source's stretches by this.
    static constexpr float kPositionSlack = 0.05f;

    // The system's default output device, or null (with one warning) when there is none.
    static std::unique_ptr<OpenAlBackend> OpenDefault();
    // Plays through `device` (a loopback device in tests) with a context made from
    // `attributes` (may be null); the backend closes the device. Null with `error`
    // set when no context can be made.
    static std::unique_ptr<OpenAlBackend> OnDevice(ALCdevice* device, const ALCint* attributes,
                                                   std::string& error);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    void Started(AudioSource& source) override;
    void Stopped(AudioSource& source) override;
    void Sync();
    // A source that was playing before this output was installed (or while it was
    // not heard) joins it where its own clock stands, as if it had sounded all along.
    void Rejoin(AudioSource& source);
    // Stops every voice, for an output that goes unheard for a while.
    void SilenceAll();

    // Voices sounding now (not stopped, not held).
    int SoundingVoices() const;
    // The gain of the mix (MixLimiter) that every voice plays with.
    float MixGain() const { return limiter_.Gain(); }

private:
    struct Voice {
        ALuint id = 0;
        Handle<AudioSource> source;
        std::uint64_t serial = 0;  // when it started, for stealing the oldest
        bool held = false;         // paused while the source's pitch is 0 or less
    };
    struct Buffer {
        Handle<AudioClip> clip;
        ALuint id = 0;
    };

    OpenAlBackend(ALCdevice* device, ALCcontext* context);
    ALuint BufferOf(AudioClip& clip);
    Voice& VoiceFor(const AudioSource& source);
    void Apply(Voice& voice, const AudioSource& source);
    void Silence(Voice& voice);
    float PeakAhead() const;

    ALCdevice* device_;
    ALCcontext* context_;
    std::array<Voice, kVoices> voices_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::uint64_t serial_ = 0;
    MixLimiter limiter_;
};

}  // namespace engine
