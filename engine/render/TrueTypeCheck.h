// Whether TrueType bytes are safe to hand to the rasteriser (stb_truetype),
// which trusts every offset and count in a font and reads past the end of a
// truncated or damaged one.
//
// CheckTrueType walks what the rasteriser reads, against the length of the
// bytes: the table directory (every table inside the file), the tables it needs
// (cmap, head, hhea, hmtx, loca, glyf, maxp) with their sizes, the character map
// it picks (formats 0, 4, 6, 12 and 13; each glyph number it can give within the
// font), every glyph's outline (points, flags and coordinates inside the glyph's
// bytes; composite glyphs made of existing glyphs, at most kMaxComponentDepth
// deep and never of themselves, their placed points within 16-bit coordinates)
// and the kerning it reads (the kern table, or the pair adjustments of GPOS).
// Only single fonts with TrueType outlines pass (not collections, not CFF
// outlines). A glyph of more than kMaxGlyphPoints outline points (its components'
// together), or whose box reaches further than kMaxGlyphEms from its origin, is
// refused too, so that drawing one costs a bounded amount. The error names the
// table and what was wrong ("the table 'glyf' ends past the end of the file").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kMaxComponentDepth = 16;
inline constexpr std::size_t kMaxGlyphPoints = 65536;
inline constexpr int kMaxGlyphEms = 4;

// True when the bytes are a font the rasteriser reads safely; false with `error`.
bool CheckTrueType(std::string_view bytes, std::string& error);

}  // namespace engine
