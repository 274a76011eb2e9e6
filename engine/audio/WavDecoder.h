// Reads RIFF/WAVE files into mono float samples.
//
// Accepts PCM of 8, 16, 24 or 32 bits and IEEE float of 32 bits (also inside the
// extensible format), any number of channels (mixed down to mono by averaging)
// and any sample rate; unknown chunks are skipped. Anything else is refused with
// a message that says what was found and what was expected. Never throws.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct WavData {
    int sampleRate = 0;
    std::vector<float> samples;  // mono, in [-1, 1]
};

bool DecodeWav(std::string_view bytes, WavData& out, std::string& error);

}  // namespace engine
