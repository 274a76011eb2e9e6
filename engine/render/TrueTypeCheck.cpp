/*
 * Walks a TrueType font's bytes along the paths the rasteriser takes and stops at the first thing
 * it cannot accept, leaving a message. CheckTrueType makes one Checker per font, and its Run goes
 * from the table directory through the sizes and glyph count to the outlines, the character map
 * and the kerning tables. Later steps index with numbers that earlier ones have read and bounded,
 * so their order matters. Bytes are read through Range, whose number reads check nothing
 * themselves: a Has or Sized test must come first.
 */
#include "engine/render/TrueTypeCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include <fmt/format.h>

namespace engine {
namespace {

// Caps that keep the rasteriser's own walks (and this check's) short: every
// kerning lookup visits each GPOS lookup and each pair adjustment subtable, and
// this check decodes every point of every glyph once.
constexpr std::uint32_t kMaxGposLookups = 1024;
// Counted over all pair lookups together, with a subtable listed twice counted twice, since a
// kerning lookup visits it each time.
constexpr std::uint32_t kMaxPairSubtables = 256;
// 2 to the 24th is 16777216, a number the message in Simple spells out by hand, so the two must
// change together.
constexpr std::uint64_t kMaxFontPoints = std::uint64_t{1} << 24;

// Big-endian reads within a range of the font's bytes; every read is checked first.
class Range {
public:
    Range() = default;
    explicit Range(std::string_view bytes) : bytes_(bytes) {}
    std::size_t Size() const { return bytes_.size(); }
    // Subtracts rather than adding offset and length, as a sum of two large values could wrap
    // round and pass. With 100 bytes, offset 90 and length 20, the test is 20 <= 10 and fails. A
    // length of 0 at the very end passes.
    bool Has(std::uint64_t offset, std::uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    // The cast matters where char is signed: a byte of 0xFF would otherwise become -1 and fill the
    // upper bits of the wider values built from it.
    std::uint8_t U8(std::size_t at) const { return static_cast<std::uint8_t>(bytes_[at]); }
    std::uint16_t U16(std::size_t at) const {
        return static_cast<std::uint16_t>(U8(at) << 8 | U8(at + 1));
    }
    std::int16_t S16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(std::size_t at) const {
        return static_cast<std::uint32_t>(U16(at)) << 16 | U16(at + 2);
    }
    // Offsets in the result count from its own start. The view's substr throws when the offset
    // lies past the end, and the form with a length cuts a length that is too long instead of
    // failing, so callers test with Has beforehand.
    Range Sub(std::size_t offset) const { return Range(bytes_.substr(offset)); }
    Range Sub(std::size_t offset, std::size_t length) const {
        return Range(bytes_.substr(offset, length));
    }

private:
    std::string_view bytes_;
};

// The box of every coordinate the rasteriser makes of a glyph (points and
// control values), in font units.
struct Box {
    // Starting at zero rather than at the first point means the box always takes in the glyph's
    // origin. It can be larger than the outline, never smaller, which is enough for a limit check.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    void Add(double x, double y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

struct GlyphState {
    // Visiting marks the glyphs on the current path of nested components, so meeting one again
    // means a cycle. Done means the glyph has been walked and its points and extent can be reused.
    enum { Unseen, Visiting, Done } state = Unseen;
    // For a composite glyph this is the sum over its components, nested ones included; it stays 0
    // for a glyph without an outline.
    std::uint64_t points = 0;
    Box extent;
};

class Checker {
public:
    explicit Checker(std::string_view bytes) : font_(bytes) {}

    // The order is a dependency chain, and && ends it at the first failure. Directory fills the
    // table maps, Head sets the em size and offset format, Maxp sets the glyph count, and Loca
    // bounds the offsets that Glyphs then slices with. Kern and Gpos need only the directory.
    bool Run() {
        return Directory() && Head() && Maxp() && Horizontal() && Loca() && Glyphs() && Cmap() &&
               Kern() && Gpos();
    }
    const std::string& Error() const { return error_; }

private:
    // Returns false so that a check can record its reason and leave in one statement. Callers pass
    // that false straight up, so the first message is the one kept.
    bool Fail(std::string why) {
        error_ = std::move(why);
        return false;
    }

