// Lays text out in a box: glyph quads with atlas coordinates, in the box's
// space (pixels for the interface, world units for labels in the world; y up).
//
// Text is UTF-8 (invalid bytes show as the font's fallback). Lines break at
// '\n' and, with wrapping on and a box of some width, before a word that would
// cross the right edge (at the blank in front of it; a word longer than the box
// stays whole). Each line is aligned left, centred or right in the box; the
// block of lines (ascent of the first to descent of the last, lines a font line
// height apart) is aligned to the top, middle or bottom. A box of zero size
// places the text around its corner point, so world labels centre on their
// object. A tab moves the pen to the next stop, every kTabStopEms ems from the
// line's start. `size` is pixels (units) per em. Scratch lists keep their capacity, so
// laying out allocates nothing once warm.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vec.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/ui/TextLabel.h"

namespace engine {

struct GlyphQuad {
    Vec2 min{};
    Vec2 max{};
    Vec2 uvMin{};
    Vec2 uvMax{};
};

class TextLayout {
public:
    static constexpr float kTabStopEms = 2.f;

    struct Line {
        std::size_t begin = 0;  // byte range in the text
        std::size_t end = 0;
        float width = 0.f;
    };

    // Appends the quads of `text` to `quads`. With `clip`, only what lies inside the
    // box is given: lines that do not fit between its top and bottom edges, and the
    // glyphs of a line past its left or right edge, are left out.
    void Layout(const FontAtlas& font, std::string_view text, float size, Rect box,
                TextAlignment alignment, bool wrap, bool clip, std::vector<GlyphQuad>& quads);
    // The lines of the last layout.
    std::span<const Line> Lines() const { return lines_; }

    // The next character of UTF-8 text at `at`, which moves past it.
    static std::uint32_t Decode(std::string_view text, std::size_t& at);
    // Width of one line of text (no breaks) at `size`, trailing blanks left out.
    static float Measure(const FontAtlas& font, std::string_view text, float size);

private:
    void BreakLines(const FontAtlas& font, std::string_view text, float size, float width);

    std::vector<Line> lines_;
};

}  // namespace engine
