// Writes mono samples as a 16-bit PCM RIFF/WAVE file, the smallest form the
// engine's WAV reader and every player accept.
#pragma once

#include <span>
#include <string>

namespace tools {

class WavWriter {
public:
    // The file's bytes: samples in [-1, 1] (clamped) rounded to 16 bits.
    static std::string Encode(std::span<const float> samples, int sampleRate);
    // False with `error` naming the file when it cannot be written.
    static bool Write(const std::string& path, std::span<const float> samples, int sampleRate,
                      std::string& error);
};

}  // namespace tools
