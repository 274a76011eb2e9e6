#include "engine/scene/ComponentType.h"

namespace engine::detail {
namespace {

// The class of each type id, by id.
std::vector<const std::type_info*>& TypesById() {
    static std::vector<const std::type_info*> types{nullptr};  // kNoComponentType
    return types;
}

}  // namespace

ComponentTypeId NextComponentTypeId(const std::type_info& type) {
    std::vector<const std::type_info*>& types = TypesById();
    types.push_back(&type);
    return static_cast<ComponentTypeId>(types.size() - 1);
}

bool IsTypeIdOf(ComponentTypeId id, const std::type_info& type) {
    const std::vector<const std::type_info*>& types = TypesById();
    return id != kNoComponentType && id < types.size() && *types[id] == type;
}

}  // namespace engine::detail
