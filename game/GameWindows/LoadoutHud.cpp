#include "game/GameWindows/LoadoutHud.h"

#include "engine/reflect/Ranges.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/Gameplay/Equip.h"
#include "game/Gameplay/PlayerStatsInstance.h"

namespace {

constexpr Equip kSlots[] = {Equip::hat, Equip::shirt, Equip::pants, Equip::shoes};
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
    return "HAND";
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
    const std::string size = std::to_string(setSize);
    const int sets = setSize > 0 ? count / setSize : 0;
    if (sets == 0)
        return std::string(slot) + " " + std::to_string(count) + "/" + size;
    std::string line = std::string(slot) + " " + size + "/" + size + " \u2713";
    if (sets > 1)
        line += "\u00D7" + std::to_string(sets);
    if (const int rest = count - sets * setSize; rest > 0)
        line += " +" + std::to_string(rest);
    return line;
}

void LoadoutHud::OnTick(float) {
    const PlayerStatsInstance* loadout = PlayerStatsInstance::Instance();
    if (loadout == nullptr)
        return;
    const ToolSettings::Tool* used = loadout->UsedTool();
    const ToolTypes tool = used != nullptr ? used->type : ToolTypes::Hand;
    const int damage = loadout->damagePS();
    if (tool != tool_ || damage != damage_) {
        tool_ = tool;
        damage_ = damage;
        if (engine::TextLabel* label = _toolText.Get())
            label->SetText(std::string(ToolName(tool)) + " \u00D7" + std::to_string(damage));
    }
    std::array<int, 4> counts{};
    for (std::size_t i = 0; i < counts.size(); ++i)
        counts[i] = loadout->EquipCount(kSlots[i]);
    if (counts == counts_)
        return;
    counts_ = counts;
    std::string lines;
    int lineCount = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] <= 0)
            continue;
        if (lineCount++ > 0)
            lines += "\n";
        lines += ClothingLine(kSlotNames[i], counts[i], loadout->SetSize());
    }
    if (engine::TextLabel* label = _clothingText.Get())
        label->SetText(lines);
    if (engine::RectTransform* panel = _clothingPanel.Get()) {
        panel->Owner().SetActive(lineCount > 0);
        engine::Vec2 size = panel->SizeDelta();
        size.y = _panelPadding + _lineHeight * static_cast<float>(lineCount);
        panel->SetSizeDelta(size);
    }
}
