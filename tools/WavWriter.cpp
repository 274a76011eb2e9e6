/*
 * Builds a whole WAV image in memory, a 44-byte header and then the samples, and saves it in
 * binary mode. Write takes its bytes from Encode, so a file and an in-memory image of the same
 * samples match.
 */
#include "tools/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace tools {
namespace {

// Emits the lowest byte first whatever the host's byte order, as RIFF needs: 22050 (0x5622) in 4
// bytes becomes 22 56 00 00.
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string WavWriter::Encode(std::span<const float> samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk, 8 for
    // the data header.
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);                                          // format chunk size
    Put(out, 1, 2);                                           // PCM
    Put(out, 1, 2);                                           // mono
    Put(out, static_cast<std::uint32_t>(sampleRate), 4);      // frames per second
    Put(out, static_cast<std::uint32_t>(sampleRate * 2), 4);  // bytes per second
    Put(out, 2, 2);                                           // bytes per frame
    Put(out, 16, 2);                                          // bits per sample
    out += "data";
    Put(out, dataBytes, 4);
    for (float s : samples) {
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
        Put(out, static_cast<std::uint16_t>(v), 2);
    }
    return out;
}

bool WavWriter::Write(const std::string& path, std::span<const float> samples, int sampleRate,
                      std::string& error) {
    const std::string bytes = Encode(samples, sampleRate);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state.
    if (!out) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace tools
