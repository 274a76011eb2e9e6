/*
 * Answers lookups by type name or file extension from four maps that the Register calls fill. A
 * name that was not registered gives null, so the caller decides how to report it.
 */
#include "engine/content/TypeRegistry.h"

namespace engine {

TypeRegistry::TypeRegistry() {
    // This adds operations but no factory: FindOperations knows the name without CreateComponent
    // gaining it.
    operations_["SceneObject"] = &SceneObjectOperations();
}

std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view type) const {
    const auto it = components_.find(type);
    return it != components_.end() ? it->second() : nullptr;
}

std::unique_ptr<SettingsAsset> TypeRegistry::CreateSettingsAsset(std::string_view type) const {
    const auto it = settings_.find(type);
    return it != settings_.end() ? it->second() : nullptr;
}

const FileAssetLoader* TypeRegistry::FindFileLoader(std::string_view extension) const {
    const auto it = fileLoaders_.find(extension);
    // The pointer leads into the map node, so later registrations of other extensions leave it
    // valid.
    return it != fileLoaders_.end() ? &it->second : nullptr;
}

std::vector<std::string> TypeRegistry::ComponentTypeNames() const {
    std::vector<std::string> names;
    // The map is ordered by key, so the names come out sorted.
    for (const auto& [name, factory] : components_)
        names.push_back(name);
    return names;
}

std::vector<std::string> TypeRegistry::SettingsAssetTypeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : settings_)
        names.push_back(name);
    return names;
}

const OperationList* TypeRegistry::FindOperations(std::string_view type) const {
    const auto it = operations_.find(type);
    return it != operations_.end() ? it->second : nullptr;
}

}  // namespace engine
