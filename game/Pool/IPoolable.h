// The contract of a unit that the object pool hands out and takes back. A unit
// class is a component that also derives from IPoolable.
#pragma once

#include "game/Pool/UnitType.h"

namespace engine {
class Transform;
}

class IPoolable {
public:
    virtual ~IPoolable() = default;

    // The kind under which the unit is pooled; read when it is returned.
    virtual UnitType Type() const = 0;
    // The unit's transform; may be null.
    virtual engine::Transform* Transform() = 0;
    // Takes the unit out of play; the pool calls it when the unit is returned.
    virtual void Off() = 0;
    // Makes the unit ready for a new use; the pool calls it every time it hands the unit out.
    virtual void Reset() = 0;
};
