// Authored fields, declared once per type and visited by loaders, copiers and dumps.
//
// A component, settings asset or plain record lists its authored fields in
//   void Reflect(engine::FieldVisitor& v) { v.Field("_speed", _speed); ... }
// in declaration order. The member initialiser is the field's default: a loader
// leaves a field that the file does not mention at that value. Field() sorts a
// member into one of a few shapes (value, enumeration, reference, array, record,
// calls) so that every visitor handles every authored type:
//   values      bool, 32-bit int, float, string, Vec2, Vec3, Quat, Color
//   enumeration any 32-bit enum declared with ENGINE_ENUM
//   reference   T* or Handle<T> to a SceneObject, Transform, Component or Asset type
//   array       std::vector of any of these
//   record      any type with a Reflect(FieldVisitor&) member
//   calls       AuthoredEvent, a list of operation calls (scene/AuthoredEvent.h)
// Every authored number also declares the range it must lie in, beside the field:
//   v.Field("_speed", _speed, engine::Bounds{0.f, 100.f});  // units per second
// (for a vector, each component). Readers of files refuse a value outside it;
// writers, copiers and dumps see a plain value. A reference the type cannot work
// without says so beside its field, once:
//   v.Field("_settings", _settings, engine::kRequired);
// and the content loader reports it when it is left empty ("must refer to
// something"), with file, object and field, before the type's own Validate.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/reflect/EnumInfo.h"

namespace engine {

class Object;
class SceneObject;
class Transform;
class Component;
class Asset;
class AuthoredEvent;
class OperationList;  // a type's operations for authored events (scene/Operations.h)
class FieldVisitor;
template <class T>
class Handle;  // scene/Handle.h

enum class RefKind { SceneObject, Transform, Component, Asset };

// A reference member, type-erased: read it, write it, and find a fitting target.
struct RefSlot {
    RefKind kind = RefKind::SceneObject;
    bool required = false;      // declared with kRequired: content must fill it
    std::string_view typeName;  // the expected type, for messages
    void* field = nullptr;
    Object* (*get)(const void* field) = nullptr;
    // Stores `target` when it is of the expected type (or null); false otherwise.
    bool (*set)(void* field, Object* target) = nullptr;
    // For component references: the first component of the expected type on an object.
    Component* (*findOn)(SceneObject& object) = nullptr;
};

struct ArraySlot {
    void* field = nullptr;
    std::size_t (*size)(const void* field) = nullptr;
    void (*resize)(void* field, std::size_t count) = nullptr;
    // Visits element `index` as a field with an empty name.
    void (*visitElement)(void* field, std::size_t index, FieldVisitor& v) = nullptr;
};

struct RecordSlot {
    void* field = nullptr;
    void (*visit)(void* field, FieldVisitor& v) = nullptr;
};

// The closed range [min, max] of a number; floats must also be finite.
template <class T>
struct Bounds {
    T min;
    T max;
    bool Contains(T v) const { return v >= min && v <= max; }
};
// Lets Bounds{0.f, 100.f} name its type (clang 14 does not deduce it for aggregates).
template <class T>
Bounds(T, T) -> Bounds<T>;

// Marks a reference field that content must fill (see above).
struct Required {};
inline constexpr Required kRequired{};

template <class T>
concept Reflectable = requires(T& t, FieldVisitor& v) {
    t.Reflect(v);
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};

template <class T>
constexpr RefKind KindOf();
template <class T>
std::string_view RefTypeName();
template <class T>
Component* FindComponentOn(SceneObject& object);
}  // namespace detail

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Value(std::string_view name, bool& v) = 0;
    virtual void Value(std::string_view name, std::int32_t& v) = 0;
    virtual void Value(std::string_view name, float& v) = 0;
    virtual void Value(std::string_view name, std::string& v) = 0;
    virtual void Value(std::string_view name, Vec2& v) = 0;
    virtual void Value(std::string_view name, Vec3& v) = 0;
    virtual void Value(std::string_view name, Quat& v) = 0;
    virtual void Value(std::string_view name, Color& v) = 0;
    virtual void Enum(std::string_view name, std::int32_t& v, const EnumInfo& info) = 0;
    virtual void Reference(std::string_view name, const RefSlot& slot) = 0;
    virtual void Array(std::string_view name, const ArraySlot& slot) = 0;
    virtual void Record(std::string_view name, const RecordSlot& slot) = 0;
    // A number with its range. Visitors that read values check the range; the
    // others keep these defaults and see a plain Value.
    virtual void Bounded(std::string_view name, std::int32_t& v, Bounds<std::int32_t>) {
        Value(name, v);
    }
    virtual void Bounded(std::string_view name, float& v, Bounds<float>) { Value(name, v); }
    virtual void Bounded(std::string_view name, Vec2& v, Bounds<float>) { Value(name, v); }
    virtual void Bounded(std::string_view name, Vec3& v, Bounds<float>) { Value(name, v); }
    virtual void Calls(std::string_view name, AuthoredEvent& event) = 0;

    template <class T>
    void Field(std::string_view name, T& member);
    // A 32-bit integer, a float or a vector whose values (components) lie in `bounds`.
    template <class T, class B>
    void Field(std::string_view name, T& member, Bounds<B> bounds);
    // A reference (T* or Handle<T>) that content must fill.
    template <class T>
    void Field(std::string_view name, T& member, Required);
};

