// The TrueType check that stands before the rasteriser: the shipped font passes;
// the same font cut short anywhere, or damaged where the rasteriser trusts it (a
// table past the end, counts and offsets that lead outside, a glyph made of
// itself, a character map it cannot read), is refused naming what is wrong.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/render/TrueTypeCheck.h"

namespace {

// Reads the whole font into a string. Binary mode keeps the bytes unchanged on platforms that
// translate line ends in text files.
std::string ShippedFont() {
    std::ifstream in(std::string(RUNNER_CONTENT_DIR) + "/fonts/DejaVuSans-Bold.ttf",
                     std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Big-endian access to a font's bytes, for damaging it in known places.
struct Font {
    std::string bytes;

    // Reads `size` bytes with the highest first, so 01 02 gives 0x0102, or 258. The cast to an
    // unsigned byte matters where char is signed: 0xFF would otherwise widen to a negative number
    // and set all the higher bits.
    std::uint32_t Get(std::size_t at, int size) const {
        std::uint32_t v = 0;
        for (int i = 0; i < size; ++i)
            v = v << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
        return v;
    }
    // Writes from the last byte back to the first, taking the low eight bits each time: 60000 is
    // 0xEA60 and is stored as EA 60. Bits that do not fit in `size` bytes are dropped.
    void Put(std::size_t at, int size, std::uint32_t v) {
        for (int i = size - 1; i >= 0; --i, v >>= 8)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v & 0xFF);
    }
    // The directory record of a table, and the table's offset.
    std::size_t Record(const std::string& tag) const {
        // The directory starts at byte 12, after a header with the table count at byte 4, and has
        // 16 bytes per record, the tag first. The shipped font's 19 tables therefore end their
        // records at 12 + 16 * 19 = 316.
        for (std::size_t r = 12; r < 12 + 16 * Get(4, 2); r += 16) {
            if (bytes.compare(r, 4, tag) == 0)
                return r;
        }
        ADD_FAILURE() << "no table " << tag;
        return 0;
    }
    std::size_t Table(const std::string& tag) const { return Get(Record(tag) + 8, 4); }
    // The offset of glyph `index`'s outline (the shipped font has long offsets).
    std::size_t Glyph(std::uint32_t index) const {
        return Table("glyf") + Get(Table("loca") + 4 * index, 4);
    }
    // The first glyph made of components.
    std::uint32_t FirstComposite() const {
        // Equal neighbouring offsets mean a glyph without an outline. It has to be skipped,
        // because the bytes at its offset belong to the next glyph. A negative contour count marks
        // a composite. The search has no upper bound, so the font must contain at least one.
        for (std::uint32_t g = 0;; ++g) {
            if (Get(Table("loca") + 4 * g, 4) != Get(Table("loca") + 4 * (g + 1), 4) &&
                static_cast<std::int16_t>(Get(Glyph(g), 2)) < 0)
                return g;
        }
    }
    // The character map the rasteriser reads: the last Unicode one listed.
    std::size_t UnicodeMap() const {
        // The table's count of maps is at byte 2 and its 8-byte records begin at byte 4: platform,
        // encoding, then an offset counted from the start of 'cmap'. The result is 0 if no Unicode
        // map is listed.
        const std::size_t cmap = Table("cmap");
        std::size_t chosen = 0;
        for (std::size_t r = cmap + 4; r < cmap + 4 + 8 * Get(cmap + 2, 2); r += 8) {
            // Platform 0 is Unicode; platform 3 is Windows, where encodings 1 and 10 are Unicode.
            // A later match replaces an earlier one.
            if (Get(r, 2) == 0 || (Get(r, 2) == 3 && (Get(r + 2, 2) == 1 || Get(r + 2, 2) == 10)))
                chosen = cmap + Get(r + 4, 4);
        }
        return chosen;
    }
};

TEST(TrueTypeCheckTest, TheShippedFontPasses) {
    std::string error;
    EXPECT_TRUE(engine::CheckTrueType(ShippedFont(), error)) << error;
}

TEST(TrueTypeCheckTest, TheShippedFontCutShortAnywhereIsRefused) {
    const std::string font = ShippedFont();
    struct Case {
        std::size_t length;
        std::string error;
    };
    // The lengths stop the check at different stages: below the 12-byte header, inside the
    // directory (300 is less than its end at 316), and inside the tables' own data. The expected
    // texts are fragments of the full message.
    const Case cases[] = {
        {0, "the file is too short for a font (12 bytes or more)"},
        {11, "the file is too short for a font"},
        {300, "the table directory (19 tables) ends past the end of the file"},
        {3000, "the table 'GPOS' ends past the end of the file"},
        {30000, "the table 'GPOS' ends past the end of the file"},
        {300000, "the table 'glyf' ends past the end of the file"},
        {font.size() / 2, "ends past the end of the file"},
        {font.size() - 2, "the table 'prep' ends past the end of the file"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::CheckTrueType(std::string_view(font).substr(0, c.length), error))
            << c.length;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.length << ": " << error;
    }
}

TEST(TrueTypeCheckTest, AFontDamagedWhereTheRasteriserTrustsItIsRefused) {
    struct Case {
        const char* what;
        std::function<void(Font&)> damage;
        std::string error;
    };
    // Offsets in the lambdas count from the start of a table or glyph. For example, 'loca' + 8 is
    // the entry of glyph 2, at four bytes an entry; setting it one above glyph 3's makes glyph 3
    // the one that goes backwards. The short "glyph 600" matches 60000 and also the numbers just
    // above it, as a group of characters maps to consecutive glyphs.
    const Case cases[] = {
        {"CFF outlines", [](Font& f) { f.bytes.replace(0, 4, "OTTO"); }, "CFF outlines"},
        {"a collection", [](Font& f) { f.bytes.replace(0, 4, "ttcf"); }, "a font collection"},
        {"a table moved past the end", [](Font& f) { f.Put(f.Record("glyf") + 8, 4, 0xFFFFFF00); },
         "the table 'glyf' ends past the end of the file"},
        {"no character map", [](Font& f) { f.bytes.replace(f.Record("cmap"), 4, "cmaq"); },
         "the font has no 'cmap' table"},
        {"no units per em", [](Font& f) { f.Put(f.Table("head") + 18, 2, 0); },
         "'head': 0 units per em (expected 16 to 16384)"},
        {"an unknown offset format", [](Font& f) { f.Put(f.Table("head") + 50, 2, 2); },
         "'head': the glyph offsets' format is neither 0 nor 1"},
        {"no horizontal metrics", [](Font& f) { f.Put(f.Table("hhea") + 34, 2, 0); },
         "'hhea': 0 horizontal metrics for 6196 glyphs"},
        {"more glyphs than offsets", [](Font& f) { f.Put(f.Table("maxp") + 4, 2, 65535); },
         "the table 'hmtx' is shorter than 143460 bytes"},
        {"glyph offsets going back",
         [](Font& f) { f.Put(f.Table("loca") + 8, 4, f.Get(f.Table("loca") + 12, 4) + 1); },
         "'loca': the offset of glyph 3 goes backwards"},
        {"a contour's points past the glyph",
         [](Font& f) {
             const std::size_t a = f.Glyph(36);  // 'A'
             // The last point of each contour is a 2-byte number, and these begin after the
             // glyph's 10-byte header, so contour n - 1 is at 10 + 2 * (n - 1). Raising the last
             // one claims 60001 points, far more than the glyph has bytes for.
             f.Put(a + 10 + 2 * (f.Get(a, 2) - 1), 2, 60000);
         },
         "'glyf': glyph 36: its flags end past its bytes"},
        {"contours going back", [](Font& f) { f.Put(f.Glyph(36) + 10, 2, 60000); },
         "'glyf': glyph 36: its contours' last points do not go up"},
        {"a glyph made of itself",
         [](Font& f) {
             const std::uint32_t g = f.FirstComposite();
             // In a composite the 10-byte header is followed by two bytes of flags and then the
             // component's glyph number, at byte 12.
             f.Put(f.Glyph(g) + 12, 2, g);
         },
         "is made of itself"},
        {"a component past the glyphs",
         [](Font& f) { f.Put(f.Glyph(f.FirstComposite()) + 12, 2, 60000); },
         "a component is glyph 60000, past the font's 6196 glyphs"},
        {"a glyph far outside its em", [](Font& f) { f.Put(f.Glyph(36) + 6, 2, 30000); },
         "'glyf': glyph 36 reaches further than 4 ems"},
        {"a character map format that is not read", [](Font& f) { f.Put(f.UnicodeMap(), 2, 2); },
         "'cmap': map format 2 is not read"},
        {"a character map's groups past the table",
         [](Font& f) { f.Put(f.UnicodeMap() + 12, 4, 0x10000000); },
         "'cmap': the groups of the map end past the table"},
        {"a character map giving glyphs the font lacks",
         [](Font& f) { f.Put(f.UnicodeMap() + 24, 4, 60000); }, "glyph 600"},
        {"a kerning lookup past the table",
         [](Font& f) {
             // Byte 8 of 'GPOS' holds the offset of its lookup list. The list opens with a 2-byte
             // count, so the entry overwritten at byte 2 is the first lookup's offset.
             const std::size_t list = f.Table("GPOS") + f.Get(f.Table("GPOS") + 8, 2);
             f.Put(list + 2, 2, 0xFFF0);
         },
         "'GPOS': a lookup lies past the table"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one kind of damage from hiding or causing another's
        // error.
        Font font{ShippedFont()};
        c.damage(font);
        std::string error;
        EXPECT_FALSE(engine::CheckTrueType(font.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
