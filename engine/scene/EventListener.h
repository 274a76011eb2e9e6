// EventListener: lets content react to a class-wide event (an engine::Event in a
// static field) with an authored event.
//
// The game names each class-wide event once, where it registers its types
// (TypeRegistry::RegisterEvent("GameManager.WinEvent", GameManager::WinEvent));
// content picks one by that name:
//   {"type": "EventListener", "event": "GameManager.WinEvent",
//    "response": [{"target": "Sfx/Win", "type": "AudioSource", "operation": "Play"}]}
// The listener subscribes to the event when it is enabled and unsubscribes when
// it is disabled (which also happens before destruction and at scene teardown),
// so a listener on an inactive object hears nothing. Each raise invokes
// `response` at the listener's place among the event's subscriptions (in
// subscription order, like any code subscription); the event's own arguments
// are not passed on. The name is checked at load (an unknown one is a content
// error listing the known names) and kept as an index into the table of names,
// so subscribing looks no name up. Class-wide events live as long as the
// program, and so does that table: registering a name again for the same event
// changes nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/scene/AuthoredEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace engine {

class EventListener;

namespace detail {
// How a listener subscribes to one named class-wide event, whatever its arguments.
struct ClassEventSource {
    void* event = nullptr;
    void (*subscribe)(void* event, EventListener& listener) = nullptr;
    void (*unsubscribe)(void* event, EventListener& listener) = nullptr;
};
}  // namespace detail

class EventListener : public Component {
    ENGINE_COMPONENT(EventListener)

    void Reflect(FieldVisitor& v) override;
    void Validate(ValidationReport& report) const override;

    // Index of the class-wide event in EventNames(); -1 for none.
    std::int32_t event = -1;
    AuthoredEvent response;

    template <class... Args>
    static void RegisterEvent(std::string_view name, Event<Args...>& classEvent) {
        detail::ClassEventSource source;
        source.event = &classEvent;
        source.subscribe = [](void* e, EventListener& l) {
            static_cast<Event<Args...>*>(e)->template Subscribe<&EventListener::Raised<Args...>>(
                &l);
        };
        source.unsubscribe = [](void* e, EventListener& l) {
            static_cast<Event<Args...>*>(e)->template Unsubscribe<&EventListener::Raised<Args...>>(
                &l);
        };
        AddSource(name, source);
    }
    // The registered names, in registration order, as an enumeration of indices.
    static const EnumInfo& EventNames();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void AddSource(std::string_view name, const detail::ClassEventSource& source);

    template <class... Args>
    void Raised(Args...) {
        response.Invoke();
    }

    std::int32_t subscribed_ = -1;  // the event subscribed to while enabled
};

}  // namespace engine
