/*
 * Finds a tool's record by a linear scan; the returned pointer leads into the table's own vector.
 */
#include "game/Gameplay/ToolSettings.h"

#include "engine/platform/Log.h"

const ToolSettings::Tool* ToolSettings::GetTool(ToolTypes type) const {
    for (const Tool& tool : _tools) {
        if (tool.type == type)
            return &tool;
    }
    engine::Log::Error("No tool with type " + ToName(type), this);
    return nullptr;
}
