// One game session's run-time state, and how code finds the session it runs in.
//
// Everything a running game keeps between calls that is not held by its scene
// lives in the session's SessionContext: game time, the pointer and typed text,
// the screen and device, the random stream, the log sink, the audio backend, the
// Java bridge, the save store and the objects' creation numbers, and above the
// engine the analytics sink, the player's progress record and the scene
// singletons' registrations. Each module keeps its part as a slot: a type of its
// own (Get<S>()), made in the context at its first use with S() and destroyed
// with the context, the last made first. The context knows nothing of what the
// slots hold, so it lies below every module and includes none.
//
// Finding it. A scene runs in a context (Scene::Context()) and makes it current
// while it runs hooks; a session (the apps' GameSession, the tests' worlds) makes
// its context current for its life and again for each of its calls. The engine's
// static facades (Time, Input, TextInput, Screen, Device, Random, Log, Storage,
// AudioBackend, JavaBridge) and the game's class-wide lookups (Instance()) read
// and write the slots of the current context, and a class-wide event reaches the
// listeners of the session that raises it (Event.h), so code speaks as it always
// did, and two sessions interleaved on one thread never see each other's state. The
// binding is the one process-wide thing here and holds no state of its own: a
// list of ContextScopes, the last made on top, each unlinking itself when it goes
// (in any order). With none, the process's own context answers: tools and tests
// that make no session.
//
// Requirements: single-threaded, like the frame loop. A slot is made once per
// context (one allocation); reaching it later is a load of the binding, of the
// type's index and of the slot, with the first use kept out of line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class ContextScope;

class SessionContext {
public:
    SessionContext() = default;
    ~SessionContext();
    SessionContext(const SessionContext&) = delete;
    SessionContext& operator=(const SessionContext&) = delete;

    // This context's S, made with S() at its first use.
    template <class S>
    S& Get();

    // The context of the innermost live ContextScope, else the process's own.
    static SessionContext& Current();
    // The context of the innermost live ContextScope, or null outside any.
    static SessionContext* Bound();

    // The next creation number of an object made in this context (Object.h):
    // 1, 2, 3, ... whatever other sessions of the process make.
    std::uint64_t NextObjectNumber() { return nextObjectNumber_++; }

private:
    friend class ContextScope;
    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class S>
    struct Slot final : SlotBase {
        S value;
    };

    static std::size_t NextSlotIndex();
    // A type's slot index, given at its first use; constant-initialised, so that
    // reading it is a plain load, valid even in a static constructor.
    template <class S>
    struct SlotIndex {
        static inline std::size_t value = ~std::size_t{0};
    };
    template <class S>
    [[gnu::noinline]] static std::size_t AssignIndex() {
        return SlotIndex<S>::value = NextSlotIndex();
    }
    SlotBase& Keep(std::size_t index, std::unique_ptr<SlotBase> slot);
    // The first use of a slot, out of the way of the lookup that every later use is.
    template <class S>
    [[gnu::noinline]] S& Make(std::size_t index) {
        return static_cast<Slot<S>&>(Keep(index, std::make_unique<Slot<S>>())).value;
    }
    static SessionContext& Process();

    std::vector<SlotBase*> slots_;  // by slot index; null until made
    struct Made {
        std::size_t index;
        std::unique_ptr<SlotBase> slot;
    };
    std::vector<Made> made_;  // in the order made
    std::uint64_t nextObjectNumber_ = 1;
    static inline ContextScope* innermost_ = nullptr;
};

// Makes a context current for its life. Scopes nest; one that goes while a
// later one lives (a session destroyed before one made after it) just leaves
// the list, and the later one stays current.
class ContextScope {
public:
    explicit ContextScope(SessionContext& context);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    friend class SessionContext;
    SessionContext& context_;
    ContextScope* outer_;
    ContextScope* inner_ = nullptr;
};

template <class S>
S& SessionContext::Get() {
    std::size_t index = SlotIndex<S>::value;
    if (index == ~std::size_t{0}) [[unlikely]]
        index = AssignIndex<S>();
    if (index < slots_.size() && slots_[index] != nullptr) [[likely]]
        return static_cast<Slot<S>*>(slots_[index])->value;
    return Make<S>(index);
}

inline SessionContext& SessionContext::Current() {
    return innermost_ != nullptr ? innermost_->context_ : Process();
}

inline SessionContext* SessionContext::Bound() {
    return innermost_ != nullptr ? &innermost_->context_ : nullptr;
}

}  // namespace engine
