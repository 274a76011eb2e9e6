/*
 * Builds a glyph atlas from the shipped font and checks both the atlas and the text laid out with
 * it. The fixture shares one atlas across the suite, and its Lay helper turns a layout into the
 * bounding box of the visible ink, leaving the quads and the layout's lines for the test to
 * inspect. Each call to Lay replaces the quads of the call before, so they must be read before the
 * next one. In these coordinates y grows upwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/TextLayout.h"

namespace {

using engine::FontAtlas;
using engine::GlyphQuad;
using engine::Rect;
using engine::TextAlignment;
using engine::TextLayout;

// The shipped font, built once for the whole suite.
class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ifstream in(std::string(RUNNER_CONTENT_DIR) + "/fonts/DejaVuSans-Bold.ttf",
                         std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::string error;
        // The raw pointer takes over ownership from Build's result, and TearDownTestSuite deletes
        // it. If Build fails the pointer stays null, which delete accepts.
        font_ = FontAtlas::Build(bytes.str(), error).release();
        ASSERT_NE(font_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete font_;
        font_ = nullptr;
    }

    // The bounding box of the ink of a layout (the quads less the distance field's spread).
    Rect Lay(std::string_view text, float size, Rect box, TextAlignment alignment, bool wrap = true,
             bool clip = false) {
        // Without this the box would also cover the quads of earlier texts.
        quads.clear();
        layout.Layout(*font_, text, size, box, alignment, wrap, clip, quads);
        if (quads.empty())
            return {};
        // The starting values lie far outside any layout used here, so the first quad replaces all
        // four.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const GlyphQuad& q : quads) {
            x0 = std::min(x0, q.min.x);
            y0 = std::min(y0, q.min.y);
            x1 = std::max(x1, q.max.x);
            y1 = std::max(y1, q.max.y);
        }
        // The spread is measured in atlas pixels, at kEmPixels to the em. Multiplying by size /
        // kEmPixels turns it into the units of the text.
        const float pad = FontAtlas::kSpread * size / FontAtlas::kEmPixels;
        // The margin surrounds the ink on all sides, so the corner moves in by one pad and the
        // width and height shrink by two.
        return {x0 + pad, y0 + pad, x1 - x0 - 2 * pad, y1 - y0 - 2 * pad};
    }

    static inline FontAtlas* font_ = nullptr;
    TextLayout layout;
    std::vector<GlyphQuad> quads;
};

TEST_F(TextLayoutTest, TheAtlasHoldsTheCharacterSetWithoutOverlaps) {
    const FontAtlas& f = *font_;
    // In order: 'A', 'z', '0', '?', the space, e with an acute accent, and the ellipsis.
    for (std::uint32_t c : {0x41u, 0x7Au, 0x30u, 0x3Fu, 0x20u, 0xE9u, 0x2026u})
        EXPECT_TRUE(f.Has(c)) << c;
    EXPECT_FALSE(f.Has(0x4E00)) << "no CJK in DejaVu Sans";
    // A character the atlas lacks is answered with the glyph of '?', so callers still get
    // something to draw.
    EXPECT_EQ(f.Find(0x4E00).codepoint, static_cast<std::uint32_t>('?'));
    EXPECT_GT(f.Height(), 0);
    EXPECT_EQ(f.Texels().size(), static_cast<std::size_t>(f.Width() * f.Height()));
    // Glyph images lie inside the atlas and apart from one another.
    std::vector<Rect> placed;
    // Printable ASCII without the space, which has no image to place.
    for (std::uint32_t c = 0x21; c < 0x7F; ++c) {
        const engine::Glyph& g = f.Find(c);
        // The rectangle starts at uvMax.y and grows by the image's height, because the top of a
        // glyph lies on the lower-numbered row of the atlas.
        const Rect r{g.uvMin.x * f.Width(), g.uvMax.y * f.Height(), g.size.x, g.size.y};
        EXPECT_GE(r.x, 0.f);
        EXPECT_LE(r.x + r.width, static_cast<float>(f.Width()) + 0.01f);
        EXPECT_LE(r.y + r.height, static_cast<float>(f.Height()) + 0.01f);
        for (const Rect& o : placed) {
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis, so images that touch still pass.
            const bool apart = r.x >= o.x + o.width || o.x >= r.x + r.width ||
                               r.y >= o.y + o.height || o.y >= r.y + r.height;
            EXPECT_TRUE(apart) << static_cast<char>(c);
        }
        placed.push_back(r);
    }
    // The distance field is above the edge value (128) in the middle of a solid stroke.
    const engine::Glyph& bar = f.Find('I');
    // The middle of the 'I' in texels: the mean of its two texture coordinates times the atlas
    // size. The letter is a plain vertical stroke, so its centre is solid ink.
    const int cx = static_cast<int>((bar.uvMin.x + bar.uvMax.x) * 0.5f * f.Width());
    const int cy = static_cast<int>((bar.uvMin.y + bar.uvMax.y) * 0.5f * f.Height());
    EXPECT_GT(f.Texels()[static_cast<std::size_t>(cy * f.Width() + cx)], 160);
}

TEST_F(TextLayoutTest, BytesThatAreNoFontOrAFontCutShortAreRefused) {
    std::string error;
    EXPECT_EQ(FontAtlas::Build("not a font at all", error), nullptr);
    EXPECT_EQ(error, "not a TrueType font (expected the bytes of a .ttf file)");
    std::ifstream in(std::string(RUNNER_CONTENT_DIR) + "/fonts/DejaVuSans-Bold.ttf",
                     std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string font = bytes.str();
    for (const std::size_t length : {std::size_t{300}, std::size_t{3000}, std::size_t{30000},
                                     std::size_t{300000}, font.size() - 2}) {
        EXPECT_EQ(FontAtlas::Build(font.substr(0, length), error), nullptr) << length;
        EXPECT_NE(error.find("ends past the end of the file"), std::string::npos)
            << length << ": " << error;
    }
}

TEST_F(TextLayoutTest, AlignmentPlacesTheTextInItsBox) {
    const Rect box{100, 200, 600, 300};
    struct Case {
        TextAlignment alignment;
        int column;  // 0 left, 1 centre, 2 right
        int row;     // 0 top, 1 middle, 2 bottom
    };
    for (const Case c :
         {Case{TextAlignment::UpperLeft, 0, 0}, Case{TextAlignment::MiddleCenter, 1, 1},
          Case{TextAlignment::LowerRight, 2, 2}, Case{TextAlignment::UpperRight, 2, 0},
          Case{TextAlignment::MiddleLeft, 0, 1}}) {
        const Rect r = Lay("LEVEL 12", 60, box, c.alignment);
        SCOPED_TRACE(engine::ToName(c.alignment));
        // The text's left edge, centre or right edge against the box's; its top
        // (capitals reach nearly the ascent), middle or bottom likewise.
        const float x[] = {r.x - box.x, r.x + r.width / 2 - (box.x + box.width / 2),
                           r.x + r.width - (box.x + box.width)};
        // The top of the box is y + height, here 200 + 300 = 500, so row 0 compares upper edges
        // and row 2 compares the lower ones at 200.
        const float y[] = {r.y + r.height - (box.y + box.height),
                           r.y + r.height / 2 - (box.y + box.height / 2), r.y - box.y};
        EXPECT_NEAR(x[c.column], 0.f, 8.f);
        EXPECT_NEAR(y[c.row], 0.f, 20.f);
        // At size 60 this expects about 43.8, give or take 6. The sample text has no letters that
        // reach below the baseline, so the ink's height is that of the capitals.
        EXPECT_NEAR(r.height, 60 * 0.73f, 6) << "capital height of the bold face";
    }
}

TEST_F(TextLayoutTest, LinesBreakAtNewlinesAndBeforeWordsThatWouldCrossTheEdge) {
    const Rect box{0, 0, 400, 400};
    Lay("TAP TO\nPLAY", 50, box, TextAlignment::UpperLeft);
    ASSERT_EQ(layout.Lines().size(), 2u);
    // Each wrapped line fits, and would not fit with the next word on it.
    const std::string text = "hold the screen to spray foam at the fire";
    Lay(text, 50, box, TextAlignment::UpperLeft);
    const auto lines = layout.Lines();
    ASSERT_GT(lines.size(), 2u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].width, box.width);
        if (i + 1 < lines.size()) {
            // Finds the blank that ends the next line's first word. If "hold the" were a line, the
            // next would begin at 9, the blank would be at 15, and `longer` would be "hold the
            // screen". For the last word find returns npos, and substr then stops at the end of
            // the text.
            const std::size_t nextWord = text.find(' ', lines[i + 1].begin);
            const std::string longer = text.substr(lines[i].begin, nextWord - lines[i].begin);
            EXPECT_GT(TextLayout::Measure(*font_, longer, 50), box.width) << longer;
            // `end` is one past the line's last character, so it points at the blank where the
            // line was broken.
            EXPECT_EQ(text[lines[i].end], ' ') << "lines break at blanks";
        }
    }
    EXPECT_EQ(lines.back().end, text.size());

    Lay("Incomprehensibilities", 50, {0, 0, 100, 100}, TextAlignment::UpperLeft);
    EXPECT_EQ(layout.Lines().size(), 1u) << "a word longer than the box stays whole";
    Lay("no wrap in the world", 50, {0, 0, 10, 10}, TextAlignment::MiddleCenter, false);
    EXPECT_EQ(layout.Lines().size(), 1u);
}

// A clipped label draws only what lies inside its box: twenty lines in a box
// with room for five, or a word longer than the box, stay within it.
TEST_F(TextLayoutTest, ClippedTextStaysInsideItsBox) {
    const Rect box{100, 200, 500, 150};
    std::string lines;
    for (int i = 0; i < 20; ++i)
        lines += "[ERROR] Can't parse " + std::to_string(i) + "\n";
    // Overflows sideways with nowhere to break, while the twenty lines overflow in height.
    const std::string longWord(60, 'W');
    for (const TextAlignment alignment :
         {TextAlignment::UpperLeft, TextAlignment::MiddleCenter, TextAlignment::LowerRight}) {
        SCOPED_TRACE(engine::ToName(alignment));
        for (const std::string& text : {lines, longWord}) {
            // One unit of slack on each side allows for rounding and for the estimated margin of
            // the ink.
            auto inside = [&](const Rect& r) {
                return r.x >= box.x - 1.f && r.y >= box.y - 1.f &&
                       r.x + r.width <= box.x + box.width + 1.f &&
                       r.y + r.height <= box.y + box.height + 1.f;
            };
            // Shows that the text really is too large for the box; otherwise the clipped check
            // below would prove nothing.
            EXPECT_FALSE(inside(Lay(text, 24, box, alignment, true, false)))
                << "unclipped, it runs past the box";
            EXPECT_TRUE(inside(Lay(text, 24, box, alignment, true, true)));
            EXPECT_FALSE(quads.empty());
        }
        // Laid out again because the quads now hold the long word.
        Lay(lines, 24, box, alignment, true, true);
        // A line has 18 or 19 visible characters, so two lines give at most 38 quads and passing
        // 40 takes at least three.
        EXPECT_GT(quads.size(), 40u) << "the lines that fit are all drawn";
    }
}

TEST_F(TextLayoutTest, AZeroBoxCentresTheTextOnItsPointAndSizeScalesIt) {
    const Rect small = Lay("30", 1.f, {}, TextAlignment::MiddleCenter, false);
    EXPECT_NEAR(small.x + small.width / 2, 0.f, 0.02f);
    EXPECT_NEAR(small.y + small.height / 2, 0.f, 0.05f);
    const Rect big = Lay("30", 2.f, {}, TextAlignment::MiddleCenter, false);
    EXPECT_NEAR(big.width, small.width * 2, 0.01f);
    // The && matters: Lay must run before the quads it fills are looked at.
    EXPECT_TRUE(Lay("", 10, {}, TextAlignment::MiddleCenter).width == 0.f && quads.empty());
    Lay("   ", 10, {}, TextAlignment::MiddleCenter);
    EXPECT_TRUE(quads.empty()) << "blanks have no image";
}

TEST_F(TextLayoutTest, TabsMoveToTheNextStopFromTheLineStartAndDrawNothing) {
    const float size = 30;
    const float stop = TextLayout::kTabStopEms * size;
    EXPECT_TRUE(Lay("\t", size, {0, 0, 800, 200}, TextAlignment::UpperLeft).width == 0.f &&
                quads.empty())
        << "no fallback glyph for a tab";
    // Columns after a tab start at a stop, whatever came before on the line,
    // and a tab just at a stop goes on to the next one.
    for (const char* before : {"", "A", "EFFECT", "WW"}) {
        // The leading newline puts the tab on the second line, so stops counted from the start of
        // the text instead of the line would be noticed.
        const std::string text = std::string("\n") + before + "\tX";
        Lay(text, size, {100, 0, 800, 200}, TextAlignment::UpperLeft);
        const float start = TextLayout::Measure(*font_, before, size);
        // Rounds down to the last stop reached and goes one further, so a start of 0 leads to the
        // first stop and a start exactly on the first leads to the second. The 100 is the left
        // edge of the box.
        const float expected = 100 + (std::floor(start / stop) + 1) * stop;
        // A lone X laid out at the expected column serves as the reference. Right edges are
        // compared, since the left edge of the full text belongs to whatever stands before the
        // tab.
        const Rect x = Lay("X", size, {expected, 0, 800, 200}, TextAlignment::UpperLeft);
        const Rect placed = Lay(text, size, {100, 0, 800, 200}, TextAlignment::UpperLeft);
        EXPECT_NEAR(placed.x + placed.width, x.x + x.width, 0.5f) << before;
        EXPECT_NEAR(TextLayout::Measure(*font_, std::string(before) + "\tX", size),
                    expected - 100 + TextLayout::Measure(*font_, "X", size), 0.5f)
            << before;
    }
}

TEST_F(TextLayoutTest, Utf8IsDecodedAndBrokenBytesShowTheFallback) {
    // Decode reads the character that begins at `at` and moves `at` past the bytes it used, so it
    // is set back to 0 before each new string.
    std::size_t at = 0;
    // C3 carries the bits 00011 and A9 the bits 101001, which join to 0xE9.
    EXPECT_EQ(TextLayout::Decode("\xC3\xA9", at), 0xE9u);
    EXPECT_EQ(at, 2u);
    at = 0;
    EXPECT_EQ(TextLayout::Decode("\xE2\x80\xA6", at), 0x2026u);
    at = 0;
    // '(' is not a continuation byte, so the lead byte alone becomes U+FFFD, the replacement
    // character.
    EXPECT_EQ(TextLayout::Decode("\xC3(", at), 0xFFFDu) << "a lead byte without its follower";
    EXPECT_EQ(at, 1u) << "the next character is read after the lead byte";
    at = 0;
    // 0xFF does not occur anywhere in valid UTF-8, not even as a lead byte.
    EXPECT_EQ(TextLayout::Decode("\xFF", at), 0xFFFDu);

    Lay("caf\xC3\xA9", 40, {}, TextAlignment::MiddleLeft, false);
    // Five bytes but four characters, so the two-byte letter gives one quad.
    EXPECT_EQ(quads.size(), 4u);
    const float accented = TextLayout::Measure(*font_, "caf\xC3\xA9", 40);
    EXPECT_NEAR(accented, TextLayout::Measure(*font_, "cafe", 40), 1.f);
}

}  // namespace
