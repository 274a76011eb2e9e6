// The charts' font: a font cut short or a file that is not one (a FIFO, a
// folder) is refused before the rasteriser reads it, and the funnel draws its
// chart without labels after saying why.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/Process.h"
#include "tools/PixelCanvas.h"

namespace {

using testing_support::RunProcess;
using testing_support::TempDir;

const std::string kFont = std::string(RUNNER_CONTENT_DIR) + "/fonts/DejaVuSans-Bold.ttf";

// Reads the whole font as raw bytes, so tests can cut it at an exact length with substr.
std::string ShippedFont() {
    std::ifstream in(kFont, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(ChartFontTest, AFontCutShortIsRefusedAndTheCanvasDrawsNoText) {
    const std::string font = ShippedFont();
    // Three cuts, from a few hundred bytes to a large part of the font, must all fail the same
    // way: a table is listed whose data lies beyond the end.
    for (const std::size_t length : {std::size_t{300}, std::size_t{30000}, std::size_t{300000}}) {
        tools::PixelCanvas canvas(200, 40, {0, 0, 0});
        std::string error;
        EXPECT_FALSE(canvas.SetFont(font.substr(0, length), error)) << length;
        EXPECT_NE(error.find("ends past the end of the file"), std::string::npos) << error;
        EXPECT_FALSE(canvas.HasFont());
        EXPECT_EQ(canvas.Text("LEVEL 12", 4, 30, 20.f, {255, 255, 255}), 0);
    }
    tools::PixelCanvas canvas(200, 40, {0, 0, 0});
    std::string error;
    // The whole font is the control: the same text at the same place now returns more than 50, so
    // the zeros above come from the refused font and not from the text or the canvas size.
    ASSERT_TRUE(canvas.SetFont(font, error)) << error;
    EXPECT_GT(canvas.Text("LEVEL 12", 4, 30, 20.f, {255, 255, 255}), 50);
}

TEST(ChartFontTest, TheFunnelDrawsItsChartWithoutLabelsWhenTheFontCannotBeUsed) {
    TempDir dir;
    dir.Write("player.jsonl",
              "{\"status\":\"Start\",\"progression\":\"Level_0\",\"score\":0}\n"
              "{\"status\":\"Complete\",\"progression\":\"Level_0\",\"score\":0}\n");
    dir.Write("cut.ttf", ShippedFont().substr(0, 30000));
    // Nothing ever writes to this FIFO, so a program that simply opened it for reading would wait
    // for good.
    ASSERT_EQ(mkfifo(dir.File("fifo.ttf").c_str(), 0600), 0);
    struct Case {
        std::string font;
        std::string why;
    };
    const Case cases[] = {
        {dir.File("cut.ttf"), "the table 'GPOS' ends past the end of the file"},
        {dir.File("fifo.ttf"), "is not a regular file (a FIFO, a socket or a device)"},
        {dir.Path(), "is a folder, not a file"},
        {dir.File("missing.ttf"), "does not exist"},
    };
    for (const Case& c : cases) {
        // Removing the last round's chart makes the check for the file below speak for this run
        // alone. In the first round there is nothing to remove, which is not an error.
        std::filesystem::remove(dir.File("chart.png"));
        // If the tool hangs, timeout stops it after 60 seconds and returns a non-zero status, so
        // the test fails instead of blocking.
        const auto run =
            RunProcess("timeout 60 " + std::string(FUNNEL) + " --chart " + dir.File("chart.png") +
                       " --font " + c.font + " " + dir.File("player.jsonl"));
        EXPECT_EQ(run.exitCode, 0) << c.font << ": " << run.err;
        // The whole error output is compared, so any extra message fails the case too. The exit
        // status stays 0 because a chart without labels still counts as success.
        EXPECT_EQ(run.err, "funnel: cannot use the font '" + c.font + "' (" + c.why +
                               "): the chart has no labels\n");
        EXPECT_TRUE(std::filesystem::exists(dir.File("chart.png"))) << c.font;
    }
}

}  // namespace
