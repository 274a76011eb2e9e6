#include "tools/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/platform/Random.h"

namespace tools {
namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(SoundSynth::kSampleRate);

std::vector<float> Silence(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.f);
}

float Time(std::size_t i) {
    return static_cast<float>(i) / kRate;
}

// White noise in [-1, 1) from a fixed seed.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : random_(seed) {}
    float Next() { return static_cast<float>(random_.Next() >> 8) * (2.f / 16777216.f) - 1.f; }

private:
    engine::Pcg32 random_;
};

// A one-pole low-pass filter: `cutoff` Hz.
class LowPass {
public:
    explicit LowPass(float cutoff) : a_(1.f - std::exp(-kTwoPi * cutoff / kRate)) {}
    float operator()(float x) { return y_ += a_ * (x - y_); }

private:
    float a_;
    float y_ = 0.f;
};

// Rises over `attack` seconds, then falls exponentially with time constant `decay`.
float Envelope(float t, float attack, float decay) {
    const float rise = attack > 0.f ? std::min(t / attack, 1.f) : 1.f;
    return rise * std::exp(-std::max(t - attack, 0.f) / decay);
}

// Fades the last `seconds` to zero, so a clip ends without a click.
void FadeOut(std::vector<float>& s, float seconds) {
    const auto n = std::min(s.size(), static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < n; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

// Scales the clip so that its largest sample is `peak`.
void Normalise(std::vector<float>& s, float peak) {
    float largest = 0.f;
    for (float v : s)
        largest = std::max(largest, std::fabs(v));
    if (largest > 0.f) {
        for (float& v : s)
            v *= peak / largest;
    }
}

// A blow on a wall: a falling low thump with a short noisy knock on top.
std::vector<float> Hit() {
    auto s = Silence(0.16f);
    Noise noise(11);
    LowPass knock(1800.f);
    float phase = 0.f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        phase += kTwoPi * (55.f + 140.f * std::exp(-t / 0.03f)) / kRate;
        s[i] = std::sin(phase) * Envelope(t, 0.002f, 0.05f) +
               0.6f * knock(noise.Next()) * Envelope(t, 0.001f, 0.015f);
    }
    FadeOut(s, 0.02f);
    Normalise(s, 0.85f);
    return s;
}

// A wall breaking: a thump and a crumble of noise grains that thin out.
std::vector<float> Break() {
    auto s = Silence(0.5f);
    Noise noise(23);
    LowPass crumble(2600.f);
    LowPass body(400.f);
    float phase = 0.f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        phase += kTwoPi * (45.f + 90.f * std::exp(-t / 0.05f)) / kRate;
        // Grains: noise gated by a fast flutter that slows as the pieces settle.
        const float flutter = 0.5f + 0.5f * std::sin(kTwoPi * (38.f - 40.f * t) * t);
        const float n = noise.Next();
        s[i] = 0.8f * std::sin(phase) * Envelope(t, 0.002f, 0.08f) +
               crumble(n) * flutter * Envelope(t, 0.004f, 0.14f) +
               0.7f * body(n) * Envelope(t, 0.002f, 0.06f);
    }
    FadeOut(s, 0.05f);
    Normalise(s, 0.85f);
    return s;
}

// A tone of soft square-ish timbre (odd harmonics) with its own envelope, added in.
void Note(std::vector<float>& s, float start, float frequency, float length, float level,
          int harmonics) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    for (std::size_t i = 0; i < count && first + i < s.size(); ++i) {
        const float t = Time(i);
        float v = 0.f;
        for (int h = 1; h <= harmonics; h += 2)
            v += std::sin(kTwoPi * frequency * static_cast<float>(h) * t) /
                 static_cast<float>(h * h);
        const float release = std::min(1.f, (length - t) / 0.02f);
        s[first + i] += level * v * Envelope(t, 0.004f, length * 0.45f) * release;
    }
}

// A pickup: two quick rising notes.
std::vector<float> Pickup() {
    auto s = Silence(0.3f);
    Note(s, 0.f, 784.f, 0.1f, 1.f, 5);
    Note(s, 0.09f, 1175.f, 0.2f, 1.f, 5);
    Normalise(s, 0.8f);
    return s;
}

// The first `seconds` of `raw` made to loop without a seam: what `raw` holds past
// them is cross-faded into their start, so the loop's end plays into its start.
std::vector<float> Looped(const std::vector<float>& raw, float seconds) {
    auto s = Silence(seconds);
    const std::size_t fade = raw.size() - s.size();
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = raw[i];
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        s[i] = raw[i] * w + raw[s.size() + i] * (1.f - w);
    }
    return s;
}