    bool Directory() {
        if (!font_.Has(0, 12))
            return Fail("the file is too short for a font (12 bytes or more)");
        const std::uint32_t version = font_.U32(0);
        if (version == 0x4F54544F)  // 'OTTO'
            return Fail("the font has CFF outlines; only TrueType outlines (.ttf) are read");
        if (version == 0x74746366)  // 'ttcf'
            return Fail("the file is a font collection; only single fonts (.ttf) are read");
        if (version != 0x00010000 && version != 0x74727565)  // 'true'
            return Fail("not a TrueType font (expected the bytes of a .ttf file)");
        const std::uint16_t count = font_.U16(4);
        if (!font_.Has(12, 16ull * count))
            return Fail(fmt::format("the table directory ({} tables) ends past the end of the file",
                                    count));
        for (std::uint16_t i = 0; i < count; ++i) {
            // Records of 16 bytes follow the 12-byte header: tag, checksum, offset, length. The
            // third one (i = 2) starts at 12 + 32 = 44, with its offset at 52 and its length at
            // 56.
            const std::size_t record = 12 + 16u * i;
            const std::string tag{
                static_cast<char>(font_.U8(record)), static_cast<char>(font_.U8(record + 1)),
                static_cast<char>(font_.U8(record + 2)), static_cast<char>(font_.U8(record + 3))};
            if (tables_.count(tag) != 0)
                continue;  // the first of a name is the one read
            // Table offsets count from the start of the file, not from the directory.
            const std::uint32_t offset = font_.U32(record + 8);
            const std::uint32_t length = font_.U32(record + 12);
            if (!font_.Has(offset, length))
                return Fail("the table '" + tag + "' ends past the end of the file");
            tables_[tag] = font_.Sub(offset, length);
            offsets_[tag] = offset;
        }
        for (const char* needed : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"}) {
            // An offset of 0 counts as no table, the same rule that Optional applies. The count
            // test comes first, so the subscript on offsets_ does not add an entry here.
            if (tables_.count(needed) == 0 || offsets_[needed] == 0)
                return Fail(std::string("the font has no '") + needed + "' table");
        }
        return true;
    }

    // The subscript would insert an empty range for an unknown tag. The tags passed in are among
    // those Directory insists on, so the entry is there by now.
    bool Sized(const char* tag, std::size_t bytes) {
        if (tables_[tag].Size() >= bytes)
            return true;
        return Fail(fmt::format("the table '{}' is shorter than {} bytes", tag, bytes));
    }

    bool Head() {
        if (!Sized("head", 54))
            return false;
        const Range head = tables_["head"];
        unitsPerEm_ = head.U16(18);
        if (unitsPerEm_ < 16 || unitsPerEm_ > 16384)
            return Fail(fmt::format("'head': {} units per em (expected 16 to 16384)", unitsPerEm_));
        // Decides the width of the 'loca' entries for GlyphOffset: 1 means 32-bit byte offsets, 0
        // means 16-bit offsets stored halved.
        longOffsets_ = head.S16(50) == 1;
        if (head.S16(50) != 0 && !longOffsets_)
            return Fail("'head': the glyph offsets' format is neither 0 nor 1");
        return true;
    }

    bool Maxp() {
        if (!Sized("maxp", 6))
            return false;
        glyphCount_ = tables_["maxp"].U16(4);
        if (glyphCount_ == 0)
            return Fail("'maxp': the font has no glyphs");
        return true;
    }

    bool Horizontal() {
        if (!Sized("hhea", 36))
            return false;
        const std::uint32_t metrics = tables_["hhea"].U16(34);
        if (metrics == 0 || metrics > glyphCount_)
            return Fail(
                fmt::format("'hhea': {} horizontal metrics for {} glyphs", metrics, glyphCount_));
        // The first `metrics` glyphs have an advance and a side bearing (4 bytes), the rest only a
        // bearing (2 bytes). With 3 metrics for 5 glyphs that is 12 + 4 = 16 bytes. The test above
        // keeps the subtraction from wrapping below zero.
        return Sized("hmtx", 4u * metrics + 2u * (glyphCount_ - metrics));
    }

    // Byte offset of a glyph within 'glyf'. The short form holds half the offset, so a stored 50
    // means byte 100. An index equal to the glyph count is valid and gives the end of the last
    // glyph.
    std::uint64_t GlyphOffset(std::uint32_t index) const {
        const Range& loca = tables_.at("loca");
        return longOffsets_ ? loca.U32(4u * index) : 2u * loca.U16(2u * index);
    }

