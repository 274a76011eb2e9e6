/*
 * Lists a sprite's editable fields for reflection and keeps enabled sprites in their scene's list.
 * Enabling adds the component and disabling removes it, so AllEnabled reflects the current set,
 * and ReserveForCopies makes room in that same list beforehand.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/reflect/Ranges.h"
#include "engine/scene/EnabledComponents.h"

namespace engine {

void SpriteRenderer::Reflect(FieldVisitor& v) {
    v.Field("size", size, ranges::kWorldSize);
    v.Field("color", color);
    v.Field("sprite", sprite);
}

const std::vector<SpriteRenderer*>& SpriteRenderer::AllEnabled(Scene& scene) {
    return EnabledComponents<SpriteRenderer>::Of(scene).Items();
}

void SpriteRenderer::OnEnable() {
    EnabledComponents<SpriteRenderer>::Of(GetScene()).Add(this);
}

void SpriteRenderer::OnDisable() {
    EnabledComponents<SpriteRenderer>::Of(GetScene()).Remove(this);
}

void SpriteRenderer::ReserveForCopies(Scene& scene, std::size_t copies) const {
    EnabledComponents<SpriteRenderer>::Of(scene).Reserve(copies);
}

}  // namespace engine
