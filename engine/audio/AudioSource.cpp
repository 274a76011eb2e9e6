/*
 * Keeps a source's play state and clock, and tells the session's backend, if there is one, about
 * starts and stops. Enabling lists the source with its scene and may start it, each tick moves the
 * clock on, and the clip's end or disabling goes through Stop.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/reflect/Ranges.h"
#include "engine/runtime/Time.h"
#include "engine/scene/EnabledComponents.h"
#include "engine/scene/Operations.h"

namespace engine {

void AudioSource::Operations(OperationList& ops) {
    ops.Add<&AudioSource::Play>("Play");
    ops.Add<&AudioSource::Stop>("Stop");
}

void AudioSource::Reflect(FieldVisitor& v) {
    v.Field("clip", clip);
    v.Field("loop", loop);
    v.Field("pitch", pitch, Bounds{0.f, 10.f});  // times the clip's speed
    v.Field("volume", volume, ranges::kUnit);
    v.Field("playOnCreate", playOnCreate);
}

const std::vector<AudioSource*>& AudioSource::AllEnabled(Scene& scene) {
    return EnabledComponents<AudioSource>::Of(scene).Items();
}

// Playing a source that already plays starts it again from zero, and the backend hears a second
// start with no stop between.
void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource: cannot play a disabled or inactive source", this);
        return;
    }
    if (clip == nullptr) {
        Log::Warning("AudioSource: no clip to play", this);
        return;
    }
    playing_ = true;
    time_ = 0.f;
    // Remembered so that OnTick skips the frame in which the sound began and the clock does not
    // gain a whole frame at once.
    startFrame_ = engine::Time::FrameCount();
    if (AudioBackend* backend = AudioBackend::Current())
        backend->Started(*this);
}

void AudioSource::Stop() {
    // The old state is kept so that stopping a silent source does not reach the backend.
    const bool was = playing_;
    playing_ = false;
    time_ = 0.f;
    if (was) {
        if (AudioBackend* backend = AudioBackend::Current())
            backend->Stopped(*this);
    }
}

void AudioSource::OnEnable() {
    EnabledComponents<AudioSource>::Of(GetScene()).Add(this);
    if (playOnCreate && clip != nullptr)
        Play();
}

void AudioSource::OnDisable() {
    // Stopping comes before removal, so the backend hears of it while the source is still listed.
    Stop();
    EnabledComponents<AudioSource>::Of(GetScene()).Remove(this);
}

void AudioSource::OnTick(float dt) {
    if (!playing_ || engine::Time::FrameCount() == startFrame_)
        return;
    // A clip taken away during play counts as length zero, which stops the source on this tick
    // even if it loops.
    const float length = clip != nullptr ? clip->Length() : 0.f;
    time_ += dt * std::max(pitch, 0.f);
    if (time_ < length)
        return;
    if (loop && length > 0.f) {
        // The overshoot is kept so that loops do not drift: 2.25 s into a 2 s clip becomes 0.25 s.
        time_ = std::fmod(time_, length);
    } else {
        Stop();
    }
}

void AudioSource::ReserveForCopies(Scene& scene, std::size_t copies) const {
    EnabledComponents<AudioSource>::Of(scene).Reserve(copies);
}

}  // namespace engine
