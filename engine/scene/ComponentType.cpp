#include "engine/scene/ComponentType.h"

namespace engine::detail {
namespace {

// The class of each type id, by id; the first entry is kNoComponentType's.
struct TypesById {
    std::array<const std::type_info*, kMaxComponentTypes> types{};
    std::size_t count = 1;
};

TypesById& Types() {
    static TypesById types;
    return types;
}

}  // namespace

ComponentTypeId NextComponentTypeId(const std::type_info& type) {
    TypesById& t = Types();
    if (t.count == kMaxComponentTypes)
        return kNoComponentType;
    t.types[t.count] = &type;
    return static_cast<ComponentTypeId>(t.count++);
}

bool IsTypeIdOf(ComponentTypeId id, const std::type_info& type) {
    const TypesById& t = Types();
    return id != kNoComponentType && id < t.count && *t.types[id] == type;
}

}  // namespace engine::detail
