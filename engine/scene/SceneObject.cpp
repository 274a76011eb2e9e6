/*
 * Keeps an object's own name, tag and layer and answers tree lookups by walking parent_ and
 * children_, while activity, re-parenting and component attachment are handed to the owning scene.
 * Lookups compare names exactly and take the first match in child order, so siblings may share a
 * name.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : name_(std::move(name)), scene_(&scene), transform_(*this) {}

SceneObject::~SceneObject() {
    // Components go while the name and transform still exist; left to member destruction,
    // transform_ would go first, being declared after components_.
    components_.clear();
}

void SceneObject::SetTag(std::string tag) {
    // Hashed before the move below empties `tag`.
    tag_ = MakeTag(tag);
    tagText_ = std::move(tag);
}

void SceneObject::SetLayer(int layer) {
    layer = std::clamp(layer, 0, 31);
    // Compared after clamping: on layer 31, a request for 40 changes nothing and does not mark the
    // scene.
    if (layer == layer_)
        return;
    layer_ = layer;
    scene_->MarkLayersChanged();
}

void SceneObject::KeepAcrossLoads() {
    if (parent_ != nullptr) {
        Log::Warning("only a root object can be kept across scene loads", this);
        return;
    }
    keptAcrossLoads_ = true;
}

void SceneObject::SetActive(bool active) {
    scene_->SetActive(*this, active);
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    scene_->Reparent(*this, parent, worldPositionStays);
}

SceneObject* SceneObject::Child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (SceneObject* child : children_) {
        if (child->name_ == name)
            return child;
    }
    return nullptr;
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty and "." segments stay on the current object, so "/a//b/" finds the same as "a/b"
        // and an empty path gives this object.
        if (head.empty() || head == ".")
            continue;
        current = current->FindChild(head);
        if (current == nullptr)
            return nullptr;
    }
    return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
    if (parent_ == nullptr)
        return name_;
    return parent_->Path() + "/" + name_;
}

bool SceneObject::IsAncestorOf(const SceneObject& other) const {
    // Starts at the parent, so an object is not its own ancestor.
    for (const SceneObject* o = other.parent_; o != nullptr; o = o->parent_) {
        if (o == this)
            return true;
    }
    return false;
}

void SceneObject::AttachNewComponent(std::unique_ptr<Component> component) {
    scene_->AddComponent(*this, std::move(component));
}

}  // namespace engine