    bool Loca() {
        // One entry more than there are glyphs, because a glyph ends where the next one starts.
        if (!Sized("loca", (glyphCount_ + 1u) * (longOffsets_ ? 4u : 2u)))
            return false;
        const std::uint64_t glyf = tables_["glyf"].Size();
        for (std::uint32_t i = 0; i < glyphCount_; ++i) {
            if (GlyphOffset(i) > GlyphOffset(i + 1))
                return Fail(fmt::format("'loca': the offset of glyph {} goes backwards", i + 1));
        }
        // As the offsets never go down, bounding the last one bounds them all, so Glyph can slice
        // 'glyf' without testing again.
        if (GlyphOffset(glyphCount_) > glyf)
            return Fail("'loca': glyphs end past the end of the 'glyf' table");
        return true;
    }

    bool Glyphs() {
        // Sized once here and not resized during the walk, so references into it stay valid while
        // Glyph calls itself through Composite.
        glyphs_.assign(glyphCount_, GlyphState{});
        for (std::uint32_t i = 0; i < glyphCount_; ++i) {
            if (!Glyph(i, 0))
                return false;
        }
        return true;
    }

    bool Glyph(std::uint32_t index, int depth) {
        GlyphState& state = glyphs_[index];
        // A component shared by many glyphs is decoded once, and the order in which glyphs are
        // reached does not matter.
        if (state.state == GlyphState::Done)
            return true;
        if (state.state == GlyphState::Visiting)
            return Fail(fmt::format("'glyf': glyph {} is made of itself", index));
        if (depth > kMaxComponentDepth)
            return Fail(fmt::format("'glyf': glyph {} nests components more than {} deep", index,
                                    kMaxComponentDepth));
        state.state = GlyphState::Visiting;
        const std::uint64_t begin = GlyphOffset(index);
        const std::uint64_t end = GlyphOffset(index + 1);
        bool ok = true;
        // Equal offsets are legal and mean a glyph with no outline, such as a space; its points
        // stay 0 and its extent stays at the origin.
        if (end > begin) {
            const Range data = tables_["glyf"].Sub(begin, end - begin);
            ok = Outline(index, data, depth);
        }
        glyphs_[index].state = GlyphState::Done;
        return ok;
    }

    bool Outline(std::uint32_t index, const Range& data, int depth) {
        if (!data.Has(0, 10))
            return Fail(fmt::format("'glyf': glyph {} is shorter than its header", index));
        // Measured against the box the glyph's header declares. The extent that Composite uses is
        // gathered separately, from the decoded points. Working in int lets -xMin hold 32768 when
        // xMin is -32768.
        const int reach = kMaxGlyphEms * static_cast<int>(unitsPerEm_);
        const int xMin = data.S16(2), yMin = data.S16(4), xMax = data.S16(6), yMax = data.S16(8);
        if (xMin > xMax || yMin > yMax)
            return Fail(fmt::format("'glyf': glyph {} has an empty box", index));
        if (std::max({-xMin, -yMin, xMax, yMax}) > reach)
            return Fail(
                fmt::format("'glyf': glyph {} reaches further than {} ems", index, kMaxGlyphEms));
        // The sign picks the kind: above 0 is the number of contours of a simple glyph, below 0 a
        // composite, and 0 has nothing to decode.
        const int contours = data.S16(0);
        if (contours > 0)
            return Simple(index, data, contours);
        if (contours < 0)
            return Composite(index, data, depth);
        return true;
    }

