// A node of the scene graph: name, tag, layer, active flag, parent, ordered
// children, a transform and components.
//
// The scene owns every object; an object owns its components. Activity: an
// object is active in the hierarchy when it and all its ancestors are active
// (cached, updated on SetActive and re-parenting, with the component hooks run
// by the scene). Queries search depth first: an object before its children,
// children in order, components in the order they were added. Objects, their
// components and their lists of both take their memory from the scene's pooled
// storage (ObjectStorage.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/memory/ObjectStorage.h"
#include "engine/scene/Object.h"
#include "engine/scene/Tag.h"
#include "engine/scene/Transform.h"

namespace engine {

class Component;
class Scene;

class SceneObject final : public Object {
public:
    using ChildList = std::vector<SceneObject*, StorageAllocator<SceneObject*>>;
    using ComponentList =
        std::vector<std::unique_ptr<Component>, StorageAllocator<std::unique_ptr<Component>>>;

    // Objects live in the scene's pooled storage (ObjectStorage.h).
    static void* operator new(std::size_t size) { return ObjectStorage::Allocate(size); }
    static void operator delete(void* block) noexcept { ObjectStorage::Free(block); }

    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;

    Scene& GetScene() const { return *scene_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string_view LogName() const override { return name_; }

    const std::string& Tag() const { return tagText_; }
    TagId GetTagId() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(TagId tag) const { return tag_ == tag; }

    int Layer() const { return layer_; }
    // Layers are 0 to 31; other values are clamped into that range.
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    SceneObject* Parent() const { return parent_; }
    const ChildList& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(std::size_t index) const;
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    // First direct child with that exact name.
    SceneObject* FindChild(std::string_view name) const;
    // Descendant by a path of child names joined by '/', relative to this object.
    SceneObject* Find(std::string_view path) const;
    // Names from the root to this object joined by '/'.
    std::string Path() const;
    bool IsAncestorOf(const SceneObject& other) const;

    // Destruction was asked for; the object goes at the end of the frame.
    bool IsDestroyQueued() const { return destroyQueued_; }
    // Keeps this root object, with everything under it, when the scene unloads for
    // the next one (Scene::UnloadForNextScene). Only a root can be kept: asked on
    // another object it warns and changes nothing.
    void KeepAcrossLoads();
    bool KeptAcrossLoads() const { return keptAcrossLoads_; }

    template <class T, class... A>
    T& AddComponent(A&&... args);
    const ComponentList& Components() const { return components_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // This object, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // This object, then its ancestors, nearest first.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

private:
    friend class Scene;
    void AttachNewComponent(std::unique_ptr<Component> component);

    std::string name_;
    std::string tagText_ = "Untagged";
    TagId tag_{};
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    bool keptAcrossLoads_ = false;
    Scene* scene_;
    SceneObject* parent_ = nullptr;
    ChildList children_;
    ComponentList components_;
    Transform transform_;
    std::size_t storageIndex_ = 0;  // position in the scene's object list
};

}  // namespace engine

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.inl"
