// A font ready for drawing: signed-distance glyph images of a fixed character
// set packed into one single-channel atlas, with the metrics to lay text out.
//
// Built once from TrueType bytes (stb_truetype): every character of printable
// ASCII, Latin-1 and a few common symbols that the font has is rendered as a
// distance field at kEmPixels pixels per em with kSpread pixels of spread (a
// texel holds 0.5 on the outline, falling to 0 kSpread pixels outside), so text
// stays sharp when scaled and an outline costs nothing extra. Glyphs are packed
// on shelves into an atlas kAtlasWidth wide. All metrics are in atlas pixels
// with y up from the baseline; a layout scales them by size / kEmPixels.
// Lookups allocate nothing: a table for the first 256 characters, a sorted list
// for the rest; kerning reads the font's tables through the glyph indices.
// Unknown characters fall back to '?'.
//
// The bytes are checked before the rasteriser sees them (TrueTypeCheck.h): a
// truncated or damaged font is refused with the reason, and so is one whose
// glyphs of the character set would take more than kMaxWork to render (pixels
// of distance field times outline points, summed: ten times the shipped
// font's), so no font stalls the start for long.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vec.h"

struct stbtt_fontinfo;

namespace engine {

struct Glyph {
    std::uint32_t codepoint = 0;
    int fontIndex = 0;  // the font's own glyph number, for kerning
    float advance = 0.f;
    Vec2 offset{};  // from the pen position on the baseline to the image's lower-left corner
    Vec2 size{};    // of the image; zero for blanks
    Vec2 uvMin{};   // atlas coordinates, (0, 0) at the first texel row
    Vec2 uvMax{};
};

class FontAtlas {
public:
    static constexpr float kEmPixels = 48.f;
    static constexpr float kSpread = 8.f;
    static constexpr int kAtlasWidth = 1024;
    static constexpr double kMaxWork = 1e8;

    // The atlas of a TrueType font's bytes, or null with `error` set.
    static std::unique_ptr<FontAtlas> Build(std::string ttf, std::string& error);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The glyph of a character, or of '?' when the font lacks it.
    const Glyph& Find(std::uint32_t codepoint) const;
    bool Has(std::uint32_t codepoint) const;
    float Kerning(const Glyph& left, const Glyph& right) const;
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }  // negative: below the baseline
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }

    int Width() const { return kAtlasWidth; }
    int Height() const { return height_; }
    // Row-major texels, Width() x Height(), first row first.
    const std::vector<std::uint8_t>& Texels() const { return texels_; }

private:
    FontAtlas();
    bool WithinWork(std::string& error) const;
    bool Pack(std::string& error);

    std::string ttf_;
    std::unique_ptr<stbtt_fontinfo> info_;
    float scale_ = 1.f;
    float ascent_ = 0.f;
    float descent_ = 0.f;
    float lineGap_ = 0.f;
    std::vector<Glyph> glyphs_;        // sorted by codepoint
    std::vector<std::int32_t> latin_;  // codepoint < 256 -> index into glyphs_, or -1
    std::size_t fallback_ = 0;         // index of '?'
    int height_ = 0;
    std::vector<std::uint8_t> texels_;
};

}  // namespace engine