    bool Simple(std::uint32_t index, const Range& data, int contours) {
        auto fail = [&](const char* why) {
            return Fail(fmt::format("'glyf': glyph {}: {}", index, why));
        };
        const std::size_t endsAt = 10;
        // Two bytes for each contour's last point, plus two for the instruction length read
        // further down.
        if (!data.Has(endsAt, 2u * contours + 2))
            return fail("its contours end past its bytes");
        int last = -1;
        for (int c = 0; c < contours; ++c) {
            const int end = data.U16(endsAt + 2u * c);
            // Starting from -1 and demanding a strict rise gives each contour at least one point,
            // so `points` below is at least 1.
            if (end <= last)
                return fail("its contours' last points do not go up");
            last = end;
        }
        const std::size_t points = static_cast<std::size_t>(last) + 1;
        if (points > kMaxGlyphPoints)
            return fail("it has too many points");
        // Only simple glyphs add here, once each, so the total measures decoding work and not how
        // often components are reused.
        totalPoints_ += points;
        if (totalPoints_ > kMaxFontPoints)
            return Fail("'glyf': the glyphs have more than 16777216 points in all");
        std::size_t at = endsAt + 2u * contours;
        // Skips the length field and the instructions it counts. The jump may land past the end;
        // the Has tests in the loops below catch that before a read.
        at += 2 + data.U16(at);  // the instructions
        flags_.clear();
        while (flags_.size() < points) {
            if (!data.Has(at, 1))
                return fail("its flags end past its bytes");
            const std::uint8_t flag = data.U8(at++);
            std::size_t repeat = 1;
            // Bit 8 says that the next byte holds how many more points share this flag: a 3 there
            // makes 4 points in all. A run longer than the points left is cut off by the loop
            // below.
            if (flag & 8) {
                if (!data.Has(at, 1))
                    return fail("its flags end past its bytes");
                repeat += data.U8(at++);
            }
            for (std::size_t r = 0; r < repeat && flags_.size() < points; ++r)
                flags_.push_back(flag);
        }
        xs_.resize(points);
        // All x values are stored before all y values, so `at` carries on from the first pass into
        // the second.
        for (int axis = 0; axis < 2; ++axis) {
            const std::uint8_t shortBit = axis == 0 ? 2 : 4;
            const std::uint8_t sameBit = axis == 0 ? 16 : 32;
            std::int32_t value = 0;
            for (std::size_t i = 0; i < points; ++i) {
                const std::uint8_t flag = flags_[i];
                // With the short bit set, one byte holds the distance and the same bit is its sign
                // (set means plus). Without the short bit, a set same bit means the value is
                // unchanged and takes no bytes, and a clear one means a signed 16-bit distance
                // follows.
                if (flag & shortBit) {
                    if (!data.Has(at, 1))
                        return fail("its coordinates end past its bytes");
                    const int delta = data.U8(at++);
                    value += (flag & sameBit) ? delta : -delta;
                } else if (!(flag & sameBit)) {
                    if (!data.Has(at, 2))
                        return fail("its coordinates end past its bytes");
                    value += data.S16(at);
                    at += 2;
                }
                // Values are running sums and may leave 16 bits: 40000 is stored as -25536. The
                // extent has to use the wrapped value, as that is what gets placed.
                const auto stored = static_cast<std::int16_t>(value);  // as the rasteriser keeps it
                // The x pass only stores its values; the y pass can then add whole points to the
                // extent.
                if (axis == 0)
                    xs_[i] = stored;
                else
                    glyphs_[index].extent.Add(xs_[i], stored);
            }
        }
        // A contour that starts off the curve takes its next point as well, which
        // the last point does not have.
        const std::size_t lastStart =
            contours > 1 ? static_cast<std::size_t>(data.U16(endsAt + 2u * (contours - 2))) + 1 : 0;
        // With contours ending at points 3 and 4 there are 5 points, and the last contour starts
        // at 4 = points - 1, so it is a single point. Bit 1 of a flag marks a point on the curve,
        // which needs no neighbour.
        if (lastStart == points - 1 && !(flags_[lastStart] & 1))
            return fail("its last contour is a single point off the curve");
        glyphs_[index].points = points;
        return true;
    }

