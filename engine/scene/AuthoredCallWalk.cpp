#include "engine/scene/AuthoredCallWalk.h"

#include "engine/reflect/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

class CallWalk final : public ValuesPassedBy {
public:
    explicit CallWalk(const std::function<void(const AuthoredCall&)>& visit) : visit_(visit) {}

    void Reference(std::string_view, const RefSlot&) override {}
    void Array(std::string_view, const ArraySlot& slot) override {
        const std::size_t count = slot.size(slot.field);
        for (std::size_t i = 0; i < count; ++i)
            slot.visitElement(slot.field, i, *this);
    }
    void Record(std::string_view, const RecordSlot& slot) override {
        slot.visit(slot.field, *this);
    }
    void Calls(std::string_view, AuthoredEvent& event) override {
        for (const AuthoredCall& call : event.Calls())
            visit_(call);
    }

private:
    const std::function<void(const AuthoredCall&)>& visit_;
};

void WalkTree(const SceneObject& object, CallWalk& walk) {
    for (const auto& c : object.Components())
        c->Reflect(walk);
    for (const SceneObject* child : object.Children())
        WalkTree(*child, walk);
}

}  // namespace

void ForEachAuthoredCallUnder(const SceneObject& root,
                              const std::function<void(const AuthoredCall&)>& visit) {
    CallWalk walk(visit);
    WalkTree(root, walk);
}

void ForEachAuthoredCall(const std::vector<Component*>& components,
                         const std::function<void(const AuthoredCall&)>& visit) {
    CallWalk walk(visit);
    for (Component* c : components)
        c->Reflect(walk);
}

}  // namespace engine
