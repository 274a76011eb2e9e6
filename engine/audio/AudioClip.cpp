/*
 * Builds clips from samples, a generated tone or WAV bytes, and answers how loud a stretch of one
 * gets. The constructor reduces the samples to one peak per block, and PeakBetween turns times
 * into block numbers and reads only those peaks.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/WavDecoder.h"

namespace engine {

// A rate of zero or less becomes 1, because lengths and block times divide by it.
AudioClip::AudioClip(int sampleRate, std::vector<float> samples)
    : sampleRate_(sampleRate > 0 ? sampleRate : 1), samples_(std::move(samples)) {
    // Rounds up so that a last, partly filled block counts too: 257 samples need 2 blocks.
    blockPeaks_.resize((samples_.size() + kPeakBlock - 1) / kPeakBlock);
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        float& block = blockPeaks_[i / kPeakBlock];
        block = std::max(block, std::fabs(samples_[i]));
    }
    for (const float block : blockPeaks_)
        peak_ = std::max(peak_, block);
}

// Both ends are included, and a last block beyond the clip is cut off at the end.
float AudioClip::BlockPeaks(std::size_t first, std::size_t last) const {
    float peak = 0.f;
    for (std::size_t b = first; b <= last && b < blockPeaks_.size(); ++b)
        peak = std::max(peak, blockPeaks_[b]);
    return peak;
}

float AudioClip::PeakBetween(float from, float to, bool loop) const {
    const std::size_t blocks = blockPeaks_.size();
    // Written as a negation so that a NaN time also gives silence.
    if (blocks == 0 || !(to >= from))
        return 0.f;
    const double rate = sampleRate_;
    const double blockSeconds = static_cast<double>(kPeakBlock) / rate;
    const double length = static_cast<double>(samples_.size()) / rate;
    // A window as long as the clip takes in every sample wherever it starts.
    if (loop && to - from >= length)
        return peak_;
    double start = from;
    double end = to;
    if (loop) {
        // In a 2 s clip, 3.5 to 4.5 s becomes 1.5 to 2.5 s: the start is wrapped, and the end may
        // pass the length.
        start = std::fmod(std::max(start, 0.0), length);
        end = start + (to - from);
    }
    const auto blockAt = [&](double t) {
        // A negative time is raised to zero first, since converting a negative number to an
        // unsigned type is undefined.
        return static_cast<std::size_t>(std::max(t, 0.0) / blockSeconds);
    };
    if (start >= length)
        return 0.f;
    if (end < length)
        return BlockPeaks(blockAt(start), blockAt(end));
    // The window runs past the end, so the tail is read here. When looping, the rest is read from
    // the beginning: for 1.5 to 2.5 s of a 2 s clip, that is up to 0.5 s.
    float peak = BlockPeaks(blockAt(start), blocks - 1);
    if (loop)
        peak = std::max(peak, BlockPeaks(0, blockAt(end - length)));
    return peak;
}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(samples_.size()) / sampleRate_);
}

std::unique_ptr<AudioClip> AudioClip::Tone(std::string name, float seconds, float frequency,
                                           int sampleRate) {
    const int rate = sampleRate > 0 ? sampleRate : 1;
    const auto count = static_cast<std::size_t>(std::lround(std::max(seconds, 0.f) * rate));
    std::vector<float> samples(count);
    // The phase gained per sample, in radians; the wave below peaks at half of full scale.
    const double step = 2.0 * std::numbers::pi * frequency / rate;
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<float>(0.5 * std::sin(step * static_cast<double>(i)));
    auto clip = std::make_unique<AudioClip>(rate, std::move(samples));
    clip->SetIdentity(std::move(name), "");
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromWav(const std::string& bytes, std::string& error) {
    WavData wav;
    if (!DecodeWav(bytes, wav, error))
        return nullptr;
    return std::make_unique<AudioClip>(wav.sampleRate, std::move(wav.samples));
}

}  // namespace engine
