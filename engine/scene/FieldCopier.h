// Copies the authored fields of one object onto another of the same type.
//
// The source is visited once to record where each field lives, then the
// destination is visited in the same order and each field is assigned from its
// recorded source. Arrays are resized to the source's length first. References
// pass through a remap, which lets a copied subtree point into itself; so do the
// targets and reference arguments of authored events.
#pragma once

#include <functional>

#include "engine/reflect/FieldVisitor.h"

namespace engine {

using ObjectRemap = std::function<Object*(Object*)>;

// Both visits must list the same fields: call with two objects of one type.
void CopyFields(const std::function<void(FieldVisitor&)>& visitSource,
                const std::function<void(FieldVisitor&)>& visitTarget, const ObjectRemap& remap);

template <class R>
void CopyReflected(R& source, R& target, const ObjectRemap& remap) {
    CopyFields([&](FieldVisitor& v) { source.Reflect(v); },
               [&](FieldVisitor& v) { target.Reflect(v); }, remap);
}

}  // namespace engine
