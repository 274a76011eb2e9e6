// Operations: what authored events call on a component (AuthoredEvent.h).
//
// A component type declares its operations once, beside its fields:
//   static void Operations(engine::OperationList& ops) {
//       ops.Add<&AudioSource::Play>("Play");
//       ops.Add("PlayOnce", +[](SoundManager& s, const std::string& clip) {
//           s.PlaySound(clip, false);
//       });
//   }
// and TypeRegistry::RegisterComponent collects them (OperationsOf<T>). A derived
// type that declares none has its base's; one that declares its own calls its
// base's Operations first to keep them. Every component type also has
// "SetEnabled" (bool); the scene object's own operations are listed under
// "SceneObject" ("SetActive", bool).
//
// An operation takes no argument or one of these, which fixes how content writes
// the constant:
//   bool                      true or false
//   std::int32_t              a 32-bit integer
//   float                     a number
//   const std::string& or std::string_view   a string
//   NameId                    a string, passed as its stable hash (animation parameters)
//   an ENGINE_ENUM type       the name of one of its values
//   T* (a SceneObject, Transform, component or asset type)   a reference, or null
// A string is never taken by value, so a call allocates nothing. Operation
// names are string literals (the lists live as long as the program). An
// operation may add a check of the constant against its target at load
// (CheckArgument; the content loader runs it), for what content can get wrong
// that only the target knows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/reflect/EnumInfo.h"
#include "engine/scene/AuthoredEvent.h"
#include "engine/scene/RefSlot.h"
#include "engine/scene/Scene.h"

namespace engine {

enum class ArgumentKind : std::int32_t { None, Bool, Int, Float, String, Enum, Reference };

// A name that an operation needs only as an id (StableHash), hashed at load.
struct NameId {
    std::int32_t id = 0;
};

struct Operation {
    std::string_view name;
    ArgumentKind argument = ArgumentKind::None;
    const EnumInfo* enumInfo = nullptr;  // Enum: the names content may write
    // Reference: the expected target (kind, type name, set); its field is unset.
    RefSlot reference;
    void (*invoke)(const Operation& self, Object& target,
                   const AuthoredArgument& argument) = nullptr;
    void (*function)() = nullptr;  // the free function behind `invoke`, type-erased
    // Optional: what is wrong with a call's constant for this target ("" when
    // nothing), run by the loader once the content's references are resolved.
    std::string (*check)(const Operation& self, const Object& target,
                         const AuthoredArgument& argument) = nullptr;
    void (*checkFunction)() = nullptr;  // the function behind `check`, type-erased
};

namespace detail {

template <class A>
constexpr ArgumentKind ArgumentKindOf() {
    using D = std::remove_cvref_t<A>;
    static_assert(!std::is_same_v<A, std::string>,
                  "take strings as const std::string& or std::string_view");
    if constexpr (std::is_same_v<D, bool>) {
        return ArgumentKind::Bool;
    } else if constexpr (std::is_same_v<D, std::int32_t>) {
        return ArgumentKind::Int;
    } else if constexpr (std::is_same_v<D, float>) {
        return ArgumentKind::Float;
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view> ||
                         std::is_same_v<D, NameId>) {
        return ArgumentKind::String;
    } else if constexpr (std::is_enum_v<D>) {
        return ArgumentKind::Enum;
    } else {
        static_assert(std::is_pointer_v<D> &&
                          std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>,
                      "an operation argument is bool, int32, float, a string, NameId, an "
                      "enumeration or a pointer to a scene object, transform, component or asset");
        return ArgumentKind::Reference;
    }
}

template <class A>
decltype(auto) ArgumentAs(const AuthoredArgument& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) {
        return a.boolean;
    } else if constexpr (std::is_same_v<D, std::int32_t>) {
        return a.integer;
    } else if constexpr (std::is_same_v<D, float>) {
        return a.real;
    } else if constexpr (std::is_same_v<D, std::string>) {
        return static_cast<const std::string&>(a.text);
    } else if constexpr (std::is_same_v<D, std::string_view>) {
        return std::string_view(a.text);
    } else if constexpr (std::is_same_v<D, NameId>) {
        return NameId{a.textId};
    } else if constexpr (std::is_enum_v<D>) {
        return static_cast<D>(a.integer);
    } else {
        // The loader stored only objects of the pointee type (or null).
        return static_cast<D>(a.reference.Get());
    }
}

// A slot over a Handle<Object> that accepts only objects of type T.
template <class T>
RefSlot HandleSlotFor() {
    RefSlot slot;
    slot.kind = KindOf<T>();
    slot.typeName = RefTypeName<T>();
    slot.get = [](const void* f) -> Object* {
        return static_cast<const Handle<Object>*>(f)->Get();
    };
    slot.set = [](void* f, Object* target) {
        if (target != nullptr && CastTarget<T>(target) == nullptr)
            return false;
        *static_cast<Handle<Object>*>(f) = target;
        return true;
    };
    slot.findOn = &FindComponentOn<T>;
    return slot;
}

template <class M>
struct MemberTraits;
template <class R, class C>
struct MemberTraits<R (C::*)()> {
    using Class = C;
    static constexpr bool kTakesArgument = false;
    using Argument = void;
};
template <class R, class C>
struct MemberTraits<R (C::*)() const> : MemberTraits<R (C::*)()> {};
template <class R, class C, class A>
struct MemberTraits<R (C::*)(A)> {
    using Class = C;
    static constexpr bool kTakesArgument = true;
    using Argument = A;
};
template <class R, class C, class A>
struct MemberTraits<R (C::*)(A) const> : MemberTraits<R (C::*)(A)> {};

}  // namespace detail

