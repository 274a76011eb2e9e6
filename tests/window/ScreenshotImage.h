// A screenshot PNG read back for checks that do not depend on exact pixels:
// counts of pixels of a kind in a region given as fractions of the picture
// (x from the left, y from the top), and how varied and how sharp a region is.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace window_test {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

struct Region {
    float left = 0.f;
    float top = 0.f;
    float right = 1.f;
    float bottom = 1.f;
};

class ScreenshotImage {
public:
    // False when the file cannot be read as a PNG.
    bool Load(const std::string& path);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb At(int x, int y) const;
    int Count(Region region, const std::function<bool(Rgb)>& kind) const;
    // Distinct colours (to 4 bits a channel) in a region.
    int Colours(Region region) const;
    // Pixels that differ by more than `tolerance` in some channel from another image's.
    int Differences(const ScreenshotImage& other, int tolerance) const;
    // How sharp a region is: the sum over its pixels of the squared brightness step
    // to the right-hand neighbour (scaled up from fewer pixels, an edge is spread
    // over several smaller steps, whose squares add up to less). With `kind`, only
    // the steps from or to a pixel of that kind count (the edges of white glyphs).
    double Sharpness(Region region, const std::function<bool(Rgb)>& kind = nullptr) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgb_;
};

}  // namespace window_test