    bool Composite(std::uint32_t index, const Range& data, int depth) {
        auto fail = [&](const std::string& why) {
            return Fail(fmt::format("'glyf': glyph {}: {}", index, why));
        };
        std::size_t at = 10;
        std::uint64_t points = 0;
        Box extent;
        for (bool more = true; more;) {
            if (!data.Has(at, 4))
                return fail("its components end past its bytes");
            const std::uint16_t flags = data.U16(at);
            const std::uint16_t part = data.U16(at + 2);
            at += 4;
            // Bit 2 says that the two arguments are x and y distances; without it they are point
            // numbers.
            if (!(flags & 2))
                return fail("a component is placed by matching points, which is not read");
            double dx = 0, dy = 0;
            // Bit 1 gives the distances 16 bits each; otherwise they are signed bytes.
            if (flags & 1) {
                if (!data.Has(at, 4))
                    return fail("its components end past its bytes");
                dx = data.S16(at);
                dy = data.S16(at + 2);
                at += 4;
            } else {
                if (!data.Has(at, 2))
                    return fail("its components end past its bytes");
                dx = static_cast<std::int8_t>(data.U8(at));
                dy = static_cast<std::int8_t>(data.U8(at + 1));
                at += 2;
            }
            // The matrix starts as the identity, for components without a scale. The scale bits
            // are tested in the same order here and below, so the number of bytes skipped matches
            // the number read.
            double a = 1, b = 0, c = 0, d = 1;
            const std::size_t scaleBytes = (flags & 8)     ? 2
                                           : (flags & 64)  ? 4
                                           : (flags & 128) ? 8
                                                           : 0;
            if (!data.Has(at, scaleBytes))
                return fail("its components end past its bytes");
            // Signed fixed point with 14 fraction bits: a stored 8192 is 0.5, and the range runs
            // from -2 to just under 2.
            auto f2dot14 = [&](std::size_t offset) { return data.S16(offset) / 16384.0; };
            if (flags & 8) {
                a = d = f2dot14(at);
            } else if (flags & 64) {
                a = f2dot14(at);
                d = f2dot14(at + 2);
            } else if (flags & 128) {
                a = f2dot14(at);
                b = f2dot14(at + 2);
                c = f2dot14(at + 4);
                d = f2dot14(at + 6);
            }
            at += scaleBytes;
            more = (flags & 32) != 0;
            if (part >= glyphCount_)
                return fail(fmt::format("a component is glyph {}, past the font's {} glyphs", part,
                                        glyphCount_));
            // Walks the component first, so that its points and extent are final before they are
            // used. Glyph has already recorded the message on failure. The nested walk may
            // overwrite flags_ and xs_, which this method does not use.
            if (!Glyph(part, depth + 1))
                return false;
            const GlyphState& component = glyphs_[part];
            // Nothing to place, so its offset and scale are not held to the coordinate limit.
            if (component.points == 0)
                continue;
            points += component.points;
            if (points > kMaxGlyphPoints)
                return fail("its components have too many points together");
            // The rasteriser's placing: each value scaled by the row's length again.
            const double m = std::sqrt(a * a + b * b);
            const double n = std::sqrt(c * c + d * d);
            const Box& e = component.extent;
            // Each placed coordinate is linear in x and y, so its extremes over the box fall on
            // the corners and four points stand for the whole outline. With a uniform scale of
            // 0.5, x = 1000 and dx = 100, m is 0.5 and px is 0.5 * (500 + 100) = 300.
            for (const double x : {e.minX, e.maxX}) {
                for (const double y : {e.minY, e.maxY}) {
                    const double px = m * (a * x + c * y + dx);
                    const double py = n * (b * x + d * y + dy);
                    // Tested before truncation, and for each nesting level, since this glyph's
                    // extent feeds the composites that use it.
                    if (std::fabs(px) > 32766.0 || std::fabs(py) > 32766.0)
                        return fail("a component is placed outside 16-bit coordinates");
                    extent.Add(std::trunc(px), std::trunc(py));
                }
            }
        }
        // Written only once all components have passed; until then the glyph is marked Visiting
        // and its values are not read.
        glyphs_[index].points = points;
        glyphs_[index].extent = extent;
        return true;
    }

    // Every glyph number the character map can give is a glyph of the font.
    bool GlyphNumber(std::uint64_t glyph, const char* where) {
        if (glyph < glyphCount_)
            return true;
        return Fail(fmt::format("'cmap' {}: glyph {} is past the font's {} glyphs", where, glyph,
                                glyphCount_));
    }

    bool Cmap() {
        const Range cmap = tables_["cmap"];
        if (!cmap.Has(0, 4))
            return Fail("the table 'cmap' is shorter than 4 bytes");
        const std::uint16_t count = cmap.U16(2);
        if (!cmap.Has(4, 8ull * count))
            return Fail("'cmap': its encodings end past the table");
        // The rasteriser takes the last Unicode encoding listed.
        std::uint64_t chosen = 0;
        // Later matches overwrite earlier ones: if record 0 is platform 0 and record 3 is platform
        // 3 with encoding 10, the map of record 3 is checked.
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::size_t record = 4 + 8u * i;
            const std::uint16_t platform = cmap.U16(record);
            const std::uint16_t encoding = cmap.U16(record + 2);
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
                chosen = cmap.U32(record + 4);
        }
        if (chosen == 0)
            return Fail("'cmap': the font maps no Unicode characters");
        if (!cmap.Has(chosen, 2))
            return Fail("'cmap': the Unicode map lies past the table");
        // The range runs to the end of 'cmap', not to the map's own stated length, so the methods
        // below bound their reads by the whole table.
        const Range map = cmap.Sub(chosen);
        switch (map.U16(0)) {
            case 0:
                return ByteMap(map);
            case 4:
                return SegmentMap(map);
            case 6:
                return TrimmedMap(map);
            case 12:
            case 13:
                return GroupMap(map, map.U16(0) == 12);
            default:
                return Fail(fmt::format("'cmap': map format {} is not read (0, 4, 6, 12 or 13 are)",
                                        map.U16(0)));
        }
    }

