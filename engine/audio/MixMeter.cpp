/*
 * Mixes the started clips sample by sample and records the largest magnitude after the limiter's
 * gain. Started and Stopped edit the voice list between calls, and Render advances each voice's
 * own position, so the sources' clocks play no part. One gain, fixed at the start of a Render,
 * serves that whole stretch.
 */
#include "engine/audio/MixMeter.h"

#include <algorithm>
#include <cmath>

namespace engine {

MixMeter::MixMeter(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 22050) {
    voices_.reserve(64);
}

float MixMeter::Decibels(float amplitude) {
    // The threshold keeps log10 away from 0; an amplitude of 0.5 gives about -6 dB.
    return amplitude > 1e-6f ? 20.f * std::log10(amplitude) : -120.f;
}

void MixMeter::Started(AudioSource& source) {
    if (source.clip == nullptr)
        return;
    const auto same = std::find_if(voices_.begin(), voices_.end(),
                                   [&](const Voice& v) { return v.source.Get() == &source; });
    if (same != voices_.end()) {
        same->position = 0.0;
    } else {
        voices_.push_back({&source, 0.0});
    }
    // The new voice is already in the list, so its own peak counts towards the gain.
    limiter_.Hold(PeakAhead());
}

void MixMeter::Stopped(AudioSource& source) {
    std::erase_if(voices_, [&](const Voice& v) { return v.source.Get() == &source; });
}

float MixMeter::PeakAhead() const {
    MixLimiter::Ahead ahead{};
    for (const Voice& v : voices_) {
        if (const AudioSource* s = v.source.Get();
            s != nullptr && s->clip != nullptr && v.position >= 0.0)
            MixLimiter::AddAhead(ahead, *s->clip, static_cast<float>(v.position), s->pitch,
                                 s->volume, s->loop);
    }
    return MixLimiter::Loudest(ahead);
}

void MixMeter::Render(float seconds) {
    // Must come first: the mixing loop dereferences each handle without a null check.
    std::erase_if(voices_, [](const Voice& v) { return v.source.Get() == nullptr; });
    limiter_.Update(PeakAhead(), seconds);
    const float gain = limiter_.Gain();
    const auto count = static_cast<std::uint64_t>(
        std::llround((static_cast<double>(rendered_) / sampleRate_ + seconds) * sampleRate_));
    const std::uint64_t samples = count > rendered_ ? count - rendered_ : 0;
    const double step = 1.0 / sampleRate_;
    for (std::uint64_t n = 0; n < samples; ++n) {
        float mix = 0.f;
        for (Voice& v : voices_) {
            const AudioSource& s = *v.source.Get();
            if (v.position < 0.0 || s.clip == nullptr || s.pitch <= 0.f)
                continue;
            const auto clip = s.clip->Samples();
            const double rate = s.clip->SampleRate();
            const auto count = static_cast<double>(clip.size());
            double at = v.position * rate;  // in samples, counted exactly
            if (at >= count) {
                if (!s.loop || clip.empty()) {
                    // A negative position marks the end, because erasing here would upset the loop
                    // over voices_.
                    v.position = -1.0;  // ended: dropped after this stretch
                    continue;
                }
                // Keeps the overshoot, so a loop stays in time: 100.5 in a clip of 100 samples
                // goes on at 0.5.
                at = std::fmod(at, count);
                v.position = at / rate;
            }
            const auto i = std::min(static_cast<std::size_t>(at), clip.size() - 1);
            const float frac = static_cast<float>(at - static_cast<double>(i));
            const float a = clip[i];
            // The last sample blends into the first one of a loop, or into silence.
            const float b = i + 1 < clip.size() ? clip[i + 1] : (s.loop ? clip[0] : 0.f);
            mix += (a + (b - a) * frac) * std::max(s.volume, 0.f);
            v.position += step * s.pitch;
        }
        peak_ = std::max(peak_, std::fabs(mix * gain));
    }
    rendered_ += samples;
    std::erase_if(voices_, [](const Voice& v) { return v.position < 0.0; });
}

}  // namespace engine
