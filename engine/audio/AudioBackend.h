// Where audio sources sound: the interface a sound output (OpenAL on the
// desktop) implements, and the slot of the session's context it is installed in
// (SessionContext.h): each session has its own backend, or none.
//
// AudioSource keeps its own play state and clock in every build; a backend only
// mirrors it. It hears when a source starts its clip from the beginning and when
// it stops (Stop(), the clip's end, the source disabled or destroyed), and reads
// the live settings (clip, loop, pitch, volume, Time()) of the sources in
// AudioSource::AllEnabled() once per frame. Without a backend (headless runs,
// tests) nothing sounds and nothing else changes.
#pragma once

#include "engine/context/SessionContext.h"

namespace engine {

class AudioSource;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void Started(AudioSource& source) = 0;
    virtual void Stopped(AudioSource& source) = 0;

    // The current session's backend, or null.
    static AudioBackend* Current() { return Installed().backend; }
    // Installs the current session's backend (null: none); the caller keeps it
    // alive while installed.
    static void SetCurrent(AudioBackend* backend) { Installed().backend = backend; }

private:
    struct Slot {
        AudioBackend* backend = nullptr;
    };
    static Slot& Installed() { return SessionContext::Current().Get<Slot>(); }
};

}  // namespace engine
