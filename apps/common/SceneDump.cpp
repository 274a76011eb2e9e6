#include "apps/common/SceneDump.h"

#include <nlohmann/json.hpp>

#include "engine/render/AnimationController.h"
#include "engine/ui/TextLabel.h"

namespace app {
namespace {

using OrderedJson = nlohmann::ordered_json;

OrderedJson Vec(engine::Vec3 v) {
    return OrderedJson::array({v.x, v.y, v.z});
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
        if (!animation->CurrentStateName().empty())
            entry["animation"] = animation->CurrentStateName();
    }
    if (const auto* label = object.GetComponent<engine::TextLabel>())
        entry["text"] = label->Text();
    out.push_back(std::move(entry));
    for (const engine::SceneObject* child : object.Children())
        DumpObject(*child, out);
}

}  // namespace

std::string DumpScene(const engine::Scene& scene, double time) {
    OrderedJson doc;
    doc["time"] = time;
    doc["objects"] = OrderedJson::array();
    for (const engine::SceneObject* root : scene.Roots())
        DumpObject(*root, doc["objects"]);
    return doc.dump();
}

}  // namespace app
