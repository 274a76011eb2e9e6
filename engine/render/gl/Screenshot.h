// Screenshots: the game's picture read back from the framebuffer being drawn
// and written as a PNG file.
//
// Read the back buffer after a frame is drawn and before it is swapped (what is
// in it after a swap is undefined). Pixels come back bottom row first and are
// flipped, so the file's first row is the top of the picture. RGB, 8 bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Rect.h"

namespace engine {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // top row first
};

class Screenshot {
public:
    static PixelImage Read(Rect picture);
    // Writes the image as PNG; false with `error` naming the file and the reason.
    static bool WritePng(const PixelImage& image, const std::string& path, std::string& error);
};

}  // namespace engine
