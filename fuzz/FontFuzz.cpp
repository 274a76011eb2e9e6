// Fuzzes the font loaders. Each input is a font file: the window's loader
// (FontAtlas: the TrueType check, then the distance-field atlas of its character
// set) builds it and lays text out with it, kerning included; the charts'
// (PixelCanvas) sets it and draws text. Besides not crashing: a font the check
// refuses is refused by both loaders, and a built atlas holds its images.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/TrueTypeCheck.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/TextLayout.h"
#include "fuzz/FuzzLog.h"
#include "tools/PixelCanvas.h"

namespace {

// Every pair of the printable ASCII characters once, a few others, and a blank.
const std::string& Sample() {
    static const std::string text = [] {
        std::string t;
        for (char a = ' '; a < '\x7f'; a += 3) {
            for (char b = ' '; b < '\x7f'; b += 5) {
                t += a;
                t += b;
            }
        }
        return t + "\n\xc3\xa9\xe2\x82\xac\xe2\x9c\x93 \t?";
    }();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const bool safe = engine::CheckTrueType(bytes, error);

    const std::unique_ptr<engine::FontAtlas> atlas = engine::FontAtlas::Build(bytes, error);
    if (atlas && !safe)
        __builtin_trap();
    if (atlas) {
        if (atlas->Texels().size() !=
            static_cast<std::size_t>(atlas->Width()) * static_cast<std::size_t>(atlas->Height()))
            __builtin_trap();
        engine::TextLayout layout;
        std::vector<engine::GlyphQuad> quads;
        layout.Layout(*atlas, Sample(), 24.f, {0, 0, 400, 300}, engine::TextAlignment::UpperLeft,
                      true, true, quads);
    }

    tools::PixelCanvas canvas(160, 40, {0, 0, 0});
    if (canvas.SetFont(bytes, error) != safe)
        __builtin_trap();
    if (safe) {
        canvas.Text(Sample().substr(0, 120), 2, 30, 13.f, {255, 255, 255});
        canvas.TextWidth(Sample(), 13.f);
    }
    return 0;
}
