#include "apps/headless/LevelMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// The writer's functions stay private to this file (other parts may carry their own copy).
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace app {
namespace {

constexpr float kPixelsPerUnit = 12.f;
constexpr float kMargin = 2.f;
constexpr float kWideWall = 4.f;  // units across; narrower walls are blocks

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr Rgb kBackground{32, 36, 44};
constexpr Rgb kFloor{205, 212, 222};
constexpr Rgb kWall{181, 101, 43};
constexpr Rgb kThiefWall{138, 63, 176};
constexpr Rgb kTool{47, 127, 224};
constexpr Rgb kClothing{60, 179, 113};
constexpr Rgb kField{64, 200, 208};
constexpr Rgb kBody{121, 85, 72};
constexpr Rgb kFinal{242, 194, 48};
constexpr Rgb kPath{208, 48, 48};
constexpr Rgb kText{32, 32, 32};
constexpr Rgb kTitle{255, 255, 255};

// Digits 0-9 in a 3 x 5 grid, one row of three bits per line, top row first.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits = {{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

class Canvas {
public:
    Canvas(int width, int height)
        : w_(width), h_(height), pixels_(static_cast<std::size_t>(width * height * 3)) {
        Fill(0, 0, width, height, kBackground, 1.f);
    }
    int Width() const { return w_; }
    int Height() const { return h_; }
    const std::uint8_t* Data() const { return pixels_.data(); }

    void Fill(int x0, int y0, int x1, int y1, Rgb c, float alpha) {
        for (int y = std::max(y0, 0); y < std::min(y1, h_); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, w_); ++x)
                Blend(x, y, c, alpha);
        }
    }
    void Line(float x0, float y0, float x1, float y1, Rgb c) {
        const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            Fill(x - 1, y - 1, x + 2, y + 2, c, 1.f);
        }
    }
    // Draws a number centred at (cx, cy), each digit cell `scale` pixels.
    void Number(int value, int cx, int cy, int scale, Rgb c) {
        const std::string text = std::to_string(std::max(value, 0));
        const int width = static_cast<int>(text.size()) * 4 * scale - scale;
        int x = cx - width / 2;
        const int y = cy - 5 * scale / 2;
        for (char ch : text) {
            const auto& glyph = kDigits[static_cast<std::size_t>(ch - '0')];
            for (int row = 0; row < 5; ++row) {
                for (int col = 0; col < 3; ++col) {
                    if ((glyph[static_cast<std::size_t>(row)] >> (2 - col)) & 1) {
                        Fill(x + col * scale, y + row * scale, x + (col + 1) * scale,
                             y + (row + 1) * scale, c, 1.f);
                    }
                }
            }
            x += 4 * scale;
        }
    }

private:
    void Blend(int x, int y, Rgb c, float a) {
        std::uint8_t* p = &pixels_[static_cast<std::size_t>((y * w_ + x) * 3)];
        p[0] = static_cast<std::uint8_t>(p[0] + (c.r - p[0]) * a);
        p[1] = static_cast<std::uint8_t>(p[1] + (c.g - p[1]) * a);
        p[2] = static_cast<std::uint8_t>(p[2] + (c.b - p[2]) * a);
    }

    int w_;
    int h_;
    std::vector<std::uint8_t> pixels_;
};

Rgb ColourOf(const SeenThing& t) {
    switch (t.kind) {
        case SeenKind::Wall:
            return t.takesClothing ? kThiefWall : kWall;
        case SeenKind::Tool:
            return kTool;
        case SeenKind::Clothing:
            return kClothing;
        case SeenKind::Field:
            return kField;
        case SeenKind::Body:
            return kBody;
        case SeenKind::FinalBlock:
            return kFinal;
    }
    return kWall;
}

}  // namespace

bool WriteLevelMap(const LevelAttempt& attempt, const std::string& file, std::string& error) {
    float xMin = std::numeric_limits<float>::max(), xMax = -xMin, zMin = xMin, zMax = -xMin;
    auto extend = [&](const SeenThing& t) {
        xMin = std::min(xMin, t.xMin);
        xMax = std::max(xMax, t.xMax);
        zMin = std::min(zMin, t.zMin);
        zMax = std::max(zMax, t.zMax);
    };
    // The picture spans what the player met and the path; the track is cut to it.
    for (const SeenThing& t : attempt.layout)
        extend(t);
    for (const engine::Vec2& p : attempt.path)
        extend(SeenThing{SeenKind::Wall, p.x, p.x, p.y, p.y});
    if (xMin > xMax) {
        for (const SeenThing& t : attempt.floor)
            extend(t);
    }
    if (xMin > xMax) {
        error = "the level has nothing to draw";
        return false;
    }
    for (const SeenThing& t : attempt.floor) {
        xMin = std::min(xMin, t.xMin);
        xMax = std::max(xMax, t.xMax);
    }
    xMin -= kMargin;
    xMax += kMargin;
    zMin -= kMargin;
    zMax += kMargin;
    Canvas canvas(static_cast<int>((xMax - xMin) * kPixelsPerUnit),
                  static_cast<int>((zMax - zMin) * kPixelsPerUnit));
    auto px = [&](float x) { return (x - xMin) * kPixelsPerUnit; };
    auto py = [&](float z) { return (zMax - z) * kPixelsPerUnit; };
    auto box = [&](const SeenThing& t, Rgb c, float alpha) {
        canvas.Fill(static_cast<int>(px(t.xMin)), static_cast<int>(py(t.zMax)),
                    static_cast<int>(std::ceil(px(t.xMax))),
                    static_cast<int>(std::ceil(py(t.zMin))), c, alpha);
    };
    for (const SeenThing& t : attempt.floor)
        box(t, kFloor, 1.f);
    for (const SeenThing& t : attempt.layout)
        box(t, ColourOf(t), t.kind == SeenKind::Field ? 0.45f : 1.f);
    for (std::size_t i = 1; i < attempt.path.size(); ++i) {
        const engine::Vec2 a = attempt.path[i - 1];
        const engine::Vec2 b = attempt.path[i];
        canvas.Line(px(a.x), py(a.y), px(b.x), py(b.y), kPath);
    }
    for (const SeenThing& t : attempt.layout) {
        if (t.kind != SeenKind::Wall || t.hitPoints < 0)
            continue;
        // Smaller digits on blocks (a lane wide), so that the numbers of blocks
        // side by side stay apart.
        const int scale = t.xMax - t.xMin >= kWideWall ? 3 : 2;
        canvas.Number(t.hitPoints, static_cast<int>(px((t.xMin + t.xMax) * 0.5f)),
                      static_cast<int>(py(t.zMax)) - 14, scale, kText);
    }
    canvas.Number(attempt.level, 24, 20, 4, kTitle);
    if (stbi_write_png(file.c_str(), canvas.Width(), canvas.Height(), 3, canvas.Data(),
                       canvas.Width() * 3) == 0) {
        error = "cannot write '" + file + "'";
        return false;
    }
    return true;
}

}  // namespace app
