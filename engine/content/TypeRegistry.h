// The types that content files can name: component types and asset types.
//
// Registration is explicit (each module and the game list their types in one
// function), so nothing depends on static initialisers surviving the linker.
// Lookups by name happen only while loading content. A component type brings
// its operations for authored events (Operations.h); the scene object's are
// known as "SceneObject". Class-wide events that content may listen to are
// named here too (EventListener.h).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/Operations.h"

namespace engine {

// Reads a non-JSON asset file (a sound, say); returns null and sets `error` on failure.
using FileAssetLoader =
    std::function<std::unique_ptr<Asset>(const std::string& bytes, std::string& error)>;

class TypeRegistry {
public:
    TypeRegistry();

    template <class T>
    void RegisterComponent() {
        components_[std::string(T::kTypeName)] = [] { return std::make_unique<T>(); };
        operations_[std::string(T::kTypeName)] = &OperationsOf<T>();
    }
    template <class T>
    void RegisterSettingsAsset() {
        settings_[std::string(T::kTypeName)] = [] { return std::make_unique<T>(); };
    }
    // Files with this extension (".wav") are loaded by `loader`.
    void RegisterFileAsset(std::string extension, FileAssetLoader loader) {
        fileLoaders_[std::move(extension)] = std::move(loader);
    }
    // A class-wide event that EventListener components may name in content.
    template <class... Args>
    void RegisterEvent(std::string_view name, Event<Args...>& event) {
        EventListener::RegisterEvent(name, event);
    }

    std::unique_ptr<Component> CreateComponent(std::string_view type) const;
    bool HasComponentType(std::string_view type) const { return components_.count(type) != 0; }
    std::unique_ptr<SettingsAsset> CreateSettingsAsset(std::string_view type) const;
    const FileAssetLoader* FindFileLoader(std::string_view extension) const;
    std::vector<std::string> ComponentTypeNames() const;
    std::vector<std::string> SettingsAssetTypeNames() const;
    // The operations of a component type, or of "SceneObject"; null for other names.
    const OperationList* FindOperations(std::string_view type) const;

private:
    std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>> components_;
    std::map<std::string, std::function<std::unique_ptr<SettingsAsset>()>, std::less<>> settings_;
    std::map<std::string, FileAssetLoader, std::less<>> fileLoaders_;
    std::map<std::string, const OperationList*, std::less<>> operations_;
};

}  // namespace engine
