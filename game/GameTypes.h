// Registers every component and settings asset type of the game with the content
// loader, and names the class-wide events that content may listen to.
#pragma once

#include "engine/content/TypeRegistry.h"

void RegisterGameTypes(engine::TypeRegistry& registry);
