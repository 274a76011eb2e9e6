/*
 * Turns UTF-8 text into positioned glyph quads inside a box. Layout has BreakLines fill lines_
 * with byte ranges and widths, places the first baseline from the alignment, then walks each range
 * again to emit quads. Measure, BreakLines and Layout must advance the pen by the same rules for
 * kerning, advances and tabs, or aligned lines would not match their measured widths. y grows
 * upwards, so each further line lowers the baseline.
 */
#include "engine/render/gl/TextLayout.h"

#include <cmath>

#include "engine/platform/Unicode.h"

namespace engine {
namespace {

bool IsBlank(std::uint32_t c) {
    return c == ' ' || c == '\t';
}

// Where a tab at `offset` from the line's start moves the pen to, at `size` per em.
float NextTabStop(float offset, float size) {
    // The small bias makes a pen a rounding error short of a stop count as on it. With stops 40
    // apart, offsets 40 and 39.999 both move to 80 rather than the latter creeping to 40.
    const float stop = TextLayout::kTabStopEms * size;
    return (std::floor(offset / stop + 1e-4f) + 1.f) * stop;
}

}  // namespace

std::uint32_t TextLayout::Decode(std::string_view text, std::size_t& at) {
    return DecodeUtf8(text, at);
}

// Trailing blanks and tabs widen the pen position but not the result, so they do not shift centred
// or right-aligned lines. Blank text measures 0.
float TextLayout::Measure(const FontAtlas& font, std::string_view text, float size) {
    const float k = size / FontAtlas::kEmPixels;
    float width = 0.f;
    float solid = 0.f;  // width up to the last non-blank character
    const Glyph* previous = nullptr;
    for (std::size_t at = 0; at < text.size();) {
        const std::uint32_t c = Decode(text, at);
        if (c == '\t') {
            width = NextTabStop(width, size);
            previous = nullptr;
            continue;
        }
        const Glyph& g = font.Find(c);
        if (previous != nullptr)
            width += font.Kerning(*previous, g) * k;
        width += g.advance * k;
        if (!IsBlank(c))
            solid = width;
        previous = &g;
    }
    return solid;
}

// Greedy wrapping: a character that overflows `width` ends the line at the last blank seen. A
// width of 0 breaks at newlines only, and a word with no blank before it on its line is left to
// overflow. Appends to lines_, which the caller must have cleared.
void TextLayout::BreakLines(const FontAtlas& font, std::string_view text, float size, float width) {
    const float k = size / FontAtlas::kEmPixels;
    std::size_t begin = 0;
    std::size_t lastBlank = std::string_view::npos;
    float running = 0.f;
    const Glyph* previous = nullptr;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const std::uint32_t c = Decode(text, at);
        if (c == '\n') {
            lines_.push_back({begin, start, 0.f});
            begin = at;
            lastBlank = std::string_view::npos;
            running = 0.f;
            previous = nullptr;
            continue;
        }
        const Glyph& g = font.Find(c);
        const float advance =
            c == '\t'
                ? NextTabStop(running, size) - running
                : g.advance * k + (previous != nullptr ? font.Kerning(*previous, g) * k : 0.f);
        previous = c == '\t' ? nullptr : &g;
        if (IsBlank(c)) {
            lastBlank = start;
        } else if (width > 0.f && running + advance > width &&
                   lastBlank != std::string_view::npos) {
            lines_.push_back({begin, lastBlank, 0.f});
            // Skipping one byte is enough because both blanks are single-byte characters. The part
            // of the word already read moves to the new line and is measured afresh, since tab
            // stops and kerning depend on the line's start: if "ab cd" overflows at d, the new
            // line begins at c and running becomes the width of "cd".
            begin = lastBlank + 1;
            lastBlank = std::string_view::npos;
            running = Measure(font, text.substr(begin, at - begin), size);
            continue;
        }
        running += advance;
    }
    // Runs even after a final newline, so lines_ has at least one entry and the size() - 1 in
    // Layout cannot wrap around.
    lines_.push_back({begin, text.size(), 0.f});
    for (Line& line : lines_)
        line.width = Measure(font, text.substr(line.begin, line.end - line.begin), size);
}

void TextLayout::Layout(const FontAtlas& font, std::string_view text, float size, Rect box,
                        TextAlignment alignment, bool wrap, bool clip,
                        std::vector<GlyphQuad>& quads) {
    lines_.clear();
    if (text.empty() || size <= 0.f)
        return;
    BreakLines(font, text, size, wrap ? box.width : 0.f);

    const float k = size / FontAtlas::kEmPixels;
    // The enum's value encodes a 3 x 3 grid, row by row: 5 gives column 2 and row 1, the right of
    // the middle row. Reordering the enum would break this.
    const auto a = static_cast<int>(alignment);
    const int column = a % 3;  // left, centre, right
    const int row = a / 3;     // upper, middle, lower
    const float lineHeight = font.LineHeight() * k;
    const float ascent = font.Ascent() * k;
    const float descent = font.Descent() * k;
    const float block = ascent - descent + lineHeight * static_cast<float>(lines_.size() - 1);
    const float top = box.y + box.height;
    float baseline = 0.f;
    if (row == 0) {
        baseline = top - ascent;
    } else if (row == 1) {
        baseline = box.y + box.height * 0.5f + block * 0.5f - ascent;
    } else {
        baseline = box.y - descent + lineHeight * static_cast<float>(lines_.size() - 1);
    }

    constexpr float kSlack = 0.5f;  // a rounding error is no reason to leave a glyph out
    const float right = box.x + box.width + kSlack;
    for (const Line& line : lines_) {
        // Clipping drops whole lines and whole glyphs; quads are not trimmed at the box's edge.
        const bool lineShown =
            !clip || (baseline + ascent <= top + kSlack && baseline + descent >= box.y - kSlack);
        if (!lineShown) {
            baseline -= lineHeight;
            continue;
        }
        float pen = box.x;
        if (column == 1)
            pen = box.x + (box.width - line.width) * 0.5f;
        else if (column == 2)
            pen = box.x + box.width - line.width;
        const float lineStart = pen;
        const Glyph* previous = nullptr;
        for (std::size_t at = line.begin; at < line.end;) {
            const std::uint32_t c = Decode(text, at);
            if (c == '\t') {
                // Stops count from the line's start, not the box's edge, as they did when the line
                // was measured.
                pen = lineStart + NextTabStop(pen - lineStart, size);
                previous = nullptr;
                continue;
            }
            const Glyph& g = font.Find(c);
            if (previous != nullptr)
                pen += font.Kerning(*previous, g) * k;
            const bool inside = !clip || (pen >= box.x - kSlack && pen + g.advance * k <= right);
            // A glyph without width or outside the box adds no quad, but still moves the pen and
            // takes part in kerning, so its neighbours keep their places.
            if (g.size.x > 0.f && inside) {
                GlyphQuad q;
                q.min = {pen + g.offset.x * k, baseline + g.offset.y * k};
                q.max = {q.min.x + g.size.x * k, q.min.y + g.size.y * k};
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                quads.push_back(q);
            }
            pen += g.advance * k;
            previous = &g;
        }
        baseline -= lineHeight;
    }
}

}  // namespace engine
