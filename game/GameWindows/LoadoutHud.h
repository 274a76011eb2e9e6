// What the character carries, on the heads-up display: the tool the walls feel
// with the damage of one blow ("AXE ×5", "HAND ×1"; the tool record in use, which
// a new level's bare-hand model does not show), and the clothing picked up in
// each slot against the set size, one line per slot that holds a piece
// ("SHIRT 3/5"; a complete set, which a thief wall takes, "SHIRT 5/5 ✓", two of
// them "SHIRT 5/5 ✓×2", a set and two pieces more "SHIRT 5/5 ✓ +2"). The clothing panel is shown
// only while some piece is held, `_lineHeight` reference pixels tall a line plus
// `_panelPadding`. A frame compares what it shows with the loadout and
// rewrites a text only when that changed, into storage set aside at creation for
// the longest text it can be, so play allocates nothing.
#pragma once

#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/Gameplay/ToolTypes.h"

namespace engine {
class RectTransform;
class TextLabel;
}  // namespace engine

class LoadoutHud : public engine::Component {
    ENGINE_COMPONENT(LoadoutHud)

    void Reflect(engine::FieldVisitor& v) override;

    // The line of one clothing slot: "SHIRT 3/5", "SHIRT 5/5 ✓", "SHIRT 5/5 ✓×2 +1".
    static std::string ClothingLine(const char* slot, int count, int setSize);
    // The same line added to the end of `out`.
    static void AppendClothingLine(std::string& out, const char* slot, int count, int setSize);

protected:
    void OnCreate() override;
    void OnTick(float dt) override;

private:
    engine::Handle<engine::TextLabel> _toolText;
    engine::Handle<engine::TextLabel> _clothingText;
    engine::Handle<engine::RectTransform> _clothingPanel;
    float _lineHeight = 64.f;
    float _panelPadding = 36.f;

    ToolTypes tool_ = ToolTypes::Hand;
    int damage_ = -1;  // -1: nothing shown yet
    std::array<int, 4> counts_{-1, -1, -1, -1};
    // Every number at its widest (ten digits, or a sign and ten): a clothing line is
    // at most 55 bytes (a slot, the set size twice, the tick, a count of sets and a
    // remainder), four of them and three breaks 223; the tool's line is shorter.
    static constexpr std::size_t kMostText = 224;
    std::string text_;  // the text being written, then copied into the label
};
