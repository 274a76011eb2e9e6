/*
 * Keeps the picture as one flat array of RGB bytes and sends every drawing call down to a single
 * per-pixel blend. Rectangles, lines and digits reach it through Fill, which clips; Text
 * rasterises glyphs with stb_truetype, clips them itself and blends by coverage. Drawing needs no
 * set-up, but text needs an earlier successful SetFont, because the measuring and drawing calls
 * return 0 while no font is held. WritePng hands the same array to stb_image_write unchanged.
 */
#include "tools/PixelCanvas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/TrueTypeCheck.h"

// Both libraries stay private to this file (other parts carry their own copies).
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace tools {
namespace {

// Digits 0-9 in a 3 x 5 grid, one row of three bits per line, top row first.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits = {{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

// How far the pen moves past text[i]: its advance and the kerning with the next.
float AdvanceAfter(const stbtt_fontinfo& font, std::string_view text, std::size_t i, float scale) {
    int advance = 0;
    int bearing = 0;
    // Each byte is taken as one code point from 0 to 255, so a multi-byte UTF-8 character counts
    // as several glyphs. The unsigned cast keeps bytes above 127 from turning negative.
    const int glyph = static_cast<unsigned char>(text[i]);
    stbtt_GetCodepointHMetrics(&font, glyph, &advance, &bearing);
    float step = static_cast<float>(advance) * scale;
    if (i + 1 < text.size()) {
        step += static_cast<float>(stbtt_GetCodepointKernAdvance(
                    &font, glyph, static_cast<unsigned char>(text[i + 1]))) *
                scale;
    }
    return step;
}

}  // namespace

// Holds the file's bytes beside the parsed info because stbtt_fontinfo points into them. Living on
// the heap behind font_, both keep their addresses when the canvas is moved.
struct PixelCanvas::Font {
    std::string bytes;
    stbtt_fontinfo info{};
};

// Sizes below 1 become 1, so there is at least one pixel. pixels_ is sized from w_ and h_, which
// therefore have to stay declared before it.
PixelCanvas::PixelCanvas(int width, int height, Rgb background)
    : w_(std::max(width, 1)),
      h_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_) * 3) {
    Fill(0, 0, w_, h_, background);
}

// Defaulted here, where Font is complete, since unique_ptr cannot delete the type the header only
// declares.
PixelCanvas::~PixelCanvas() = default;
PixelCanvas::PixelCanvas(PixelCanvas&&) noexcept = default;
PixelCanvas& PixelCanvas::operator=(PixelCanvas&&) noexcept = default;

// Does no clipping: x must lie in [0, w_) and y in [0, h_).
Rgb PixelCanvas::At(int x, int y) const {
    const std::uint8_t* p = &pixels_[static_cast<std::size_t>((y * w_ + x) * 3)];
    return {p[0], p[1], p[2]};
}

// Moves each channel the fraction a towards c and drops the remainder: 0 towards 255 at 0.5 gives
// 127. At a = 1 the result is exactly c. Callers clip first.
void PixelCanvas::Blend(int x, int y, Rgb c, float a) {
    std::uint8_t* p = &pixels_[static_cast<std::size_t>((y * w_ + x) * 3)];
    p[0] = static_cast<std::uint8_t>(p[0] + (c.r - p[0]) * a);
    p[1] = static_cast<std::uint8_t>(p[1] + (c.g - p[1]) * a);
    p[2] = static_cast<std::uint8_t>(p[2] + (c.b - p[2]) * a);
}

// Clipping the loop bounds rather than each pixel means an empty, reversed or wholly outside
// rectangle simply runs no iterations.
void PixelCanvas::Fill(int x0, int y0, int x1, int y1, Rgb c, float alpha) {
    for (int y = std::max(y0, 0); y < std::min(y1, h_); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, w_); ++x)
            Blend(x, y, c, alpha);
    }
}

void PixelCanvas::Line(float x0, float y0, float x1, float y1, Rgb c) {
    // One step more than the longer axis distance keeps samples under a pixel apart, and keeps the
    // division below from being by zero when both ends coincide. From (0, 0) to (10, 4) that is 11
    // steps and 12 stamps.
    const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
        const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
        Fill(x - 1, y - 1, x + 2, y + 2, c);
    }
}