// The hose: a steady hiss of filtered noise that loops without a seam (its last
// quarter second is cross-faded into its first).
std::vector<float> Foam() {
    const float seconds = 1.f;
    const float overlap = 0.25f;
    auto raw = Silence(seconds + overlap);
    Noise noise(37);
    LowPass hiss(3500.f);
    LowPass rumble(250.f);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const float n = noise.Next();
        const float gurgle = 0.8f + 0.2f * std::sin(kTwoPi * 6.f * Time(i));
        raw[i] = (hiss(n) - 0.6f * rumble(n)) * gurgle;
    }
    auto s = Looped(raw, seconds);
    Normalise(s, 0.6f);
    return s;
}

// Drives the clip through a soft saturation (tanh): the same peak, a fuller sound.
void Saturate(std::vector<float>& s, float drive) {
    Normalise(s, 1.f);
    for (float& v : s)
        v = std::tanh(drive * v);
}

// A win: a bright major arpeggio up to the octave, the last note held, driven so
// that it rings at least as loud as a loss.
std::vector<float> Win() {
    auto s = Silence(1.2f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i)
        Note(s, 0.11f * static_cast<float>(i), notes[i], i == 3 ? 0.85f : 0.2f, 1.f, 3);
    Note(s, 0.33f, 1318.5f, 0.7f, 0.35f, 1);
    Saturate(s, 1.5f);
    FadeOut(s, 0.05f);
    Normalise(s, 0.8f);
    return s;
}

// A loss: three falling notes with a slow wobble, the last one sinking.
std::vector<float> Lose() {
    auto s = Silence(1.1f);
    const float notes[] = {392.f, 329.63f, 261.63f};
    for (int n = 0; n < 3; ++n) {
        const float start = 0.22f * static_cast<float>(n);
        const float length = n == 2 ? 0.65f : 0.22f;
        const auto first = static_cast<std::size_t>(start * kRate);
        float phase = 0.f;
        for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate); ++i) {
            const float t = Time(i);
            const float sink = n == 2 ? 1.f - 0.06f * t : 1.f;
            phase += kTwoPi * notes[n] * sink * (1.f + 0.012f * std::sin(kTwoPi * 5.f * t)) / kRate;
            const float release = std::min(1.f, (length - t) / 0.03f);
            s[first + i] += (std::sin(phase) + 0.3f * std::sin(2.f * phase)) *
                            Envelope(t, 0.01f, length * 0.6f) * release;
        }
    }
    Normalise(s, 0.8f);
    return s;
}

// A tap on a button: a short high blip.
std::vector<float> Tap() {
    auto s = Silence(0.06f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        s[i] = std::sin(kTwoPi * 1400.f * t) * Envelope(t, 0.002f, 0.012f);
    }
    FadeOut(s, 0.01f);
    Normalise(s, 0.7f);
    return s;
}

// A button press: a soft click, a short knock over a low pop.
std::vector<float> Click() {
    auto s = Silence(0.07f);
    Noise noise(41);
    LowPass knock(3000.f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        s[i] = 0.7f * knock(noise.Next()) * Envelope(t, 0.0005f, 0.004f) +
               std::sin(kTwoPi * (520.f - 2200.f * t) * t) * Envelope(t, 0.001f, 0.012f);
    }
    FadeOut(s, 0.01f);
    Normalise(s, 0.6f);
    return s;
}

// A completed clothing set: a quick rising sparkle over a bright major chord.
std::vector<float> SetComplete() {
    auto s = Silence(0.6f);
    const float sparkle[] = {1046.5f, 1318.5f, 1568.f, 2093.f};
    for (int i = 0; i < 4; ++i)
        Note(s, 0.05f * static_cast<float>(i), sparkle[i], 0.16f, 0.55f, 3);
    for (const float chord : {523.25f, 659.25f, 783.99f})
        Note(s, 0.15f, chord, 0.45f, 0.6f, 3);
    Saturate(s, 1.5f);
    FadeOut(s, 0.04f);
    Normalise(s, 0.75f);
    return s;
}