    bool ByteMap(const Range& map) {
        // The first test makes the length field readable for the second. Glyph numbers are single
        // bytes after a 6-byte header, so a length of 6 or less leaves none to check.
        if (!map.Has(0, 4) || !map.Has(0, map.U16(2)))
            return Fail("'cmap': the format 0 map ends past the table");
        for (std::size_t c = 6; c < map.U16(2); ++c) {
            if (!GlyphNumber(map.U8(c), "format 0"))
                return false;
        }
        return true;
    }

    bool TrimmedMap(const Range& map) {
        // The count at offset 8 is followed by that many 16-bit glyph numbers, from offset 10 on.
        if (!map.Has(0, 10) || !map.Has(10, 2ull * map.U16(8)))
            return Fail("'cmap': the format 6 map ends past the table");
        for (std::size_t i = 0; i < map.U16(8); ++i) {
            if (!GlyphNumber(map.U16(10 + 2 * i), "format 6"))
                return false;
        }
        return true;
    }

    bool SegmentMap(const Range& map) {
        if (!map.Has(0, 14))
            return Fail("'cmap': the format 4 map ends past the table");
        // The field holds twice the number of segments, hence the test for an odd value.
        const std::uint32_t segments = map.U16(6) / 2u;
        if (segments == 0 || map.U16(6) % 2 != 0)
            return Fail("'cmap': the format 4 map has no segments");
        if (!map.Has(14, 8ull * segments + 2))
            return Fail("'cmap': the format 4 map's segments end past the table");
        // The rasteriser's search trusts these: they must be the ones the count gives.
        std::uint32_t power = 1, log = 0;
        // Finds the largest power of two not above the segment count. For 5 segments power is 4
        // and log is 2, so the three fields must read 8, 2 and 2.
        while (power * 2 <= segments) {
            power *= 2;
            ++log;
        }
        if (map.U16(8) != 2 * power || map.U16(10) != log || map.U16(12) != 2 * (segments - power))
            return Fail("'cmap': the format 4 map's search fields do not match its segments");
        // Four parallel arrays of 16-bit values, with 2 unused bytes after the first. For 5
        // segments they start at 14, 26, 36 and 46 and end at 56, which is the 14 + 8 * 5 + 2
        // bytes tested above.
        const std::size_t ends = 14, starts = ends + 2 * segments + 2;
        const std::size_t deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
        std::int64_t previousEnd = -1;
        for (std::uint32_t s = 0; s < segments; ++s) {
            const std::uint32_t end = map.U16(ends + 2 * s);
            const std::uint32_t start = map.U16(starts + 2 * s);
            // A strict rise also bounds the work: the inner loop visits a character code at most
            // once over all segments.
            if (start > end || static_cast<std::int64_t>(start) <= previousEnd)
                return Fail("'cmap': the format 4 map's segments overlap or go backwards");
            previousEnd = end;
            const std::uint16_t delta = map.U16(deltas + 2 * s);
            const std::size_t rangeAt = ranges + 2 * s;
            const std::uint16_t rangeOffset = map.U16(rangeAt);
            // The counter is wider than the 16-bit codes, so a segment that ends at 65535 still
            // finishes.
            for (std::uint32_t c = start; c <= end; ++c) {
                std::uint32_t glyph = 0;
                if (rangeOffset == 0) {
                    // The sum wraps at 16 bits, which is how a delta lowers a number: code 65 with
                    // delta 65507 gives 65572 - 65536 = glyph 36.
                    glyph = static_cast<std::uint16_t>(c + delta);
                } else {
                    // The offset counts from the position of its own field in the ranges array,
                    // not from the start of the map.
                    const std::uint64_t at = rangeAt + rangeOffset + 2ull * (c - start);
                    if (!map.Has(at, 2))
                        return Fail("'cmap': a format 4 segment's glyphs lie past the table");
                    glyph = map.U16(at);
                }
                if (!GlyphNumber(glyph, "format 4"))
                    return false;
            }
        }
        return true;
    }

    bool GroupMap(const Range& map, bool ranged) {
        if (!map.Has(0, 16) || !map.Has(16, 12ull * map.U32(12)))
            return Fail("'cmap': the groups of the map end past the table");
        for (std::uint64_t g = 0; g < map.U32(12); ++g) {
            const std::size_t at = 16 + 12 * g;
            const std::uint64_t start = map.U32(at), end = map.U32(at + 4), glyph = map.U32(at + 8);
            if (start > end)
                return Fail("'cmap': a group of the map ends before it starts");
            // In a ranged group glyph numbers rise with the characters, so checking the last
            // covers the group: characters 100 to 109 from glyph 20 reach 29. Otherwise the whole
            // group shares one glyph. The 64-bit values keep the sum from wrapping.
            if (!GlyphNumber(ranged ? glyph + (end - start) : glyph, "groups"))
                return false;
        }
        return true;
    }

