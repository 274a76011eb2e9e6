// The game's sound clips, made from oscillators, noise and envelopes so that
// no recorded asset is needed.
//
// Every clip is mono at kSampleRate, peaks below 0.9 and starts and ends at
// silence (no clicks), except the foam hiss and the fire's crackle, which are
// made to loop: their ends run into their starts without a seam. Noise comes from a fixed-seed
// PCG32, so the same build makes the same samples on every machine; the shipped WAVs are this
// output and a test keeps them in step with the code.
#pragma once

#include <string>
#include <vector>

namespace tools {

struct SynthClip {
    std::string name;  // the clip's name and file stem ("Hit" -> Hit.wav)
    std::vector<float> samples;
};

class SoundSynth {
public:
    static constexpr int kSampleRate = 22050;

    // Hit, Break, Pickup, Foam, Win, Lose, Tap, Click, SetComplete, SetTaken, Caught,
    // Fire, Sizzle.
    static std::vector<SynthClip> All();
    // The clip of that name; empty samples for an unknown name.
    static SynthClip Make(const std::string& name);
};

}  // namespace tools
