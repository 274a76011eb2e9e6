/*
 * Copies fields by visiting two objects in turn with two visitors that share one flat list.
 * Recorder notes the address, reference slot or element count of what the source lists; Replayer
 * then walks the target, taking the next item at each step and assigning from it. Nothing is
 * matched by name: position and kind tie a target field to its source, so both visits must run in
 * the same order, and the source has to stay as it is until the second visit ends.
 */
#include "engine/scene/FieldCopier.h"

#include <cassert>
#include <utility>
#include <vector>

#include "engine/scene/AuthoredEvent.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

enum class ItemKind { Value, Enum, Reference, Array, Record, Calls };

// source serves Value, Enum and Calls items, ref serves Reference and count serves Array; a Record
// item carries no data and just keeps the two visits in step.
struct Item {
    explicit Item(ItemKind k) : kind(k) {}
    ItemKind kind;
    const void* source = nullptr;
    RefSlot ref;
    std::size_t count = 0;
};

class Recorder final : public FieldVisitor {
public:
    explicit Recorder(std::vector<Item>& list) : items(list) { items.clear(); }
    std::vector<Item>& items;

    void Value(std::string_view, bool& v) override { Add(ItemKind::Value, &v); }
    void Value(std::string_view, std::int32_t& v) override { Add(ItemKind::Value, &v); }
    void Value(std::string_view, float& v) override { Add(ItemKind::Value, &v); }
    void Value(std::string_view, std::string& v) override { Add(ItemKind::Value, &v); }
    void Value(std::string_view, Vec2& v) override { Add(ItemKind::Value, &v); }
    void Value(std::string_view, Vec3& v) override { Add(ItemKind::Value, &v); }
    void Value(std::string_view, Quat& v) override { Add(ItemKind::Value, &v); }
    void Value(std::string_view, Color& v) override { Add(ItemKind::Value, &v); }
    void Enum(std::string_view, std::int32_t& v, const EnumInfo&) override {
        Add(ItemKind::Enum, &v);
    }
    void Reference(std::string_view, const RefSlot& slot) override {
        Item item(ItemKind::Reference);
        item.ref = slot;
        items.push_back(item);
    }
    // Puts the count first and the elements' own items right behind it, the order in which
    // Replayer::Array takes them. An array of three floats gives one Array item with count 3, then
    // three Value items.
    void Array(std::string_view, const ArraySlot& slot) override {
        Item item(ItemKind::Array);
        item.count = slot.size(slot.field);
        items.push_back(item);
        for (std::size_t i = 0; i < item.count; ++i)
            slot.visitElement(slot.field, i, *this);
    }
    void Record(std::string_view, const RecordSlot& slot) override {
        items.emplace_back(ItemKind::Record);
        slot.visit(slot.field, *this);
    }
    void Calls(std::string_view, AuthoredEvent& event) override { Add(ItemKind::Calls, &event); }

private:
    void Add(ItemKind kind, const void* source) {
        Item item(kind);
        item.source = source;
        items.push_back(item);
    }
};

class Replayer final : public FieldVisitor {
public:
    Replayer(const std::vector<Item>& items, const ObjectRemap& remap)
        : items_(items), remap_(remap) {}

    void Value(std::string_view, bool& v) override { Assign(v); }
    void Value(std::string_view, std::int32_t& v) override { Assign(v); }
    void Value(std::string_view, float& v) override { Assign(v); }
    void Value(std::string_view, std::string& v) override { Assign(v); }
    void Value(std::string_view, Vec2& v) override { Assign(v); }
    void Value(std::string_view, Vec3& v) override { Assign(v); }
    void Value(std::string_view, Quat& v) override { Assign(v); }
    void Value(std::string_view, Color& v) override { Assign(v); }
    void Enum(std::string_view, std::int32_t& v, const EnumInfo&) override {
        v = *static_cast<const std::int32_t*>(Next(ItemKind::Enum).source);
    }
    void Reference(std::string_view, const RefSlot& slot) override {
        const Item& item = Next(ItemKind::Reference);
        slot.set(slot.field, Remapped(item.ref.get(item.ref.field)));
    }
    void Array(std::string_view, const ArraySlot& slot) override {
        const std::size_t count = Next(ItemKind::Array).count;
        slot.resize(slot.field, count);
        for (std::size_t i = 0; i < count; ++i)
            slot.visitElement(slot.field, i, *this);
    }
    void Record(std::string_view, const RecordSlot& slot) override {
        Next(ItemKind::Record);
        slot.visit(slot.field, *this);
    }
    void Calls(std::string_view, AuthoredEvent& event) override {
        const auto& source = *static_cast<const AuthoredEvent*>(Next(ItemKind::Calls).source);
        event.Calls() = source.Calls();
        for (AuthoredCall& call : event.Calls()) {
            // A call whose service has a find function starts in the copy without a target; any
            // other target goes through the remap, so a call to an object inside the copied tree
            // reaches its copy.
            call.target = call.service.find != nullptr ? nullptr : Remapped(call.target.Get());
            call.argument.reference = Remapped(call.argument.reference.Get());
            call.service.scope = static_cast<SceneObject*>(Remapped(call.service.scope.Get()));
            call.service.missed = false;
        }
    }

private:
    // Hands out the items in recorded order. Callers cast source to the type of their own field,
    // so a target visit that differs from the source visit would read an address as the wrong
    // type.
    const Item& Next(ItemKind kind) {
        assert(cursor_ < items_.size() && items_[cursor_].kind == kind);
        (void)kind;
        return items_[cursor_++];
    }
    Object* Remapped(Object* target) const {
        // A null reference stays null, and an empty remap leaves references as they are.
        return target != nullptr && remap_ ? remap_(target) : target;
    }
    template <class T>
    void Assign(T& target) {
        target = *static_cast<const T*>(Next(ItemKind::Value).source);
    }

    const std::vector<Item>& items_;
    const ObjectRemap& remap_;
    std::size_t cursor_ = 0;
};

}  // namespace

void CopyFields(const std::function<void(FieldVisitor&)>& visitSource,
                const std::function<void(FieldVisitor&)>& visitTarget, const ObjectRemap& remap) {
    // The list keeps its capacity from copy to copy (copying never nests: a visit
    // only lists fields); one made here serves a copy made while it is in use.
    static std::vector<Item> kept;
    static bool inUse = false;
    std::vector<Item> own;
    // The outer call gets false here and takes kept; a call made inside it gets true and takes
    // own, so the outer list is not cleared halfway. Writing nested back at the end keeps the flag
    // true until the outer call finishes.
    const bool nested = std::exchange(inUse, true);
    Recorder recorder(nested ? own : kept);
    visitSource(recorder);
    Replayer replayer(recorder.items, remap);
    visitTarget(replayer);
    inUse = nested;
}

}  // namespace engine
