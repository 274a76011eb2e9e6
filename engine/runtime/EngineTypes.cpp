#include "engine/runtime/EngineTypes.h"

#include "engine/render/Camera.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
    registry.RegisterComponent<Camera>();
    registry.RegisterComponent<Canvas>();
    registry.RegisterComponent<RectTransform>();
    registry.RegisterComponent<Image>();
    registry.RegisterComponent<TextLabel>();
    registry.RegisterComponent<Button>();
    registry.RegisterComponent<Toggle>();
    registry.RegisterComponent<InputField>();
    registry.RegisterComponent<BoxCollider2D>();
}

}  // namespace engine
