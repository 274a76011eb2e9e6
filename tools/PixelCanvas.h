// A small picture drawn on the processor, for the tools' charts and the level
// maps: solid and blended rectangles, lines three pixels wide, numbers in a
// built-in 3 x 5 digit font, text in a TrueType font, and PNG files.
//
// RGB, 8 bits, top row first; coordinates in pixels from the top-left corner.
// Everything drawn is clipped to the picture. Text needs a font (SetFont with
// the bytes of a .ttf file); without one, Text draws nothing and returns 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct Rgb {
    std::uint8_t r, g, b;
};

class PixelCanvas {
public:
    PixelCanvas(int width, int height, Rgb background);
    ~PixelCanvas();
    PixelCanvas(PixelCanvas&&) noexcept;
    PixelCanvas& operator=(PixelCanvas&&) noexcept;

    int Width() const { return w_; }
    int Height() const { return h_; }
    const std::uint8_t* Data() const { return pixels_.data(); }
    Rgb At(int x, int y) const;

    // Fills [x0, x1) x [y0, y1), blending `alpha` of the colour over what is there.
    void Fill(int x0, int y0, int x1, int y1, Rgb c, float alpha = 1.f);
    void Line(float x0, float y0, float x1, float y1, Rgb c);
    // A whole number of 0 or more centred at (cx, cy), each digit cell `scale` pixels.
    void Number(int value, int cx, int cy, int scale, Rgb c);

    // The font for Text; false, with the reason and no font, when the bytes are not a
    // TrueType font the rasteriser reads safely (engine/render/TrueTypeCheck.h).
    bool SetFont(std::string bytes, std::string& error);
    bool HasFont() const { return font_ != nullptr; }
    // Draws one line of text with its left end at x and its baseline at y, `size`
    // pixels to the em; returns its width in pixels.
    int Text(std::string_view text, int x, int y, float size, Rgb c);
    // The width Text would draw.
    int TextWidth(std::string_view text, float size) const;

    // Writes the picture; false with `error` naming the file.
    bool WritePng(const std::string& file, std::string& error) const;

private:
    struct Font;
    void Blend(int x, int y, Rgb c, float a);

    int w_;
    int h_;
    std::vector<std::uint8_t> pixels_;
    std::unique_ptr<Font> font_;
};

}  // namespace tools
