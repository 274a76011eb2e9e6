/*
 * Keeps the renderer in a per-scene list while it is enabled, so that drawing code can walk
 * AllEnabled without searching the objects.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/reflect/Ranges.h"
#include "engine/scene/EnabledComponents.h"

namespace engine {

void MeshRenderer::Reflect(FieldVisitor& v) {
    v.Field("shape", shape);
    v.Field("color", color);
    v.Field("emission", emission, ranges::kUnit);
}

const std::vector<MeshRenderer*>& MeshRenderer::AllEnabled(Scene& scene) {
    return EnabledComponents<MeshRenderer>::Of(scene).Items();
}

void MeshRenderer::OnEnable() {
    EnabledComponents<MeshRenderer>::Of(GetScene()).Add(this);
}

void MeshRenderer::OnDisable() {
    EnabledComponents<MeshRenderer>::Of(GetScene()).Remove(this);
}

// Makes room in that list ahead of time for copies that will enable themselves later.
void MeshRenderer::ReserveForCopies(Scene& scene, std::size_t copies) const {
    EnabledComponents<MeshRenderer>::Of(scene).Reserve(copies);
}

}  // namespace engine
