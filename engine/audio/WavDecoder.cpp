/*
 * Decodes a WAV file held in memory in two stages. DecodeWav first walks the chunk list, noting
 * the fmt fields and a view of the data chunk, and checks them only after the walk, so the two
 * chunks may come in either order. It then reads the data frame by frame, with ReadSample scaling
 * each channel's value and the average becoming one mono sample. The output is written only once
 * every check has passed, so a refused file leaves it as it was.
 */
#include "engine/audio/WavDecoder.h"

#include <cstdint>
#include <cstring>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Little-endian 32-bit value at p.
std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Does no bounds check: the caller must know that four bytes are there.
std::uint32_t U32(std::string_view b, std::size_t at) {
    return Le32(reinterpret_cast<const unsigned char*>(b.data() + at));
}

std::uint16_t U16(std::string_view b, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// One sample of `bits` at `p` as a float in [-1, 1].
float ReadSample(const unsigned char* p, int bits, bool isFloat) {
    if (isFloat) {
        // Builds the bit pattern from single bytes and copies it into the float, so neither the
        // alignment of p nor the byte order of the machine matters.
        const std::uint32_t raw = Le32(p);
        float f = 0.f;
        std::memcpy(&f, &raw, sizeof f);
        return f;
    }
    switch (bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1 and 192 becomes
            // 0.5.
            return (static_cast<float>(p[0]) - 128.f) / 128.f;
        case 16:
            return static_cast<float>(static_cast<std::int16_t>(p[0] | p[1] << 8)) / 32768.f;
        case 24: {
            std::int32_t v = p[0] | p[1] << 8 | p[2] << 16;
            // Extends the sign of the 24-bit value by hand: 0xFFFFFF is 16777215, and taking away
            // 16777216 gives -1.
            if (v & 0x800000)
                v -= 0x1000000;
            return static_cast<float>(v) / 8388608.f;
        }
        default:
            return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(Le32(p))) /
                                      2147483648.0);
    }
}

}  // namespace

bool DecodeWav(std::string_view bytes, WavData& out, std::string& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "expected a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    std::uint16_t format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::string_view data;
    bool haveData = false;
    // Needs a whole 8-byte chunk header; fewer bytes left at the end are ignored.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Compares with the bytes that remain, because body + size could wrap where size_t has 32
        // bits. The loop condition keeps body within the file, so the subtraction cannot go below
        // zero.
        if (size > bytes.size() - body) {
            error = "chunk '" + std::string(id) + "' runs past the end of the file";
            return false;
        }
        if (id == "fmt ") {
            if (size < 16) {
                error = "the fmt chunk is too short";
                return false;
            }
            format = U16(bytes, body);
            channels = U16(bytes, body + 2);
            rate = static_cast<int>(U32(bytes, body + 4));
            bits = U16(bytes, body + 14);
            if (format == kFormatExtensible && size >= 26)
                format = U16(bytes, body + 24);  // first two bytes of the sub-format GUID
            haveFormat = true;
        } else if (id == "data") {
            data = bytes.substr(body, size);
            haveData = true;
        }
        // A chunk at 12 with 5 bytes of content has its body at 20 and the next header at 26, not
        // 25.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) {
        error = "no fmt chunk";
        return false;
    }
    if (!haveData) {
        error = "no data chunk";
        return false;
    }
    const bool isFloat = format == kFormatFloat;
    const bool pcmOk =
        format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!pcmOk && !(isFloat && bits == 32)) {
        error = "unsupported sample format " + std::to_string(format) + " with " +
                std::to_string(bits) +
                " bits (expected PCM of 8, 16, 24 or 32 bits, or 32-bit "
                "float)";
        return false;
    }
    // Also guards the divisions below against zero channels. A rate too large for int has turned
    // negative by now and is refused here.
    if (channels <= 0 || rate <= 0) {
        error = "expected at least one channel and a positive sample rate";
        return false;
    }
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bits / 8);
    // Rounds down, so an incomplete last frame is dropped: 10 bytes of 16-bit stereo make two
    // frames of 4 bytes.
    const std::size_t frames = data.size() / frameBytes;
    out.sampleRate = rate;
    out.samples.resize(frames);
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0.f;
        for (int c = 0; c < channels; ++c, p += bits / 8)
            sum += ReadSample(p, bits, isFloat);
        out.samples[f] = sum / static_cast<float>(channels);
    }
    return true;
}

}  // namespace engine
