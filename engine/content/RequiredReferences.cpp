/*
 * Walks a reflected value field by field while path_ holds the place reached. Array and Record
 * extend path_, pass this same visitor into the slot, then put the outer path back, so nested
 * references report their full path and later siblings start clean.
 */
#include "engine/content/RequiredReferences.h"

#include <string>

namespace engine {

std::string RequiredReferences::PathOf(std::string_view name) const {
    // An empty name adds no dot, so what is visited that way reports under the enclosing path
    // alone.
    if (name.empty())
        return path_;
    if (path_.empty())
        return std::string(name);
    return path_ + "." + std::string(name);
}

void RequiredReferences::Reference(std::string_view name, const RefSlot& slot) {
    if (slot.required && slot.get(slot.field) == nullptr)
        report_.Error(PathOf(name), "must refer to something");
}

void RequiredReferences::Array(std::string_view name, const ArraySlot& slot) {
    const std::string outer = path_;
    const std::string array = PathOf(name);
    const std::size_t count = slot.size(slot.field);
    for (std::size_t i = 0; i < count; ++i) {
        path_ = array + "[" + std::to_string(i) + "]";
        slot.visitElement(slot.field, i, *this);
    }
    path_ = outer;
}

void RequiredReferences::Record(std::string_view name, const RecordSlot& slot) {
    const std::string outer = path_;
    path_ = PathOf(name);
    slot.visit(slot.field, *this);
    path_ = outer;
}

}  // namespace engine
