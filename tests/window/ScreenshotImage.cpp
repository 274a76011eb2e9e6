/*
 * Decodes a picture into packed rows of 8-bit RGB and measures it by walking its pixels. Load has
 * to succeed before pixels are read. Regions are scaled by the picture's size, and Colours reuses
 * the walk in Count, while Differences compares the raw bytes of two pictures.
 */
#include "tests/window/ScreenshotImage.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace window_test {

bool ScreenshotImage::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    int channels = 0;
    // The final 3 asks for three channels whatever the file holds, which the indexing in At and
    // Differences relies on.
    unsigned char* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(data.data()),
                              static_cast<int>(data.size()), &width_, &height_, &channels, 3);
    if (pixels == nullptr)
        return false;
    rgb_.assign(pixels, pixels + static_cast<std::size_t>(width_) * height_ * 3);
    stbi_image_free(pixels);
    return true;
}

Rgb ScreenshotImage::At(int x, int y) const {
    // x and y must lie inside the picture. At width 540, pixel (2, 1) starts at byte (540 + 2) * 3
    // = 1626.
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

int ScreenshotImage::Count(Region r, const std::function<bool(Rgb)>& kind) const {
    int n = 0;
    // Bounds are truncated and the far one is excluded: at height 960, 0.02 to 0.09 covers rows 19
    // to 85.
    for (int y = static_cast<int>(r.top * height_); y < static_cast<int>(r.bottom * height_); ++y) {
        for (int x = static_cast<int>(r.left * width_); x < static_cast<int>(r.right * width_); ++x)
            n += kind(At(x, y)) ? 1 : 0;
    }
    return n;
}

int ScreenshotImage::Colours(Region r) const {
    std::set<int> seen;
    Count(r, [&](Rgb c) {
        // Packs the top four bits of each channel into one key, so (255, 128, 16) becomes 0xF81.
        seen.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
        return false;
    });
    return static_cast<int>(seen.size());
}

int ScreenshotImage::Differences(const ScreenshotImage& other, int tolerance) const {
    // Pictures of different sizes count as differing in every pixel of this one.
    if (other.width_ != width_ || other.height_ != height_)
        return width_ * height_;
    int n = 0;
    for (std::size_t i = 0; i + 2 < rgb_.size(); i += 3) {
        const bool differs = std::abs(rgb_[i] - other.rgb_[i]) > tolerance ||
                             std::abs(rgb_[i + 1] - other.rgb_[i + 1]) > tolerance ||
                             std::abs(rgb_[i + 2] - other.rgb_[i + 2]) > tolerance;
        n += differs ? 1 : 0;
    }
    return n;
}

double ScreenshotImage::Sharpness(Region r, const std::function<bool(Rgb)>& kind) const {
    auto brightness = [&](int x, int y) {
        const Rgb c = At(x, y);
        return c.r + c.g + c.b;
    };
    double sum = 0.0;
    // The last column has no right-hand neighbour, so x + 1 stays inside the row.
    const int right = std::min(static_cast<int>(r.right * width_), width_ - 1);
    for (int y = static_cast<int>(r.top * height_); y < static_cast<int>(r.bottom * height_); ++y) {
        for (int x = static_cast<int>(r.left * width_); x < right; ++x) {
            if (!kind || kind(At(x, y)) || kind(At(x + 1, y)))
                sum += std::pow(brightness(x + 1, y) - brightness(x, y), 2);
        }
    }
    return sum;
}

}  // namespace window_test
