/*
 * Draws one recorded attempt as a top view and writes it as a PNG. It first finds the bounds in
 * level units from what was met and walked, then sizes a canvas to them and converts coordinates
 * through small helpers. Drawing runs from the floor through the things and the path to the
 * numbers, so later layers lie on top of earlier ones.
 */
#include "apps/headless/LevelMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "tools/PixelCanvas.h"

namespace app {
namespace {

constexpr float kPixelsPerUnit = 12.f;
constexpr float kMargin = 2.f;
constexpr float kWideWall = 4.f;  // units across; narrower walls are blocks

using tools::Rgb;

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
    // Reached only by a value outside the listed kinds. The switch has no default, so compilers
    // can warn when a new kind is not handled.
    return kWall;
}

}  // namespace

bool WriteLevelMap(const LevelAttempt& attempt, const std::string& file, std::string& error) {
    // The bounds start inside out, so the first thing replaces both ends, and xMin > xMax
    // afterwards means that nothing was added. Each initialiser uses the ones before it, so their
    // order matters.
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
    // A path point is passed as a box of no size; its kind plays no part in the bounds.
    for (const engine::Vec2& p : attempt.path)
        extend(SeenThing{SeenKind::Wall, p.x, p.x, p.y, p.y});
    // The floor sets the length only when there was nothing else to measure.
    if (xMin > xMax) {
        for (const SeenThing& t : attempt.floor)
            extend(t);
    }
    if (xMin > xMax) {
        error = "the level has nothing to draw";
        return false;
    }
    // The floor widens the picture sideways only, which shows the full track width without
    // bringing back its whole length.
    for (const SeenThing& t : attempt.floor) {
        xMin = std::min(xMin, t.xMin);
        xMax = std::max(xMax, t.xMax);
    }
    // Added after the emptiness test, and before the canvas is sized. Bounds of -4 to 4 become -6
    // to 6, which is 12 units or 144 pixels.
    xMin -= kMargin;
    xMax += kMargin;
    zMin -= kMargin;
    zMax += kMargin;
    tools::PixelCanvas canvas(static_cast<int>((xMax - xMin) * kPixelsPerUnit),
                              static_cast<int>((zMax - zMin) * kPixelsPerUnit), kBackground);
    auto px = [&](float x) { return (x - xMin) * kPixelsPerUnit; };
    // Pixel rows count downwards while z grows upwards in the picture: with zMax at 50, z = 48
    // lies in row 24.
    auto py = [&](float z) { return (zMax - z) * kPixelsPerUnit; };
    auto box = [&](const SeenThing& t, Rgb c, float alpha) {
        // The near edges round down and the far edges up, so a thin box keeps some extent: 10.2 to
        // 10.6 becomes 10 to 11. Floor pieces may reach beyond the canvas in z.
        canvas.Fill(static_cast<int>(px(t.xMin)), static_cast<int>(py(t.zMax)),
                    static_cast<int>(std::ceil(px(t.xMax))),
                    static_cast<int>(std::ceil(py(t.zMin))), c, alpha);
    };
    for (const SeenThing& t : attempt.floor)
        box(t, kFloor, 1.f);
    // Fields are translucent, so what was drawn beneath them stays visible.
    for (const SeenThing& t : attempt.layout)
        box(t, ColourOf(t), t.kind == SeenKind::Field ? 0.45f : 1.f);
    // Starts at the second point, so an empty path or a single point draws no line.
    for (std::size_t i = 1; i < attempt.path.size(); ++i) {
        const engine::Vec2 a = attempt.path[i - 1];
        const engine::Vec2 b = attempt.path[i];
        canvas.Line(px(a.x), py(a.y), px(b.x), py(b.y), kPath);
    }
    // A separate pass, so that the path does not cross out the numbers. Negative hit points mean
    // that there is no number to show.
    for (const SeenThing& t : attempt.layout) {
        if (t.kind != SeenKind::Wall || t.hitPoints < 0)
            continue;
        // Smaller digits on blocks (a lane wide), so that the numbers of blocks
        // side by side stay apart.
        const int scale = t.xMax - t.xMin >= kWideWall ? 3 : 2;
        canvas.Number(t.hitPoints, static_cast<int>(px((t.xMin + t.xMax) * 0.5f)),
                      static_cast<int>(py(t.zMax)) - 14, scale, kText);
    }
    // Placed in fixed canvas pixels, whatever part of the level is shown.
    canvas.Number(attempt.level, 24, 20, 4, kTitle);
    return canvas.WritePng(file, error);
}

}  // namespace app