    // A table the rasteriser reads only when the font has it (at an offset other than 0).
    const Range* Optional(const char* tag) const {
        // The pointer leads into tables_, so it holds as long as the map keeps that entry.
        const auto it = tables_.find(tag);
        return it != tables_.end() && offsets_.at(tag) != 0 ? &it->second : nullptr;
    }

    bool Kern() {
        const Range* table = Optional("kern");
        if (table == nullptr)
            return true;
        const Range& kern = *table;
        if (!kern.Has(0, 4))
            return Fail("the table 'kern' is shorter than 4 bytes");
        if (kern.U16(2) == 0)
            return true;
        if (!kern.Has(0, 12))
            return Fail("the table 'kern' is shorter than its first subtable's header");
        // Only the first subtable is looked at, and its pairs only when the field at offset 8 is
        // 1. Pairs take 6 bytes each from offset 18, so 10 of them need 78 bytes.
        if (kern.U16(8) == 1 && !kern.Has(18, 6ull * kern.U16(10)))
            return Fail("'kern': its pairs end past the table");
        return true;
    }

    // The largest index a coverage table gives (-1 when it covers nothing).
    bool Coverage(const Range& gpos, std::uint64_t at, std::int64_t& largest) {
        largest = -1;
        if (!gpos.Has(at, 4))
            return Fail("'GPOS': a coverage table lies past the table");
        const std::uint16_t format = gpos.U16(at), count = gpos.U16(at + 2);
        if (format == 1) {
            if (!gpos.Has(at + 4, 2ull * count))
                return Fail("'GPOS': a coverage table ends past the table");
            largest = static_cast<std::int64_t>(count) - 1;
        } else if (format == 2) {
            if (!gpos.Has(at + 4, 6ull * count))
                return Fail("'GPOS': a coverage table ends past the table");
            for (std::uint32_t r = 0; r < count; ++r) {
                const std::size_t range = at + 4 + 6 * r;
                const std::int64_t first = gpos.U16(range), last = gpos.U16(range + 2);
                // A range gives its first glyph the index at offset 4 and counts up from there:
                // glyphs 40 to 49 from index 5 reach 14. A range that runs backwards covers
                // nothing and is passed over.
                if (first <= last)
                    largest = std::max(largest, gpos.U16(range + 4) + (last - first));
            }
        }
        return true;
    }

    bool ClassDefinition(const Range& gpos, std::uint64_t at) {
        if (!gpos.Has(at, 4))
            return Fail("'GPOS': a class definition lies past the table");
        const std::uint16_t format = gpos.U16(at);
        // Format 1 lists one 16-bit class per glyph from offset 6; format 2 lists 6-byte ranges
        // from offset 4.
        if (format == 1 && (!gpos.Has(at, 6) || !gpos.Has(at + 6, 2ull * gpos.U16(at + 4))))
            return Fail("'GPOS': a class definition ends past the table");
        if (format == 2 && !gpos.Has(at + 4, 6ull * gpos.U16(at + 2)))
            return Fail("'GPOS': a class definition ends past the table");
        return true;
    }

