// Event<Args...>: a multicast callback, the engine's form of a class-wide event.
//
// An event starts with no listeners, which behaves as an empty handler: Raise
// needs no test for listeners. Listeners are called in subscription order.
// Unsubscribe removes the last occurrence of an equal listener (same object and
// member function, or same free function); lambdas are removed by the token
// Subscribe returned. A Raise calls the listener set that was current when it
// started: listeners added or removed by a listener take effect from the next
// Raise. A change made while a Raise runs goes to a copy of the set; any other
// change is made in place, in a list that keeps its capacity, so raising never
// allocates and subscribing again after unsubscribing does not either.
// Sessions (SessionContext.h): a listener subscribed while a session is current
// hears only what is raised in that session, and what is raised outside any; one
// subscribed outside any session hears every raise. So a class-wide event stays
// one static field and is class-wide within each session, while two sessions in
// one process never hear each other's.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/context/SessionContext.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Token = std::uint64_t;
    using FreeFunction = void (*)(Args...);

    // A member function of an object: Subscribe<&Window::OnClick>(this).
    template <auto Method, class C>
    void Subscribe(C* object) {
        Listener l;
        l.target = object;
        l.thunk = &MemberThunk<Method, C>;
        Add(std::move(l));
    }
    template <auto Method, class C>
    void Unsubscribe(C* object) {
        Listener l;
        l.target = object;
        l.thunk = &MemberThunk<Method, C>;
        RemoveLast(l);
    }

    void Subscribe(FreeFunction fn) {
        Listener l;
        l.free = fn;
        Add(std::move(l));
    }
    void Unsubscribe(FreeFunction fn) {
        Listener l;
        l.free = fn;
        RemoveLast(l);
    }

    // Any callable; keep the token to unsubscribe it.
    Token Subscribe(std::function<void(Args...)> fn) {
        Listener l;
        l.callable = std::move(fn);
        l.token = ++lastToken_;
        const Token token = l.token;
        Add(std::move(l));
        return token;
    }
    void Unsubscribe(Token token) {
        Listener l;
        l.token = token;
        RemoveLast(l);
    }

    void Raise(Args... args) const {
        const std::shared_ptr<const List> list = listeners_;  // snapshot, no allocation
        if (!list)
            return;
        const SessionContext* raising = SessionContext::Bound();
        for (const Listener& l : *list) {
            if (raising != nullptr && l.session != nullptr && l.session != raising)
                continue;  // another session's listener
            if (l.thunk != nullptr) {
                l.thunk(l.target, args...);
            } else if (l.free != nullptr) {
                l.free(args...);
            } else if (l.callable) {
                l.callable(args...);
            }
        }
    }

    std::size_t ListenerCount() const { return listeners_ ? listeners_->size() : 0; }
    void Clear() { listeners_.reset(); }

private:
    template <auto Method, class C>
    static void MemberThunk(void* target, Args... args) {
        (static_cast<C*>(target)->*Method)(args...);
    }

    struct Listener {
        void* target = nullptr;
        void (*thunk)(void*, Args...) = nullptr;
        FreeFunction free = nullptr;
        std::function<void(Args...)> callable;
        Token token = 0;
        const SessionContext* session = nullptr;  // where it subscribed; null: outside any

        bool SameAs(const Listener& o) const {
            if (token != 0 || o.token != 0)
                return token == o.token;
            return target == o.target && thunk == o.thunk && free == o.free;
        }
    };
    using List = std::vector<Listener>;

    // The list to change: the current one unless a Raise holds it, else a copy.
    List& Editable() {
        if (!listeners_)
            listeners_ = std::make_shared<List>();
        else if (listeners_.use_count() > 1)
            listeners_ = std::make_shared<List>(*listeners_);
        return *listeners_;
    }
    void Add(Listener l) {
        l.session = SessionContext::Bound();
        Editable().push_back(std::move(l));
    }
    void RemoveLast(const Listener& l) {
        if (!listeners_)
            return;
        const auto it = std::find_if(listeners_->rbegin(), listeners_->rend(),
                                     [&](const Listener& x) { return x.SameAs(l); });
        if (it == listeners_->rend())
            return;
        const auto index = std::distance(it, listeners_->rend()) - 1;
        List& list = Editable();
        list.erase(list.begin() + index);
    }

    std::shared_ptr<List> listeners_;
    Token lastToken_ = 0;
};

}  // namespace engine
