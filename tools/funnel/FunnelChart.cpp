/*
 * Turns funnel rows into pixel positions first and paints them second, so the geometry can be had
 * without a canvas. LayOutFunnelChart scales counts to a rounded axis top and shares to the full
 * plot height. DrawFunnelChart takes that layout, recomputes the same axis top for its grid and
 * labels, then paints in layers: grid, axes, bars, the line, its dots, and last the title and
 * legend. Later layers cover earlier ones, so the order matters.
 */
#include "tools/funnel/FunnelChart.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace tools {
namespace {

// The margins hold the text: the title and legend above the plot, count labels to the left,
// percentages to the right, and the level and attempts rows below.
constexpr int kLeft = 72;
constexpr int kRight = 72;
constexpr int kTop = 70;
constexpr int kBottom = 78;
constexpr int kPlotHeight = 340;
// A group must hold three bars and two gaps, 3 * 11 + 2 * 2 = 37 pixels, which leaves 9 to
// separate neighbours.
constexpr int kGroupWidth = 46;
constexpr int kBarWidth = 11;
constexpr int kBarGap = 2;
constexpr int kMinPlotWidth = 320;

constexpr Rgb kBackground{250, 250, 252};
constexpr Rgb kGrid{222, 225, 232};
constexpr Rgb kAxis{90, 94, 104};
constexpr Rgb kInk{40, 42, 50};
constexpr Rgb kFaint{110, 114, 124};

// A round step for about five grid lines up to `top`.
long long GridStep(long long top) {
    // Tries 1, 2, 5, 10, 20, 50 and so on until at most five whole steps fit: 37 gives 10. The
    // division drops the remainder, so 59 also keeps 10.
    long long step = 1;
    while (top / step > 5) {
        if (top / (step * 2) <= 5)
            return step * 2;
        if (top / (step * 5) <= 5)
            return step * 5;
        step *= 10;
    }
    return step;
}

long long CountAxisTop(const std::vector<FunnelRow>& rows) {
    // Starting at 1 keeps the axis top above zero for no rows or all-zero counts, as both users
    // divide by it.
    long long most = 1;
    for (const FunnelRow& r : rows)
        most = std::max({most, r.starts, r.completes, r.fails});
    const long long step = GridStep(most);
    // Rounds up to a whole step: a largest count of 37 with step 10 gives 40.
    return (most + step - 1) / step * step;
}

}  // namespace

FunnelChartLayout LayOutFunnelChart(const std::vector<FunnelRow>& rows) {
    FunnelChartLayout layout;
    // The minimum applies up to six levels (6 * 46 = 276); from seven on, the plot grows by 46
    // pixels a level. Groups are packed from the left either way.
    const int plotWidth = std::max(kMinPlotWidth, static_cast<int>(rows.size()) * kGroupWidth);
    layout.width = kLeft + plotWidth + kRight;
    layout.height = kTop + kPlotHeight + kBottom;
    layout.plot = {kLeft, kTop, kLeft + plotWidth, kTop + kPlotHeight};
    const double top = static_cast<double>(CountAxisTop(rows));
    // y grows downwards, so heights are taken off the plot's bottom edge. With an axis top of 40,
    // a count of 10 is 85 pixels tall and starts at 410 - 85 = 325. A count of 0 gives an empty
    // rectangle.
    auto y = [&](long long count) {
        return layout.plot.y1 -
               static_cast<int>(std::lround(static_cast<double>(count) / top * kPlotHeight));
    };
    const int barsWidth = 3 * kBarWidth + 2 * kBarGap;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FunnelRow& r = rows[i];
        const int left =
            layout.plot.x0 + static_cast<int>(i) * kGroupWidth + (kGroupWidth - barsWidth) / 2;
        FunnelChartLayout::Group g;
        g.starts = {left, y(r.starts), left + kBarWidth, layout.plot.y1};
        const int second = left + kBarWidth + kBarGap;
        g.completes = {second, y(r.completes), second + kBarWidth, layout.plot.y1};
        const int third = second + kBarWidth + kBarGap;
        g.fails = {third, y(r.fails), third + kBarWidth, layout.plot.y1};
        g.wentOnX = layout.plot.x0 + static_cast<int>(i) * kGroupWidth + kGroupWidth / 2;
        // Clamped so the dot's centre stays within the plot's height; a share of 0.75 sits 255
        // pixels above the bottom.
        g.wentOnY = layout.plot.y1 -
                    static_cast<int>(std::lround(std::clamp(r.wentOn, 0.0, 1.0) * kPlotHeight));
        layout.groups.push_back(g);
    }
    return layout;
}