    bool PairSubtable(const Range& gpos, std::uint64_t table) {
        if (!gpos.Has(table, 8))
            return Fail("'GPOS': a pair adjustment lies past the table");
        std::int64_t largest = -1;
        if (!Coverage(gpos, table + gpos.U16(table + 2), largest))
            return false;
        // The two fields say which values are stored per pair. Only 4 and 0, one 16-bit value for
        // the first glyph and none for the second, is the layout whose sizes are tested below.
        const bool read = gpos.U16(table + 4) == 4 && gpos.U16(table + 6) == 0;
        if (largest < 0 || !read)
            return true;  // the rasteriser reads no further
        const std::uint16_t format = gpos.U16(table);
        if (format == 1) {
            // The coverage index picks the slot, so slots must exist up to the largest index
            // covered, whatever number of sets the table states.
            if (!gpos.Has(table + 10, 2ull * static_cast<std::uint64_t>(largest + 1)))
                return Fail("'GPOS': a pair adjustment's sets end past the table");
            const std::uint16_t sets = gpos.U16(table + 8);
            for (std::int64_t i = 0; i <= largest; ++i) {
                const std::uint64_t set = table + gpos.U16(table + 10 + 2 * i);
                // A slot past the stated number of sets needs only a readable count; one within it
                // also needs its pairs, at 4 bytes each (second glyph and value).
                if (!gpos.Has(set, 2) || (i < sets && !gpos.Has(set + 2, 4ull * gpos.U16(set))))
                    return Fail("'GPOS': a pair set ends past the table");
            }
        } else if (format == 2) {
            if (!gpos.Has(table, 16))
                return Fail("'GPOS': a class pair adjustment lies past the table");
            if (!ClassDefinition(gpos, table + gpos.U16(table + 8)) ||
                !ClassDefinition(gpos, table + gpos.U16(table + 10)))
                return false;
            // One 16-bit value per pair of classes, after the 16-byte header: 10 by 20 classes
            // make 200 cells and 416 bytes in all.
            const std::uint64_t cells =
                static_cast<std::uint64_t>(gpos.U16(table + 12)) * gpos.U16(table + 14);
            if (!gpos.Has(table + 16, 2 * cells))
                return Fail("'GPOS': a class pair adjustment's values end past the table");
        }
        return true;
    }

    bool Gpos() {
        const Range* table = Optional("GPOS");
        if (table == nullptr)
            return true;
        const Range& gpos = *table;
        if (!gpos.Has(0, 10))
            return Fail("the table 'GPOS' is shorter than 10 bytes");
        if (gpos.U16(0) != 1 || gpos.U16(2) != 0)
            return true;  // another version: the rasteriser kerns nothing with it
        const std::uint64_t list = gpos.U16(8);
        if (!gpos.Has(list, 2) || !gpos.Has(list + 2, 2ull * gpos.U16(list)))
            return Fail("'GPOS': its lookups end past the table");
        if (gpos.U16(list) > kMaxGposLookups)
            return Fail(fmt::format("'GPOS': more than {} lookups", kMaxGposLookups));
        // Subtables can be shared between lookups. Remembering their offsets from the start of
        // 'GPOS' avoids checking one twice, though it still counts towards the cap.
        std::set<std::uint64_t> checked;
        std::uint32_t pairTables = 0;
        for (std::uint32_t l = 0; l < gpos.U16(list); ++l) {
            // Offsets nest: a lookup's counts from the lookup list, and a subtable's below counts
            // from its lookup.
            const std::uint64_t lookup = list + gpos.U16(list + 2 + 2 * l);
            if (!gpos.Has(lookup, 6))
                return Fail("'GPOS': a lookup lies past the table");
            if (gpos.U16(lookup) != 2)
                continue;  // not a pair adjustment: the rasteriser passes over it
            const std::uint16_t subtables = gpos.U16(lookup + 4);
            if (!gpos.Has(lookup + 6, 2ull * subtables))
                return Fail("'GPOS': a lookup's subtables end past the table");
            pairTables += subtables;
            if (pairTables > kMaxPairSubtables)
                return Fail(
                    fmt::format("'GPOS': more than {} pair adjustments", kMaxPairSubtables));
            for (std::uint32_t s = 0; s < subtables; ++s) {
                const std::uint64_t table = lookup + gpos.U16(lookup + 6 + 2 * s);
                if (checked.insert(table).second && !PairSubtable(gpos, table))
                    return false;
            }
        }
        return true;
    }

    // A view, not a copy, as are the tables cut from it: the font's bytes must outlive the
    // Checker.
    Range font_;
    std::map<std::string, Range> tables_;
    // Kept beside the ranges because a Range does not know where it began, and an offset of 0 has
    // to be told apart.
    std::map<std::string, std::uint32_t> offsets_;
    std::uint32_t unitsPerEm_ = 0;
    bool longOffsets_ = false;
    std::uint32_t glyphCount_ = 0;
    std::vector<GlyphState> glyphs_;
    // Working space for Simple, here with xs_ so that its memory is reused from glyph to glyph;
    // the contents mean nothing once that call returns.
    std::vector<std::uint8_t> flags_;
    std::vector<std::int16_t> xs_;
    std::uint64_t totalPoints_ = 0;
    std::string error_;
};

}  // namespace

// `error` is written only on failure; on success it keeps whatever the caller had in it.
bool CheckTrueType(std::string_view bytes, std::string& error) {
    Checker checker(bytes);
    if (checker.Run())
        return true;
    error = checker.Error();
    return false;
}

}  // namespace engine
