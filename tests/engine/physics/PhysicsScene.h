// Helpers for physics scenario tests: building boxes, spheres and bodies in a
// live scene, and a component that records the contact and trigger reports its
// object receives.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

namespace physics_test {

// Reports as "<Hook> <other object's name>", in the order received; also as
// "<own name>: <Hook> <other>" in `journal` when one is set.
class Reports : public engine::Component {
    ENGINE_COMPONENT(Reports)

    std::vector<std::string> log;
    std::vector<std::string>* journal = nullptr;
    engine::Contact lastContact;

    int Count(const std::string& entry) const;
    int CountHook(const std::string& hook) const;

protected:
    void OnContactBegin(const engine::Contact& c) override;
    void OnContactEnd(const engine::Contact& c) override;
    void OnTriggerEnter(engine::Collider& other) override { Note("Enter", other); }
    void OnTriggerStay(engine::Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("Exit", other); }

private:
    void Note(const char* hook, const engine::Collider& other);
};

engine::SceneObject& Box(engine::Scene& scene, const std::string& name, engine::Vec3 position,
                         engine::Vec3 size, bool trigger = false);
engine::SceneObject& Ball(engine::Scene& scene, const std::string& name, engine::Vec3 position,
                          float radius, bool trigger = false);
// A body on the object; kinematic bodies and bodies without gravity stay put.
engine::Rigidbody& Body(engine::SceneObject& object, float mass = 1.f, bool gravity = true,
                        bool kinematic = false);

}  // namespace physics_test