// A visitor for what lies around the plain values (references, authored calls,
// the shape of lists and records): every value and enumeration passes by.
class ValuesPassedBy : public FieldVisitor {
public:
    void Value(std::string_view, bool&) override {}
    void Value(std::string_view, std::int32_t&) override {}
    void Value(std::string_view, float&) override {}
    void Value(std::string_view, std::string&) override {}
    void Value(std::string_view, Vec2&) override {}
    void Value(std::string_view, Vec3&) override {}
    void Value(std::string_view, Quat&) override {}
    void Value(std::string_view, Color&) override {}
    void Enum(std::string_view, std::int32_t&, const EnumInfo&) override {}
};

template <class T>
RefSlot MakeRefSlot(T& member);

template <class T>
void FieldVisitor::Field(std::string_view name, T& member) {
    if constexpr (std::is_same_v<T, AuthoredEvent>) {
        Calls(name, member);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == sizeof(std::int32_t), "content enumerations are 32-bit");
        Enum(name, reinterpret_cast<std::int32_t&>(member), EnumInfoOf<T>());
    } else if constexpr (std::is_pointer_v<T> || detail::IsHandle<T>::value) {
        Reference(name, MakeRefSlot(member));
    } else if constexpr (detail::IsVector<T>::value) {
        ArraySlot slot;
        slot.field = &member;
        slot.size = [](const void* f) { return static_cast<const T*>(f)->size(); };
        slot.resize = [](void* f, std::size_t n) { static_cast<T*>(f)->resize(n); };
        slot.visitElement = [](void* f, std::size_t i, FieldVisitor& v) {
            v.Field(std::string_view{}, (*static_cast<T*>(f))[i]);
        };
        Array(name, slot);
    } else if constexpr (Reflectable<T>) {
        RecordSlot slot;
        slot.field = &member;
        slot.visit = [](void* f, FieldVisitor& v) { static_cast<T*>(f)->Reflect(v); };
        Record(name, slot);
    } else {
        Value(name, member);
    }
}

template <class T, class B>
void FieldVisitor::Field(std::string_view name, T& member, Bounds<B> bounds) {
    static_assert(std::is_arithmetic_v<B>, "bounds are numbers");
    if constexpr (std::is_same_v<T, std::int32_t>) {
        static_assert(std::is_integral_v<B>, "an integer field has integer bounds");
        Bounded(name, member,
                Bounds<std::int32_t>{static_cast<std::int32_t>(bounds.min),
                                     static_cast<std::int32_t>(bounds.max)});
    } else {
        static_assert(
            std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3>,
            "bounds apply to 32-bit integers, floats and vectors");
        Bounded(name, member,
                Bounds<float>{static_cast<float>(bounds.min), static_cast<float>(bounds.max)});
    }
}

template <class T>
void FieldVisitor::Field(std::string_view name, T& member, Required) {
    static_assert(std::is_pointer_v<T> || detail::IsHandle<T>::value,
                  "only a reference can be required");
    RefSlot slot = MakeRefSlot(member);
    slot.required = true;
    Reference(name, slot);
}

}  // namespace engine
