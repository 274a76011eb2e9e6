/*
 * Keeps the waiting units in one queue per kind: Add switches a unit off and appends it, TakeIdle
 * pops from the front for Get.
 */
#include "game/Pool/Pool.h"

IPoolable* Pool::TakeIdle(UnitType type) {
    const auto list = pullableLists.find(type);
    if (list == pullableLists.end())
        return nullptr;
    std::deque<Idle>& idle = list->second;
    while (!idle.empty()) {
        // The handle decides first, because the raw pointer dangles once the unit is destroyed.
        IPoolable* unit = idle.front().component ? idle.front().unit : nullptr;
        idle.pop_front();
        if (unit != nullptr)
            return unit;
    }
    return nullptr;
}

void Pool::Add(IPoolable* unit) {
    if (unit == nullptr)
        return;
    unit->Off();
    auto* component = dynamic_cast<engine::Component*>(unit);
    if (component == nullptr) {
        engine::Log::Error("a pooled unit must be a component", this);
        return;
    }
    pullableLists[unit->Type()].push_back({unit, component});
}