// A thief wall taking a set: a falling swish of noise and a sly falling note.
std::vector<float> SetTaken() {
    auto s = Silence(0.5f);
    Noise noise(53);
    LowPass swish(4000.f);
    LowPass body(900.f);
    float phase = 0.f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        const float n = noise.Next();
        const float whoosh = std::sin(std::numbers::pi_v<float> * std::min(t / 0.3f, 1.f));
        phase += kTwoPi * (620.f * std::exp(-t / 0.25f) + 140.f) / kRate;
        s[i] = 0.8f * (swish(n) - body(n)) * whoosh +
               0.6f * (std::sin(phase) + 0.3f * std::sin(3.f * phase)) * Envelope(t, 0.01f, 0.18f);
    }
    FadeOut(s, 0.05f);
    Normalise(s, 0.75f);
    return s;
}

// Caught by the fire: a roaring burst of flame over a deep boom, dying down.
std::vector<float> Caught() {
    auto s = Silence(0.8f);
    Noise noise(67);
    LowPass roar(1200.f);
    LowPass rumble(160.f);
    float phase = 0.f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        const float n = noise.Next();
        phase += kTwoPi * (38.f + 70.f * std::exp(-t / 0.08f)) / kRate;
        s[i] = 1.2f * roar(n) * Envelope(t, 0.03f, 0.25f) +
               2.f * rumble(n) * Envelope(t, 0.01f, 0.3f) +
               0.9f * std::sin(phase) * Envelope(t, 0.004f, 0.2f);
    }
    FadeOut(s, 0.1f);
    Normalise(s, 0.8f);
    return s;
}

// The fire: a low roar with crackles (short bright pops at random moments) that
// loops without a seam, as the hose's hiss does.
std::vector<float> Fire() {
    const float seconds = 1.2f;
    const float overlap = 0.25f;
    auto raw = Silence(seconds + overlap);
    Noise noise(79);
    Noise pops(83);
    LowPass roar(500.f);
    LowPass crackleTone(5000.f);
    float pop = 0.f;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const float t = Time(i);
        const float n = noise.Next();
        // About 30 crackles a second, each a few milliseconds of noise.
        if (pops.Next() > 1.f - 2.f * 30.f / kRate)
            pop = 0.5f + 0.5f * std::fabs(pops.Next());
        pop *= 0.992f;
        const float swell =
            0.75f + 0.25f * std::sin(kTwoPi * 0.5f * t) * std::sin(kTwoPi * 1.3f * t);
        raw[i] = 1.6f * roar(n) * swell + crackleTone(n) * pop;
    }
    auto s = Looped(raw, seconds);
    Normalise(s, 0.7f);
    return s;
}

// Foam on flames: a hiss that bursts and fades, with a few spits in it.
std::vector<float> Sizzle() {
    auto s = Silence(0.35f);
    Noise noise(97);
    Noise spits(101);
    LowPass low(2500.f);
    float spit = 0.f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        const float n = noise.Next();
        if (spits.Next() > 1.f - 2.f * 40.f / kRate)
            spit = 1.f;
        spit *= 0.985f;
        s[i] = (n - low(n)) * Envelope(t, 0.01f, 0.12f) * (0.7f + 0.6f * spit);
    }
    Saturate(s, 2.f);
    FadeOut(s, 0.05f);
    Normalise(s, 0.7f);
    return s;
}

}  // namespace

std::vector<SynthClip> SoundSynth::All() {
    std::vector<SynthClip> clips;
    for (const char* name : {"Hit", "Break", "Pickup", "Foam", "Win", "Lose", "Tap", "Click",
                             "SetComplete", "SetTaken", "Caught", "Fire", "Sizzle"})
        clips.push_back(Make(name));
    return clips;
}

SynthClip SoundSynth::Make(const std::string& name) {
    if (name == "Hit")
        return {name, Hit()};
    if (name == "Break")
        return {name, Break()};
    if (name == "Pickup")
        return {name, Pickup()};
    if (name == "Foam")
        return {name, Foam()};
    if (name == "Win")
        return {name, Win()};
    if (name == "Lose")
        return {name, Lose()};
    if (name == "Tap")
        return {name, Tap()};
    if (name == "Click")
        return {name, Click()};
    if (name == "SetComplete")
        return {name, SetComplete()};
    if (name == "SetTaken")
        return {name, SetTaken()};
    if (name == "Caught")
        return {name, Caught()};
    if (name == "Fire")
        return {name, Fire()};
    if (name == "Sizzle")
        return {name, Sizzle()};
    return {name, {}};
}

}  // namespace tools
