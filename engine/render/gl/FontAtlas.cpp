/*
 * Turns the bytes of a TrueType font into a distance-field atlas and answers glyph and kerning
 * lookups from it. Build checks the bytes, opens them with stb_truetype and runs Pack, which asks
 * WithinWork for the cost before it renders, places and copies the images. The lookups rely on
 * what Pack filled in, so Build hands out an atlas only after Pack has succeeded.
 */
#include "engine/render/gl/FontAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/TrueTypeCheck.h"

namespace engine {
namespace {

// Symbols beyond Latin-1 that game text commonly uses.
constexpr std::uint32_t kExtraCharacters[] = {
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190,
    0x2191, 0x2192, 0x2193, 0x2212, 0x25B6, 0x25C0, 0x2605, 0x2713, 0x2717, 0x2764,
};

// The web build ships the font cut down to this set (apps/web/CMakeLists.txt).
std::vector<std::uint32_t> CharacterSet() {
    std::vector<std::uint32_t> set;
    for (std::uint32_t c = 0x20; c < 0x7F; ++c)
        set.push_back(c);
    for (std::uint32_t c = 0xA0; c < 0x100; ++c)
        set.push_back(c);
    // The extras must stay in ascending order and above 0xFF: Pack keeps this order in glyphs_,
    // and Find searches it by bisection.
    set.insert(set.end(), std::begin(kExtraCharacters), std::end(kExtraCharacters));
    return set;
}

struct Bitmap {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    int xoff = 0;
    int yoff = 0;
};

}  // namespace

FontAtlas::FontAtlas() : info_(std::make_unique<stbtt_fontinfo>()) {}
// Defined here because unique_ptr needs the complete stbtt_fontinfo to delete it, and the header
// only forward-declares it.
FontAtlas::~FontAtlas() = default;

std::unique_ptr<FontAtlas> FontAtlas::Build(std::string ttf, std::string& error) {
    if (!CheckTrueType(ttf, error))
        return nullptr;
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    // stbtt_fontinfo keeps a pointer into the font bytes, so they move into their final home
    // before stbtt_InitFont, and ttf_ must not change afterwards; Kerning still reads them.
    atlas->ttf_ = std::move(ttf);
    const auto* data = reinterpret_cast<const unsigned char*>(atlas->ttf_.data());
    if (!stbtt_InitFont(atlas->info_.get(), data, 0)) {
        error = "not a TrueType font (expected the bytes of a .ttf file)";
        return nullptr;
    }
    if (!atlas->Pack(error))
        return nullptr;
    return atlas;
}

// Estimates the rendering cost from boxes and outline sizes alone, before any image is made. A
// glyph with a 20 by 30 box and 40 vertices adds (20 + 16) * (30 + 16) * 40 = 66240.
bool FontAtlas::WithinWork(std::string& error) const {
    stbtt_fontinfo* info = info_.get();
    const float scale = stbtt_ScaleForMappingEmToPixels(info, kEmPixels);
    const double padding = 2.0 * kSpread;
    double work = 0.0;
    for (std::uint32_t c : CharacterSet()) {
        const int index = stbtt_FindGlyphIndex(info, static_cast<int>(c));
        stbtt_vertex* vertices = nullptr;
        const int count = stbtt_GetGlyphShape(info, index, &vertices);
        stbtt_FreeShape(info, vertices);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(info, index, scale, scale, &x0, &y0, &x1, &y1);
        work += (x1 - x0 + padding) * (y1 - y0 + padding) * count;
    }
    if (work <= kMaxWork)
        return true;
    error = "the font's glyphs are too detailed to draw (" + std::to_string(work / kMaxWork) +
            " times what the atlas allows)";
    return false;
}

bool FontAtlas::Pack(std::string& error) {
    if (!WithinWork(error))
        return false;
    stbtt_fontinfo* info = info_.get();
    scale_ = stbtt_ScaleForMappingEmToPixels(info, kEmPixels);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &lineGap);
    ascent_ = static_cast<float>(ascent) * scale_;
    descent_ = static_cast<float>(descent) * scale_;
    lineGap_ = static_cast<float>(lineGap) * scale_;