PixelCanvas DrawFunnelChart(const std::vector<FunnelRow>& rows, const std::string& fontBytes) {
    const FunnelChartLayout layout = LayOutFunnelChart(rows);
    PixelCanvas canvas(layout.width, layout.height, kBackground);
    // An unusable font doesn't stop the chart: Text then draws nothing and returns 0, while bars,
    // lines and dots stay where the layout put them.
    std::string unusable;  // the caller says so when the font is not (ReadChartFont)
    if (!fontBytes.empty())
        canvas.SetFont(fontBytes, unusable);
    const ChartRect& plot = layout.plot;
    // Must come from the same function as the layout's scale, or the grid would disagree with the
    // bar heights.
    const long long top = CountAxisTop(rows);
    const long long step = GridStep(top);
    constexpr float kLabel = 13.f;
    for (long long v = 0; v <= top; v += step) {
        const int gy =
            plot.y1 - static_cast<int>(std::lround(static_cast<double>(v) /
                                                   static_cast<double>(top) * kPlotHeight));
        canvas.Fill(plot.x0, gy, plot.x1, gy + 1, kGrid);
        const std::string count = std::to_string(v);
        // Subtracting the measured width right-aligns the count, ending 8 pixels left of the plot.
        canvas.Text(count, plot.x0 - 8 - canvas.TextWidth(count, kLabel), gy + 5, kLabel, kFaint);
    }
    for (int percent = 0; percent <= 100; percent += 25) {
        // Percentages use the plot's full height whatever the counts are, so 25% is always 85
        // pixels up. They get labels but no grid lines of their own.
        const int gy = plot.y1 - percent * kPlotHeight / 100;
        canvas.Text(fmt::format("{}%", percent), plot.x1 + 8, gy + 5, kLabel, kWentOnColour);
    }
    // The axes lie just outside the half-open plot area, so bars never cover them; the bottom one
    // paints over the grid line for 0.
    canvas.Fill(plot.x0 - 1, plot.y0, plot.x0, plot.y1 + 1, kAxis);
    canvas.Fill(plot.x0 - 1, plot.y1, plot.x1, plot.y1 + 1, kAxis);
    canvas.Fill(plot.x1, plot.y0, plot.x1 + 1, plot.y1 + 1, kAxis);

    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Safe to index by row, as the layout adds exactly one group per row in the same order.
        const FunnelChartLayout::Group& g = layout.groups[i];
        for (const auto& [bar, colour] :
             {std::pair{g.starts, kStartsColour}, std::pair{g.completes, kCompletesColour},
              std::pair{g.fails, kFailsColour}})
            canvas.Fill(bar.x0, bar.y0, bar.x1, bar.y1, colour);
        const int cx = g.wentOnX;
        const std::string level = std::to_string(rows[i].level);
        canvas.Text(level, cx - canvas.TextWidth(level, kLabel) / 2, plot.y1 + 20, kLabel, kInk);
        // A row without an attempts value shows a dash rather than a number.
        const std::string attempts = rows[i].attemptsPerCompletion
                                         ? fmt::format("{:.1f}", *rows[i].attemptsPerCompletion)
                                         : "-";
        canvas.Text(attempts, cx - canvas.TextWidth(attempts, 11.f) / 2, plot.y1 + 38, 11.f,
                    kFaint);
    }
    // Separate passes after all the bars keep the line above them and the dots above the line.
    // Starting at 1 means no rows or a single row draw no segment.
    for (std::size_t i = 1; i < layout.groups.size(); ++i) {
        const auto& a = layout.groups[i - 1];
        const auto& b = layout.groups[i];
        canvas.Line(static_cast<float>(a.wentOnX), static_cast<float>(a.wentOnY),
                    static_cast<float>(b.wentOnX), static_cast<float>(b.wentOnY), kWentOnColour);
    }
    for (const auto& g : layout.groups)
        canvas.Fill(g.wentOnX - 4, g.wentOnY - 4, g.wentOnX + 5, g.wentOnY + 5, kWentOnColour);

    canvas.Text("Level funnel", plot.x0, 30, 20.f, kInk);
    canvas.Text("level", 8, plot.y1 + 20, kLabel, kFaint);
    canvas.Text("attempts", 8, plot.y1 + 38, 11.f, kFaint);
    canvas.Text("per win", 8, plot.y1 + 52, 11.f, kFaint);
    int x = plot.x0;
    for (const auto& [name, colour] :
         {std::pair{"starts", kStartsColour}, std::pair{"completes", kCompletesColour},
          std::pair{"fails", kFailsColour},
          std::pair{"went on to the next level", kWentOnColour}}) {
        canvas.Fill(x, 44, x + 12, 56, colour);
        // The next entry starts after the 12-pixel swatch, its gap, the text's returned width and
        // 16 pixels more; without a font the swatches sit 34 pixels apart.
        x += 18 + canvas.Text(name, x + 18, 55, kLabel, kInk) + 16;
    }
    return canvas;
}

}  // namespace tools
