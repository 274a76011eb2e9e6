// A text label: text in a font size, colour and alignment.
//
// In screen space (on an interface element: a layout rectangle under a canvas)
// the text is laid out in the element's rectangle, the font size in reference
// units like every interface length. In world space (on a plain 3D object, like
// a wall's hit points) the label is drawn at its object's world position facing
// the camera, the font size in hundredths of a world unit scaled by the object's
// world scale. Labels do not stop the pointer unless raycastTarget is set (it is
// off by default, so a label on a button never takes the button's clicks). A
// screen-space label's overflow says whether text that does not fit its
// rectangle is drawn past it (the default) or clipped to it.
#pragma once

#include <string>
#include <string_view>

#include "engine/reflect/EnumInfo.h"
#include "engine/ui/Graphic.h"

namespace engine {

// What becomes of text that does not fit its rectangle: drawn past it, or left
// out (lines that do not fit between the top and bottom edges, glyphs past the
// left or right edge), so it never covers what lies beside the label.
enum class TextOverflow : std::int32_t { Overflow = 0, Clip = 1 };
ENGINE_ENUM(TextOverflow, Overflow, Clip)

enum class TextAlignment : std::int32_t {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
ENGINE_ENUM(TextAlignment, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter,
            MiddleRight, LowerLeft, LowerCenter, LowerRight)

class TextLabel : public Graphic {
    ENGINE_COMPONENT(TextLabel)

    TextLabel() : Graphic(false) {}
    void Reflect(FieldVisitor& v) override;

    const std::string& Text() const { return text_; }
    // Copies the text into the label's own storage, which keeps its room: a text
    // no longer than the room (ReserveText) allocates nothing.
    void SetText(std::string_view text) { text_.assign(text); }
    void ReserveText(std::size_t bytes) { text_.reserve(bytes); }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    TextOverflow Overflow() const { return overflow_; }
    void SetOverflow(TextOverflow overflow) { overflow_ = overflow; }

private:
    std::string text_;
    float fontSize_ = 36.f;
    TextAlignment alignment_ = TextAlignment::MiddleCenter;
    TextOverflow overflow_ = TextOverflow::Overflow;  // screen-space labels; world labels overflow
};

}  // namespace engine