    const int padding = static_cast<int>(kSpread);
    // The outline is stored as 128 and each pixel of distance changes that by 128 / 8 = 16, so 4
    // pixels outside gives 64 and 8 pixels outside reaches 0.
    const float distanceScale = 128.f / kSpread;
    std::vector<Bitmap> bitmaps;
    for (std::uint32_t c : CharacterSet()) {
        const int index = stbtt_FindGlyphIndex(info, static_cast<int>(c));
        // Glyph number 0 means the font doesn't map the character; the space is kept regardless.
        if (index == 0 && c != ' ')
            continue;
        Glyph g;
        g.codepoint = c;
        g.fontIndex = index;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale_;
        Bitmap b;
        // stb returns null for a glyph without an outline, so its width and height stay 0 and the
        // loops below skip it.
        b.pixels = stbtt_GetGlyphSDF(info, scale_, index, padding, 128, distanceScale, &b.width,
                                     &b.height, &b.xoff, &b.yoff);
        // Both vectors grow together: bitmaps[i] is the image of glyphs_[i], which the copying
        // loop relies on.
        glyphs_.push_back(g);
        bitmaps.push_back(b);
    }
    auto question = std::find_if(glyphs_.begin(), glyphs_.end(),
                                 [](const Glyph& g) { return g.codepoint == '?'; });
    if (question == glyphs_.end()) {
        // Bitmap holds a raw pointer with no destructor, so an early return has to free the images
        // itself.
        for (Bitmap& b : bitmaps)
            stbtt_FreeSDF(b.pixels, nullptr);
        error = "the font has no '?' glyph (expected a font covering ASCII)";
        return false;
    }
    fallback_ = static_cast<std::size_t>(question - glyphs_.begin());

    // Shelf packing in character order, one texel of gap between images.
    struct Place {
        int x = 0;
        int y = 0;
    };
    std::vector<Place> places(bitmaps.size());
    int x = 0, y = 0, shelf = 0;
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        if (b.pixels == nullptr)
            continue;
        // With x at 1000, an image 40 wide would end at 1040, past 1024, so it opens a new shelf
        // below the tallest image of the current one.
        if (x + b.width > kAtlasWidth) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        places[i] = {x, y};
        x += b.width + 1;
        shelf = std::max(shelf, b.height);
    }
    height_ = 1;
    // Doubles from 1 to the first power of two that holds the last shelf: 300 rows used gives a
    // height of 512.
    while (height_ < y + shelf)
        height_ *= 2;
    texels_.assign(static_cast<std::size_t>(kAtlasWidth) * height_, 0);

    const float w = static_cast<float>(kAtlasWidth);
    const float h = static_cast<float>(height_);
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        Bitmap& b = bitmaps[i];
        if (b.pixels == nullptr)
            continue;
        const Place p = places[i];
        for (int row = 0; row < b.height; ++row) {
            std::copy_n(
                b.pixels + row * b.width, b.width,
                texels_.begin() + (static_cast<std::ptrdiff_t>(p.y + row) * kAtlasWidth + p.x));
        }
        // For yoff -40 and height 50 the image reaches from 40 above the baseline to 10 below it,
        // so offset.y becomes -(-40 + 50) = -10.
        Glyph& g = glyphs_[i];
        g.size = {static_cast<float>(b.width), static_cast<float>(b.height)};
        // stb gives the image's top-left corner with y down; keep the lower-left with y up.
        g.offset = {static_cast<float>(b.xoff), -static_cast<float>(b.yoff + b.height)};
        // The first texel row is the image's top row, so the top edge has the smaller v.
        g.uvMin = {static_cast<float>(p.x) / w, static_cast<float>(p.y + b.height) / h};
        g.uvMax = {static_cast<float>(p.x + b.width) / w, static_cast<float>(p.y) / h};
        stbtt_FreeSDF(b.pixels, nullptr);
        b.pixels = nullptr;
    }

    latin_.assign(256, -1);
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        if (glyphs_[i].codepoint < 256)
            latin_[glyphs_[i].codepoint] = static_cast<std::int32_t>(i);
    }
    return true;
}

bool FontAtlas::Has(std::uint32_t c) const {
    // Find returns the fallback entry itself for a missing character, so comparing addresses
    // detects that; '?' is that entry and needs its own test.
    return c == '?' || &Find(c) != &glyphs_[fallback_];
}

// The reference points into glyphs_, so it lives only as long as the atlas.
const Glyph& FontAtlas::Find(std::uint32_t c) const {
    if (c < 256) {
        const std::int32_t i = latin_[c];
        return glyphs_[i >= 0 ? static_cast<std::size_t>(i) : fallback_];
    }
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), c,
                               [](const Glyph& g, std::uint32_t v) { return g.codepoint < v; });
    return it != glyphs_.end() && it->codepoint == c ? *it : glyphs_[fallback_];
}

float FontAtlas::Kerning(const Glyph& left, const Glyph& right) const {
    // stb answers in font units, which scale_ turns into atlas pixels.
    return static_cast<float>(
               stbtt_GetGlyphKernAdvance(info_.get(), left.fontIndex, right.fontIndex)) *
           scale_;
}

}  // namespace engine
