// Visits every authored call of some components (AuthoredEvent.h): the calls of
// their events, in the events of their records and lists too, in field order.
// For services that size what they will make by what content asks of them
// (Scene::ReserveCopies at load); it reads fields only and changes nothing.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/AuthoredEvent.h"

namespace engine {

class Component;
class SceneObject;

void ForEachAuthoredCall(const std::vector<Component*>& components,
                         const std::function<void(const AuthoredCall&)>& visit);
// The calls of every component of `root` and of the objects below it, active or not.
void ForEachAuthoredCallUnder(const SceneObject& root,
                              const std::function<void(const AuthoredCall&)>& visit);

}  // namespace engine
