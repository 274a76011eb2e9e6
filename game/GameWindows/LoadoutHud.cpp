/*
 * Polls the loadout each tick and turns it into two texts, the tool with its damage and the
 * clothing lines, then sizes the clothing panel to the number of lines. The values shown last are
 * kept in tool_, damage_ and counts_, and a text is rebuilt only when they differ. Both texts are
 * built in the one buffer text_, so the tool's text must reach its label before the clothing text
 * is begun.
 */
#include "game/GameWindows/LoadoutHud.h"

#include <charconv>

#include "engine/reflect/Ranges.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/Gameplay/Equip.h"
#include "game/Gameplay/PlayerStatsInstance.h"

namespace {

constexpr Equip kSlots[] = {Equip::hat, Equip::shirt, Equip::pants, Equip::shoes};
// Runs parallel to kSlots: one index serves both arrays and counts_, and it also sets the order of
// the lines. A new slot needs an entry in each.
constexpr const char* kSlotNames[] = {"HAT", "SHIRT", "PANTS", "SHOES"};

const char* ToolName(ToolTypes type) {
    switch (type) {
        case ToolTypes::Axe:
            return "AXE";
        case ToolTypes::Ram:
            return "RAM";
        case ToolTypes::Sledge:
            return "SLEDGE";
        case ToolTypes::Hand:
            return "HAND";
    }
    // A value outside the four cases reads as the bare hand.
    return "HAND";
}

// to_chars writes no terminator, so the end it returns sets the length. The stack buffer avoids a
// temporary string for each number.
void AppendNumber(std::string& out, int n) {
    char digits[12];  // a sign and ten digits at most
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

}  // namespace

void LoadoutHud::Reflect(engine::FieldVisitor& v) {
    v.Field("_toolText", _toolText, engine::kRequired);
    v.Field("_clothingText", _clothingText, engine::kRequired);
    v.Field("_clothingPanel", _clothingPanel);
    v.Field("_lineHeight", _lineHeight, engine::ranges::kCanvasPixels);
    v.Field("_panelPadding", _panelPadding, engine::ranges::kCanvasPixels);
}

std::string LoadoutHud::ClothingLine(const char* slot, int count, int setSize) {
    std::string line;
    AppendClothingLine(line, slot, count, setSize);
    return line;
}

void LoadoutHud::AppendClothingLine(std::string& out, const char* slot, int count, int setSize) {
    // A set size of zero or less counts as no complete set, which avoids dividing by zero and
    // leads to the plain "count/size" form.
    const int sets = setSize > 0 ? count / setSize : 0;
    out += slot;
    out += ' ';
    if (sets == 0) {
        AppendNumber(out, count);
        out += '/';
        AppendNumber(out, setSize);
        return;
    }
    // From here at least one set is complete, so the size stands on both sides of the slash. For
    // 12 pieces and a set size of 5, sets is 2 and the rest 2, giving "5/5 ✓×2 +2"; exactly 5
    // pieces give "5/5 ✓".
    AppendNumber(out, setSize);
    out += '/';
    AppendNumber(out, setSize);
    out += " \u2713";
    if (sets > 1) {
        out += "\u00D7";
        AppendNumber(out, sets);
    }
    if (const int rest = count - sets * setSize; rest > 0) {
        out += " +";
        AppendNumber(out, rest);
    }
}

void LoadoutHud::OnCreate() {
    // The longest texts these can be (every number at its widest), so that a
    // pickup's rewrite in play reuses their storage.
    text_.reserve(kMostText);
    if (engine::TextLabel* label = _toolText.Get())
        label->ReserveText(kMostText);
    if (engine::TextLabel* label = _clothingText.Get())
        label->ReserveText(kMostText);
}

void LoadoutHud::OnTick(float) {
    const PlayerStatsInstance* loadout = PlayerStatsInstance::Instance();
    if (loadout == nullptr)
        return;
    const ToolSettings::Tool* used = loadout->UsedTool();
    const ToolTypes tool = used != nullptr ? used->type : ToolTypes::Hand;
    const int damage = loadout->damagePS();
    // damage_ starts at -1, so a first reading of 0 or more writes the label even for the hand,
    // which is also tool_'s starting value.
    if (tool != tool_ || damage != damage_) {
        tool_ = tool;
        damage_ = damage;
        if (engine::TextLabel* label = _toolText.Get()) {
            text_.assign(ToolName(tool));
            text_ += " \u00D7";
            AppendNumber(text_, damage);
            label->SetText(text_);
        }
    }
    std::array<int, 4> counts{};
    for (std::size_t i = 0; i < counts.size(); ++i)
        counts[i] = loadout->EquipCount(kSlots[i]);
    // counts_ starts at -1 in each slot, so even an empty loadout gets past this once and the
    // panel is hidden.
    if (counts == counts_)
        return;
    counts_ = counts;
    text_.clear();
    int lineCount = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] <= 0)
            continue;
        // The break goes before each line but the first, so skipped slots leave no blank lines.
        if (lineCount++ > 0)
            text_ += '\n';
        AppendClothingLine(text_, kSlotNames[i], counts[i], loadout->SetSize());
    }
    if (engine::TextLabel* label = _clothingText.Get())
        label->SetText(text_);
    if (engine::RectTransform* panel = _clothingPanel.Get()) {
        panel->Owner().SetActive(lineCount > 0);
        engine::Vec2 size = panel->SizeDelta();
        // With the default sizes, two lines make 36 + 64 × 2 = 164 reference pixels.
        size.y = _panelPadding + _lineHeight * static_cast<float>(lineCount);
        panel->SetSizeDelta(size);
    }
}
