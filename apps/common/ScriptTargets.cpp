/*
 * Turns the name a script gives into a scene object, and from there into a rectangle or a point on
 * the screen. FindInterfaceCentre calls FindInterfaceRect, which calls FindScriptTarget, and the
 * reason for a failure comes back up through the same error string. A name of two identifiers
 * joined by a dot is resolved through the component's Reflect, with FieldLookup picking out one
 * field; other names go to the scene as paths. No result is kept between calls, so each call
 * searches the scene as it then stands.
 */
#include "apps/common/ScriptTargets.h"

#include <cctype>

#include "apps/common/GameSession.h"
#include "engine/ui/RectTransform.h"

namespace app {
namespace {

// Tests the half-open range [begin, end) of s without cutting a substring. An empty range fails,
// which turns down names such as ".field" and "Type.".
bool IsIdentifier(const std::string& s, std::size_t begin, std::size_t end) {
    if (begin >= end)
        return false;
    // The cctype functions are undefined for negative values other than EOF, and char may be
    // signed, hence the cast.
    const unsigned char first = static_cast<unsigned char>(s[begin]);
    if (!std::isalpha(first) && first != '_')
        return false;
    for (std::size_t i = begin + 1; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (!std::isalnum(c) && c != '_')
            return false;
    }
    return true;
}

// Looks for one top-level authored field by name and reads it if it is a reference.
class FieldLookup final : public engine::FieldVisitor {
public:
    explicit FieldLookup(std::string_view wanted) : wanted_(wanted) {}

    // Set for a field of the wanted name whatever its kind. With isReference still false, the
    // field exists but holds something else, which gets an error of its own.
    bool found = false;
    bool isReference = false;
    engine::Object* target = nullptr;

    void Value(std::string_view name, bool&) override { Other(name); }
    void Value(std::string_view name, std::int32_t&) override { Other(name); }
    void Value(std::string_view name, float&) override { Other(name); }
    void Value(std::string_view name, std::string&) override { Other(name); }
    void Value(std::string_view name, engine::Vec2&) override { Other(name); }
    void Value(std::string_view name, engine::Vec3&) override { Other(name); }
    void Value(std::string_view name, engine::Quat&) override { Other(name); }
    void Value(std::string_view name, engine::Color&) override { Other(name); }
    void Enum(std::string_view name, std::int32_t&, const engine::EnumInfo&) override {
        Other(name);
    }
    // An array or record is matched by its own name; its slot is not opened, so names inside it
    // are not looked at.
    void Array(std::string_view name, const engine::ArraySlot&) override { Other(name); }
    void Record(std::string_view name, const engine::RecordSlot&) override { Other(name); }
    void Calls(std::string_view name, engine::AuthoredEvent&) override { Other(name); }
    void Reference(std::string_view name, const engine::RefSlot& slot) override {
        if (found || name != wanted_)
            return;
        found = true;
        isReference = true;
        // May be null: an unset reference still counts as found, and the caller reports it
        // separately.
        target = slot.get(slot.field);
    }

private:
    void Other(std::string_view name) {
        if (!found && name == wanted_)
            found = true;
    }
    std::string_view wanted_;
};

// dynamic_cast on a null pointer gives null, so an unset reference falls through to the final
// return, just as a target of some other type does.
engine::SceneObject* ObjectOf(engine::Object* target) {
    if (auto* object = dynamic_cast<engine::SceneObject*>(target))
        return object;
    if (auto* transform = dynamic_cast<engine::Transform*>(target))
        return &transform->Owner();
    if (auto* component = dynamic_cast<engine::Component*>(target))
        return &component->Owner();
    return nullptr;
}

}  // namespace

bool IsFieldTarget(const std::string& name) {
    const std::size_t dot = name.find('.');
    // For "Menu.play" dot is 4, and the ranges [0, 4) and [5, 9) are tested. "A.b.c" fails at its
    // second dot and "Canvas/Play.x" at the slash, so both are taken as paths.
    return dot != std::string::npos && name.find('.', dot + 1) == std::string::npos &&
           IsIdentifier(name, 0, dot) && IsIdentifier(name, dot + 1, name.size());
}

engine::SceneObject* FindScriptTarget(engine::Scene& scene, const std::string& name,
                                      std::string& error) {
    if (!IsFieldTarget(name)) {
        engine::SceneObject* object = scene.FindObject(name);
        if (object == nullptr)
            error = "no scene object at the path '" + name + "'";
        return object;
    }
    const std::size_t dot = name.find('.');
    const std::string type = name.substr(0, dot);
    const std::string field = name.substr(dot + 1);
    engine::Component* owner = nullptr;
    // Stops at the first component of the type; if that one lacks the field, later ones of the
    // same type are not tried.
    for (engine::Component* c : scene.ComponentsInOrder()) {
        if (c->TypeName() == type) {
            owner = c;
            break;
        }
    }
    if (owner == nullptr) {
        error = "no component of type '" + type + "' in the scene";
        return nullptr;
    }
    FieldLookup lookup(field);
    owner->Reflect(lookup);
    if (!lookup.found) {
        error = "'" + type + "' has no authored field '" + field + "'";
        return nullptr;
    }
    if (!lookup.isReference) {
        error = "field '" + name + "' is not a reference to an object";
        return nullptr;
    }
    engine::SceneObject* object = ObjectOf(lookup.target);
    if (object == nullptr)
        error = "field '" + name + "' refers to no scene object";
    return object;
}

std::optional<engine::Rect> FindInterfaceRect(engine::Scene& scene, const std::string& name,
                                              std::string& error) {
    engine::SceneObject* object = FindScriptTarget(scene, name, error);
    if (object == nullptr)
        return std::nullopt;
    const auto* rect = object->GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        error = "'" + name + "' is not an interface element (no RectTransform on '" +
                object->Path() + "')";
        return std::nullopt;
    }
    // An inactive element can still have a RectTransform, so without this test a script would get
    // a place on the screen for it.
    if (!object->ActiveInHierarchy()) {
        // Made once, by the first call to get here. The tag adds a hint to the message and does
        // not change the result.
        static const engine::TagId development = engine::MakeTag(kDevelopmentTag);
        error = "'" + name + "' is not on the screen: '" + object->Path() + "' is inactive" +
                (object->CompareTag(development) ? " (a developer control: shown with --dev)" : "");
        return std::nullopt;
    }
    return rect->ScreenRect();
}

std::optional<engine::Vec2> FindInterfaceCentre(engine::Scene& scene, const std::string& name,
                                                std::string& error) {
    const std::optional<engine::Rect> rect = FindInterfaceRect(scene, name, error);
    return rect ? std::optional<engine::Vec2>(rect->Center()) : std::nullopt;
}

}  // namespace app