void PixelCanvas::Number(int value, int cx, int cy, int scale, Rgb c) {
    const std::string text = std::to_string(std::max(value, 0));
    // Each digit takes three cells and a one-cell gap, less the gap after the last: "42" at scale
    // 2 is 2 * 4 * 2 - 2 = 14 pixels wide.
    const int width = static_cast<int>(text.size()) * 4 * scale - scale;
    int x = cx - width / 2;
    const int y = cy - 5 * scale / 2;
    for (char ch : text) {
        const auto& glyph = kDigits[static_cast<std::size_t>(ch - '0')];
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                // Bit 2 is the left column, so a row of 6 (binary 110) fills the left and middle
                // cells.
                if ((glyph[static_cast<std::size_t>(row)] >> (2 - col)) & 1) {
                    Fill(x + col * scale, y + row * scale, x + (col + 1) * scale,
                         y + (row + 1) * scale, c);
                }
            }
        }
        x += 4 * scale;
    }
}

bool PixelCanvas::SetFont(std::string bytes, std::string& error) {
    // Dropping the old font first means every failure below leaves the canvas without one.
    font_.reset();
    if (!engine::CheckTrueType(bytes, error))
        return false;
    auto font = std::make_unique<Font>();
    // The bytes move to their final place before stbtt_InitFont, which stores the pointer it is
    // given.
    font->bytes = std::move(bytes);
    const auto* data = reinterpret_cast<const unsigned char*>(font->bytes.data());
    if (stbtt_InitFont(&font->info, data, 0) == 0) {
        error = "not a TrueType font (expected the bytes of a .ttf file)";
        return false;
    }
    font_ = std::move(font);
    return true;
}

// Sums the same advances and kerning as Text, so labels can be centred or right-aligned before
// they are drawn.
int PixelCanvas::TextWidth(std::string_view text, float size) const {
    if (!font_)
        return 0;
    const float scale = stbtt_ScaleForMappingEmToPixels(&font_->info, size);
    float x = 0.f;
    for (std::size_t i = 0; i < text.size(); ++i)
        x += AdvanceAfter(font_->info, text, i, scale);
    return static_cast<int>(std::lround(x));
}

int PixelCanvas::Text(std::string_view text, int x, int y, float size, Rgb c) {
    if (!font_)
        return 0;
    const float scale = stbtt_ScaleForMappingEmToPixels(&font_->info, size);
    float pen = static_cast<float>(x);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int glyph = static_cast<unsigned char>(text[i]);
        int width = 0;
        int height = 0;
        int left = 0;
        int top = 0;
        // The pen stays fractional so rounding errors don't build up along the line. At 10.25 the
        // glyph is rasterised with a shift of 0.25 and placed from column 10.
        const float shift = pen - std::floor(pen);
        unsigned char* coverage = stbtt_GetCodepointBitmapSubpixel(
            &font_->info, scale, scale, shift, 0.f, glyph, &width, &height, &left, &top);
        const int gx = static_cast<int>(std::floor(pen)) + left;
        for (int row = 0; row < height; ++row) {
            for (int col = 0; col < width; ++col) {
                const int px = gx + col;
                const int py = y + top + row;
                const unsigned char a = coverage[row * width + col];
                // Blend doesn't clip, so each pixel is tested here; glyphs partly outside the
                // picture keep their visible part.
                if (a != 0 && px >= 0 && px < w_ && py >= 0 && py < h_)
                    Blend(px, py, c, static_cast<float>(a) / 255.f);
            }
        }
        stbtt_FreeBitmap(coverage, nullptr);
        pen += AdvanceAfter(font_->info, text, i, scale);
    }
    return static_cast<int>(std::lround(pen)) - x;
}

bool PixelCanvas::WritePng(const std::string& file, std::string& error) const {
    if (stbi_write_png(file.c_str(), w_, h_, 3, pixels_.data(), w_ * 3) == 0) {
        error = "cannot write '" + file + "'";
        return false;
    }
    return true;
}

}  // namespace tools
