/*
 * Keeps a fixed pool of OpenAL voices in step with the audio sources. Started picks a voice, binds
 * the clip's buffer, lowers the mix gain if needed and plays; Sync then carries live settings over
 * each frame, and Stopped or a dead handle frees the voice. VoiceFor relies on the handles to tell
 * free voices from busy ones, and on serial numbers for their age. The OpenAL calls depend on the
 * context that OnDevice makes current.
 */
#include "engine/audio/openal/OpenAlBackend.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/runtime/Time.h"

namespace engine {

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDefault() {
    ALCdevice* device = alcOpenDevice(nullptr);
    std::string error = "no sound device could be opened";
    std::unique_ptr<OpenAlBackend> backend =
        device != nullptr ? OnDevice(device, nullptr, error) : nullptr;
    if (!backend)
        Log::Warning("Audio: " + error + "; the game runs silent");
    return backend;
}

// Takes ownership of the device on both paths: a failure closes it here, a success hands it to the
// backend, whose destructor closes it.
std::unique_ptr<OpenAlBackend> OpenAlBackend::OnDevice(ALCdevice* device, const ALCint* attributes,
                                                       std::string& error) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        error = "the sound device refused a context (ALC error " +
                std::to_string(alcGetError(device)) + ")";
        if (context != nullptr)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context));
}

OpenAlBackend::OpenAlBackend(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context) {
    for (Voice& v : voices_)
        alGenSources(1, &v.id);
}

OpenAlBackend::~OpenAlBackend() {
    if (AudioBackend::Current() == this)
        AudioBackend::SetCurrent(nullptr);
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source, and both go while the context is still current.
    for (Voice& v : voices_) {
        alSourceStop(v.id);
        alDeleteSources(1, &v.id);
    }
    for (auto& [clip, buffer] : buffers_)
        alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

ALuint OpenAlBackend::BufferOf(AudioClip& clip) {
    Buffer& buffer = buffers_[&clip];
    // The map is keyed by address, so the handle must confirm that the buffer belongs to this very
    // clip and not to a dead one at the same address.
    if (buffer.id != 0 && buffer.clip.Get() == &clip)
        return buffer.id;
    if (buffer.id != 0) {
        // A dead clip's address came back for a new clip: free voices that hold the old buffer.
        for (Voice& v : voices_) {
            ALint bound = 0;
            alGetSourcei(v.id, AL_BUFFER, &bound);
            if (static_cast<ALuint>(bound) == buffer.id)
                Silence(v);
        }
        alDeleteBuffers(1, &buffer.id);
    }
    const auto samples = clip.Samples();
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
    });
    alGenBuffers(1, &buffer.id);
    alBufferData(buffer.id, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip.SampleRate());
    buffer.clip = &clip;
    return buffer.id;
}

// With 32 voices busy under serials 1 to 32, a new source takes the voice with serial 1. A voice
// whose source was destroyed has a null handle and counts as free, even before Sync silences it.
OpenAlBackend::Voice& OpenAlBackend::VoiceFor(const AudioSource& source) {
    Voice* oldest = &voices_.front();
    for (Voice& v : voices_) {
        if (v.source.Get() == &source)
            return v;
    }
    for (Voice& v : voices_) {
        if (!v.source)
            return v;
        if (v.serial < oldest->serial)
            oldest = &v;
    }
    return *oldest;
}

void OpenAlBackend::Started(AudioSource& source) {
    if (source.clip == nullptr)
        return;
    Voice& voice = VoiceFor(source);
    // OpenAL rejects a buffer change on a playing voice, so it is stopped first; this also clears
    // held, so that Apply decides afresh.
    Silence(voice);
    alSourcei(voice.id, AL_BUFFER, static_cast<ALint>(BufferOf(*source.clip)));
    voice.source = &source;
    voice.serial = ++serial_;
    // The voices sounding already go down before the new one is heard.
    const float gain = limiter_.Gain();
    // The voice already points at the source, so the new sound is part of this peak.
    limiter_.Hold(PeakAhead());
    if (limiter_.Gain() < gain) {
        for (Voice& v : voices_) {
            if (v.source.Get() != nullptr && &v != &voice)
                Apply(v, *v.source);
        }
    }
    Apply(voice, source);
    // Apply has marked a voice with pitch 0 or less as held; it starts when a later Apply sees a
    // positive pitch.
    if (!voice.held)
        alSourcePlay(voice.id);
}

void OpenAlBackend::Rejoin(AudioSource& source) {
    if (!source.IsPlaying() || source.clip == nullptr)
        return;
    Started(source);
    const float length = source.clip->Length();
    const float at = source.loop && length > 0.f ? std::fmod(source.Time(), length) : source.Time();
    if (at > 0.f && at < length) {
        for (Voice& v : voices_) {
            if (v.source.Get() == &source)
                alSourcef(v.id, AL_SEC_OFFSET, at);
        }
    }
}

void OpenAlBackend::SilenceAll() {
    for (Voice& v : voices_) {
        Silence(v);
        // Tells Sync that there is nothing left to silence on this voice.
        v.serial = 0;
    }
}

float OpenAlBackend::PeakAhead() const {
    MixLimiter::Ahead ahead{};
    for (const Voice& v : voices_) {
        if (const AudioSource* s = v.source.Get(); s != nullptr && s->clip != nullptr)
            MixLimiter::AddAhead(ahead, *s->clip, s->Time(), s->pitch, s->volume, s->loop,
                                 kPositionSlack);
    }
    return MixLimiter::Loudest(ahead);
}

void OpenAlBackend::Stopped(AudioSource& source) {
    for (Voice& v : voices_) {
        if (v.source.Get() == &source)
            Silence(v);
    }
}

void OpenAlBackend::Silence(Voice& voice) {
    alSourceStop(voice.id);
    alSourcei(voice.id, AL_BUFFER, 0);
    voice.source = nullptr;
    voice.held = false;
}

void OpenAlBackend::Apply(Voice& voice, const AudioSource& source) {
    const bool hold = source.pitch <= 0.f;
    // A held voice is paused, so it gets a plain 1 in place of a rate OpenAL cannot play.
    alSourcef(voice.id, AL_PITCH, hold ? 1.f : source.pitch);
    alSourcef(voice.id, AL_GAIN, std::max(source.volume, 0.f) * limiter_.Gain());
    alSourcei(voice.id, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
    if (hold && !voice.held) {
        alSourcePause(voice.id);
    } else if (!hold && voice.held) {
        alSourcePlay(voice.id);
    }
    voice.held = hold;
}

void OpenAlBackend::Sync() {
    limiter_.Update(PeakAhead(), Time::DeltaTime());
    for (Voice& v : voices_) {
        if (v.source.Get() != nullptr) {
            Apply(v, *v.source);
        } else if (v.serial != 0) {
            // The handle is empty but the voice was used: it is silenced once, and a serial of 0
            // keeps this from repeating each frame.
            Silence(v);
            v.serial = 0;
        }
    }
}

int OpenAlBackend::SoundingVoices() const {
    int n = 0;
    for (const Voice& v : voices_) {
        ALint state = AL_STOPPED;
        alGetSourcei(v.id, AL_SOURCE_STATE, &state);
        n += state == AL_PLAYING ? 1 : 0;
    }
    return n;
}

}  // namespace engine
