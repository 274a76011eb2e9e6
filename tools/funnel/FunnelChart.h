// The level funnel as a picture: per level three bars side by side (starts,
// completes, fails) against the count axis on the left, and the share of
// players who went on to the next level as a line of dots against the
// percentage axis on the right; under each group the level number and the
// attempts per completion. Text is drawn when a font is given.
#pragma once

#include <string>
#include <vector>

#include "tools/PixelCanvas.h"
#include "tools/funnel/LevelFunnel.h"

namespace tools {

struct ChartRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, [x0, x1) x [y0, y1), top-left origin
};

// Where the chart puts each level's marks, for drawing and for tests.
struct FunnelChartLayout {
    int width = 0;
    int height = 0;
    ChartRect plot;  // the area between the axes
    struct Group {
        ChartRect starts, completes, fails;
        int wentOnX = 0, wentOnY = 0;  // the dot of the share that went on
    };
    std::vector<Group> groups;
};

inline constexpr Rgb kStartsColour{96, 125, 160};
inline constexpr Rgb kCompletesColour{60, 170, 100};
inline constexpr Rgb kFailsColour{214, 72, 62};
inline constexpr Rgb kWentOnColour{240, 160, 40};

FunnelChartLayout LayOutFunnelChart(const std::vector<FunnelRow>& rows);
// The chart; `fontBytes` is a TrueType font for the labels (empty: no text).
PixelCanvas DrawFunnelChart(const std::vector<FunnelRow>& rows, const std::string& fontBytes);

}  // namespace tools
