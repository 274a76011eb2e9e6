/*
 * Builds the objects physics tests need and records what their hooks report. The contact and
 * trigger hooks of Reports all pass through Note, which turns each call into one line of text that
 * the two counting methods, or a test comparing the whole log, read later.
 */
#include "tests/engine/physics/PhysicsScene.h"

#include <algorithm>

namespace physics_test {

int Reports::Count(const std::string& entry) const {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

// Compares the space after the hook's name too, so "Enter" looks for "Enter " at the start and
// does not count a longer hook name that begins the same way.
int Reports::CountHook(const std::string& hook) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& e) {
        return e.compare(0, hook.size() + 1, hook + " ") == 0;
    }));
}

void Reports::OnContactBegin(const engine::Contact& c) {
    // Kept as a copy for tests to read after the callback has returned; the next begin or end
    // overwrites it.
    lastContact = c;
    Note("Begin", *c.otherCollider);
}

void Reports::OnContactEnd(const engine::Contact& c) {
    lastContact = c;
    Note("End", *c.otherCollider);
}

void Reports::Note(const char* hook, const engine::Collider& other) {
    log.push_back(std::string(hook) + " " + other.Owner().Name());
    // The journal can be shared by several recorders to show the order of reports between objects,
    // hence the owner's name in front.
    if (journal != nullptr)
        journal->push_back(Owner().Name() + ": " + log.back());
}

engine::SceneObject& Box(engine::Scene& scene, const std::string& name, engine::Vec3 position,
                         engine::Vec3 size, bool trigger) {
    engine::SceneObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(position);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return o;
}

engine::SceneObject& Ball(engine::Scene& scene, const std::string& name, engine::Vec3 position,
                          float radius, bool trigger) {
    engine::SceneObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(position);
    auto& ball = o.AddComponent<engine::SphereCollider>();
    ball.SetRadius(radius);
    ball.SetTrigger(trigger);
    return o;
}

engine::Rigidbody& Body(engine::SceneObject& object, float mass, bool gravity, bool kinematic) {
    auto& body = object.AddComponent<engine::Rigidbody>();
    body.SetMass(mass);
    body.SetUseGravity(gravity);
    body.SetKinematic(kinematic);
    return body;
}

}  // namespace physics_test
