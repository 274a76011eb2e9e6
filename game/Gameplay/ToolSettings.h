// The tool table: damage and breaking time per tool.
#pragma once

#include <vector>

#include "engine/content/Asset.h"
#include "engine/reflect/Ranges.h"
#include "game/Gameplay/ToolTypes.h"

class ToolSettings : public engine::SettingsAsset {
    ENGINE_ASSET(ToolSettings)

    struct Tool {
        // Damage of one blow with this tool.
        std::int32_t Damage = 5;
        // Seconds between the final blow and the wall's breaking.
        float AnimTime = 0.35f;
        ToolTypes type = ToolTypes::Axe;

        void Reflect(engine::FieldVisitor& v) {
            v.Field("Damage", Damage, engine::Bounds{0, 1000000});
            v.Field("AnimTime", AnimTime, engine::ranges::kDelay);
            v.Field("type", type);
        }
    };

    void Reflect(engine::FieldVisitor& v) override { v.Field("_tools", _tools); }

    // The first tool of that type, or null with the error "No tool with type <name>".
    const Tool* GetTool(ToolTypes type) const;

private:
    std::vector<Tool> _tools;
};