class OperationList {
public:
    // A member function of the type (or of a base) with no argument or one.
    template <auto Method>
    void Add(std::string_view name) {
        using Traits = detail::MemberTraits<decltype(Method)>;
        using C = typename Traits::Class;
        Operation op = Describe<typename Traits::Argument>(name);
        op.invoke = [](const Operation&, Object& target, const AuthoredArgument& argument) {
            C& object = static_cast<C&>(target);
            if constexpr (Traits::kTakesArgument) {
                (object.*Method)(detail::ArgumentAs<typename Traits::Argument>(argument));
            } else {
                (void)argument;
                (object.*Method)();
            }
        };
        ops_.push_back(op);
    }
    // A free function or a captureless lambda (written +[](C& c) {...}).
    template <class C>
    void Add(std::string_view name, void (*function)(C&)) {
        Operation op = Describe<void>(name);
        op.function = reinterpret_cast<void (*)()>(function);
        op.invoke = [](const Operation& self, Object& target, const AuthoredArgument&) {
            reinterpret_cast<void (*)(C&)>(self.function)(static_cast<C&>(target));
        };
        ops_.push_back(op);
    }
    template <class C, class A>
    void Add(std::string_view name, void (*function)(C&, A)) {
        Operation op = Describe<A>(name);
        op.function = reinterpret_cast<void (*)()>(function);
        op.invoke = [](const Operation& self, Object& target, const AuthoredArgument& argument) {
            reinterpret_cast<void (*)(C&, A)>(self.function)(static_cast<C&>(target),
                                                             detail::ArgumentAs<A>(argument));
        };
        ops_.push_back(op);
    }

    // Gives the operation added last a load-time check of the constant that
    // content writes for it against the call's target (a group number the target
    // has): `check` returns what is wrong, or "" when nothing is. A call made by
    // code is not checked; the operation itself still refuses what it cannot do.
    template <class C, class A>
    void CheckArgument(std::string (*check)(const C& target, A argument)) {
        Operation& op = ops_.back();
        op.checkFunction = reinterpret_cast<void (*)()>(check);
        op.check = [](const Operation& self, const Object& target,
                      const AuthoredArgument& argument) {
            return reinterpret_cast<std::string (*)(const C&, A)>(self.checkFunction)(
                static_cast<const C&>(target), detail::ArgumentAs<A>(argument));
        };
    }

    // The first operation of that name, or null.
    const Operation* Find(std::string_view name) const;
    const std::vector<Operation>& All() const { return ops_; }
    // "Play, Stop, SetEnabled", for messages.
    std::string Names() const;

    // How content names the target of a call to these operations: kind, type name
    // and the test that an object is of the type (a Handle<Object> slot).
    RefSlot target;
    // For a component type: the first live component of the type in a scene, the
    // target of a service call (AuthoredEvent.h); null for the scene object's list.
    Component* (*findInScene)(Scene& scene) = nullptr;

private:
    template <class A>
    static Operation Describe(std::string_view name) {
        Operation op;
        op.name = name;
        if constexpr (!std::is_void_v<A>) {
            using D = std::remove_cvref_t<A>;
            op.argument = detail::ArgumentKindOf<A>();
            if constexpr (std::is_enum_v<D>) {
                op.enumInfo = &EnumInfoOf<D>();
            } else if constexpr (std::is_pointer_v<D>) {
                op.reference = detail::HandleSlotFor<std::remove_cv_t<std::remove_pointer_t<D>>>();
            }
        }
        return op;
    }

    std::vector<Operation> ops_;
};

// The operations of the scene object itself (listed as "SceneObject").
const OperationList& SceneObjectOperations();

// The operations of component type T, built once: SetEnabled, then T::Operations.
template <class T>
const OperationList& OperationsOf() {
    static const OperationList list = [] {
        OperationList ops;
        ops.target = detail::HandleSlotFor<T>();
        ops.findInScene = [](Scene& scene) -> Component* {
            for (Component* c : scene.ComponentsInOrder()) {
                if (T* typed = ComponentCast<T>(c); typed != nullptr && !c->IsDestroyQueued())
                    return typed;
            }
            return nullptr;
        };
        ops.Add<&Component::SetEnabled>("SetEnabled");
        if constexpr (requires(OperationList & l) { T::Operations(l); })
            T::Operations(ops);
        return ops;
    }();
    return list;
}

}  // namespace engine
