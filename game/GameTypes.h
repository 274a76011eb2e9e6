// Registers every component and settings asset type of the game with the content loader.
#pragma once

#include "engine/content/TypeRegistry.h"

void RegisterGameTypes(engine::TypeRegistry& registry);
