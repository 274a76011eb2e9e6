/*
 * Serialises a scene to JSON by walking its objects depth first from each root. Every object
 * becomes a flat entry in one shared array, so nesting shows only in its path. Components are told
 * apart by dynamic type, and the kinds that qualify add entries of their own. Keys come out in the
 * order they are assigned, because ordered_json keeps insertion order.
 */
#include "apps/common/SceneDump.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"

namespace app {
namespace {

using OrderedJson = nlohmann::ordered_json;

OrderedJson Vec(engine::Vec3 v) {
    return OrderedJson::array({v.x, v.y, v.z});
}

// The entry of a component whose enabled flag shows on screen or in the sound, or null.
OrderedJson SwitchedComponent(const engine::Component& c) {
    // Stays null until a key is assigned; DumpObject tells a skipped component from a listed one
    // by that.
    OrderedJson entry;
    // The casts also match derived classes, so a subclass of Collider is listed without being
    // named here.
    const bool switched = dynamic_cast<const engine::Canvas*>(&c) != nullptr ||
                          dynamic_cast<const engine::Camera*>(&c) != nullptr ||
                          dynamic_cast<const engine::MeshRenderer*>(&c) != nullptr ||
                          dynamic_cast<const engine::SpriteRenderer*>(&c) != nullptr ||
                          dynamic_cast<const engine::Collider*>(&c) != nullptr ||
                          dynamic_cast<const engine::BoxCollider2D*>(&c) != nullptr;
    const auto* audio = dynamic_cast<const engine::AudioSource*>(&c);
    const auto* effect = dynamic_cast<const engine::ParticleEffect*>(&c);
    if (!switched && audio == nullptr && effect == nullptr)
        return entry;
    entry["type"] = c.TypeName();
    entry["enabled"] = c.Enabled();
    if (audio != nullptr) {
        entry["clip"] = audio->clip != nullptr ? audio->clip->Name() : std::string();
        entry["playing"] = audio->IsPlaying();
    }
    if (effect != nullptr)
        entry["emitting"] = effect->IsPlaying();
    return entry;
}

void DumpObject(const engine::SceneObject& object, OrderedJson& out) {
    const engine::Transform& t = object.GetTransform();
    OrderedJson entry;
    entry["path"] = object.Path();
    entry["active"] = object.ActiveInHierarchy();
    entry["position"] = Vec(t.Position());
    entry["rotation"] = Vec(t.EulerAngles());
    entry["scale"] = Vec(t.LocalScale());
    entry["tag"] = object.Tag();
    entry["layer"] = object.Layer();
    if (const auto* animation = object.GetComponent<engine::AnimationController>()) {
        // An empty state name leaves the key out.
        if (!animation->CurrentStateName().empty())
            entry["animation"] = animation->CurrentStateName();
    }
    if (const auto* label = object.GetComponent<engine::TextLabel>())
        entry["text"] = label->Text();
    OrderedJson components = OrderedJson::array();
    for (const auto& c : object.Components()) {
        if (OrderedJson e = SwitchedComponent(*c); !e.is_null())
            components.push_back(std::move(e));
    }
    if (!components.empty())
        entry["components"] = std::move(components);
    // Appended before the children are visited, so a parent precedes its descendants; entry is
    // moved from here.
    out.push_back(std::move(entry));
    for (const engine::SceneObject* child : object.Children())
        DumpObject(*child, out);
}

}  // namespace

std::string DumpScene(const engine::Scene& scene, double time) {
    OrderedJson doc;
    doc["time"] = time;
    // Set before the walk, so a scene without roots still gives an empty array. The walk holds a
    // reference into doc, and ordered_json stores its keys in a vector, so adding a key to doc
    // meanwhile could leave it dangling.
    doc["objects"] = OrderedJson::array();
    for (const engine::SceneObject* root : scene.Roots())
        DumpObject(*root, doc["objects"]);
    // Without an indent argument dump writes a single line; it throws if a string is not valid
    // UTF-8.
    return doc.dump();
}

}  // namespace app
