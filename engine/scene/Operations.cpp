/*
 * Looks operations up by name, joins their names for messages and builds the scene object's own
 * list on first use.
 */
#include "engine/scene/Operations.h"

namespace engine {

const Operation* OperationList::Find(std::string_view name) const {
    for (const Operation& op : ops_) {
        if (op.name == name)
            return &op;
    }
    return nullptr;
}

std::string OperationList::Names() const {
    std::string names;
    for (const Operation& op : ops_) {
        // Empty until the first name is in, so no comma leads the list.
        if (!names.empty())
            names += ", ";
        names += op.name;
    }
    return names;
}

const OperationList& SceneObjectOperations() {
    static const OperationList list = [] {
        OperationList ops;
        ops.target = detail::HandleSlotFor<SceneObject>();
        ops.Add<&SceneObject::SetActive>("SetActive");
        return ops;
    }();
    return list;
}

}  // namespace engine
