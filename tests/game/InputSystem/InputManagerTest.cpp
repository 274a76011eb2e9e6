/*
 * Checks the path of a pointer event from the input queue to subscribed callbacks. The router
 * notifies the trigger on the background, the trigger walks its list for entries of that event
 * type, and the manager, which fills that list when it is created, lets callers subscribe to an
 * entry by type. Most tests load one scene, subscribe through the manager and send presses and
 * releases; others call the trigger's handlers directly. The last two use a trigger without a
 * manager, to pin down what happens when a listener changes the list during the walk.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "game/InputSystem/InputManager.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/Probe.h"

namespace {

using TELO::InputSystem::InputManager;
using TELO::InputSystem::PointerEventTrigger;
using Type = TELO::InputSystem::PointerEventTriggerType;
using ::testing::ElementsAre;

// A camera with the background that catches the pointer: the trigger carries an
// authored entry of its own (a PointerDown that rings the probe) before the manager
// takes it over.
constexpr const char* kScene = R"({"type": "Scene", "objects": [
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}], "children": [
    {"name": "Background", "components": [
      {"type": "SpriteRenderer"}, {"type": "BoxCollider2D"}, {"type": "BackgroundController"},
      {"type": "PointerEventTrigger", "m_Delegates": [
        {"eventID": "PointerDown", "callback": [
          {"target": "Probe", "type": "CallProbe", "operation": "Ring"}]}]},
      {"type": "InputManager", "eventTrigger": "Camera/Background"}]}]},
  {"name": "Probe", "components": [{"type": "CallProbe", "label": "authored"}]}]})";

// Loads the scene for each test and holds what the tests share. The world is declared after the
// content, so it is destroyed first; the manager belongs to the scene and is not owned here.
class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the load, because the background is fitted to the screen's aspect when it is
        // created and must cover the point that Send presses.
        engine::Screen::SetSize(1080, 1920);
        // The journal and the call list are static and outlive a test, so what an earlier test
        // left in them has to go.
        testing_support::Journal().clear();
        Calls().clear();
        content.AddFile("scenes/Input.scene.json", kScene);
        ASSERT_TRUE(content.LoadScene(world.scene, "scenes/Input.scene.json"));
        manager = InputManager::Instance();
        ASSERT_NE(manager, nullptr);
    }

    // Static because First and Second are plain functions with no fixture object to write to. They
    // are plain functions so that a test can name the same callback again in Unsubscribe.
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    static void First(engine::PointerEventData&) { Calls().push_back("first"); }
    static void Second(engine::PointerEventData&) { Calls().push_back("second"); }

    PointerEventTrigger& Trigger() {
        return *world.scene.FindObject("Camera/Background")->GetComponent<PointerEventTrigger>();
    }
    // Sends one event at the centre of the 1080 x 1920 screen, over the background. Queuing alone
    // calls nothing; the frame that follows delivers the event.
    void Send(engine::PointerEventKind kind) {
        engine::Input::Queue({kind, {540, 960}});
        world.Frames(1);
    }

    testing_support::ContentFixture content;
    testing_support::World world;
    InputManager* manager = nullptr;
};

TEST_F(InputManagerTest,
       CreationGivesTheTriggerOneEntryPerTypeInAscendingOrderAndDropsAuthoredOnes) {
    std::vector<int> ids;
    for (const PointerEventTrigger::Entry& e : Trigger().triggers())
        ids.push_back(static_cast<int>(e.eventID));
    // The values jump from 7 to 12, so an entry's position in the list is not its type's value:
    // type 12 stands at index 8.
    EXPECT_THAT(ids, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14));
    // Addresses are compared: both accessors must give the same list, not two equal ones.
    EXPECT_EQ(&Trigger().triggers(), &Trigger().delegates());
    std::vector<int> keys;
    for (const auto& [type, entry] : manager->inputTriggers)
        keys.push_back(static_cast<int>(type));
    EXPECT_THAT(keys, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14)) << "no key 8 to 11";

    // The probe would write to the journal if the authored PointerDown entry were still in the
    // list.
    Send(engine::PointerEventKind::Down);
    Send(engine::PointerEventKind::Up);
    EXPECT_TRUE(testing_support::Journal().empty())
        << "the entry authored on the trigger never fires once the manager has run";
}

TEST_F(InputManagerTest, SubscriptionsCountTimesAndHearOnlyTheirType) {
    (*manager)[Type::PointerDown].callback.Subscribe(&First);
    (*manager)[Type::PointerDown].callback.Subscribe(&First);
    (*manager)[Type::PointerUp].callback.Subscribe(&Second);
    Send(engine::PointerEventKind::Down);
    EXPECT_THAT(Calls(), ElementsAre("first", "first")) << "two subscriptions, two calls";

    Calls().clear();
    (*manager)[Type::PointerDown].callback.Unsubscribe(&First);
    Send(engine::PointerEventKind::Up);
    EXPECT_THAT(Calls(), ElementsAre("second")) << "a PointerDown callback hears no release";
    Calls().clear();
    Send(engine::PointerEventKind::Down);
    EXPECT_THAT(Calls(), ElementsAre("first")) << "one unsubscription leaves one call";

    // One subscription of First is left at this point, and this removes it.
    Calls().clear();
    (*manager)[Type::PointerDown].callback.Unsubscribe(&First);
    Send(engine::PointerEventKind::Up);
    Send(engine::PointerEventKind::Down);
    EXPECT_THAT(Calls(), ElementsAre("second")) << "a press with no subscriber does nothing";
    // Ends the press sent last, so that the test leaves no pointer held down.
    Send(engine::PointerEventKind::Up);
}

TEST_F(InputManagerTest, NotificationsReachTheirEntriesWithTheRoutersDataUntouched) {
    std::vector<std::pair<Type, const engine::PointerEventData*>> heard;
    // The callbacks keep a reference to the local list, so no event may be sent once this body has
    // ended.
    for (const Type type : TELO::InputSystem::kPointerEventTriggerTypes) {
        (*manager)[type].callback.Subscribe(
            [&heard, type](engine::PointerEventData& d) { heard.emplace_back(type, &d); });
    }
    Send(engine::PointerEventKind::Down);
    Send(engine::PointerEventKind::Up);
    std::vector<Type> types;
    for (const auto& [type, data] : heard)
        types.push_back(type);
    // The pointer does not move between press and release, so no drag begins and the release
    // counts as a click.
    EXPECT_THAT(types,
                ElementsAre(Type::PointerEnter, Type::PointerDown, Type::InitializePotentialDrag,
                            Type::PointerUp, Type::PointerClick, Type::PointerExit));
    // Only the addresses are compared; the stored pointers are not read through after the
    // dispatch.
    for (const auto& [type, data] : heard)
        EXPECT_EQ(data, heard.front().second) << "the one event data object of the router";
}

// Each of the eleven pointer notifications of the trigger's object reaches the
// manager's entry of its own type, and no other.
TEST_F(InputManagerTest, EveryNotificationReachesTheEntryOfItsOwnType) {
    using Notify = void (PointerEventTrigger::*)(engine::PointerEventData&);
    // Pairs each handler with the type it must raise. Calling the handlers directly also covers
    // drag, drop and scroll, which a press and release in one place do not produce.
    const std::pair<Notify, Type> cases[] = {
        {&PointerEventTrigger::OnPointerEnter, Type::PointerEnter},
        {&PointerEventTrigger::OnPointerExit, Type::PointerExit},
        {&PointerEventTrigger::OnPointerDown, Type::PointerDown},
        {&PointerEventTrigger::OnPointerUp, Type::PointerUp},
        {&PointerEventTrigger::OnPointerClick, Type::PointerClick},
        {&PointerEventTrigger::OnDrag, Type::Drag},
        {&PointerEventTrigger::OnDrop, Type::Drop},
        {&PointerEventTrigger::OnScroll, Type::Scroll},
        {&PointerEventTrigger::OnInitializePotentialDrag, Type::InitializePotentialDrag},
        {&PointerEventTrigger::OnBeginDrag, Type::BeginDrag},
        {&PointerEventTrigger::OnEndDrag, Type::EndDrag},
    };
    std::vector<Type> heard;
    for (const Type type : TELO::InputSystem::kPointerEventTriggerTypes) {
        (*manager)[type].callback.Subscribe(
            [&heard, type](engine::PointerEventData&) { heard.push_back(type); });
    }
    for (const auto& [notify, type] : cases) {
        // Emptied for each handler, so that one raising a second type as well fails on its own
        // row.
        heard.clear();
        engine::PointerEventData data;
        (Trigger().*notify)(data);
        EXPECT_THAT(heard, ElementsAre(type)) << static_cast<int>(type);
    }
}

TEST_F(InputManagerTest, ADispatchCallsTheCallbacksSubscribedWhenItStarted) {
    auto& down = (*manager)[Type::PointerDown].callback;
    // Runs first and changes the list while it is being called: First is removed but still heard,
    // and Second is added but not heard. The dispatch therefore has to work from the callbacks as
    // they stood at its start.
    down.Subscribe([&down](engine::PointerEventData&) {
        Calls().push_back("adds");
        down.Subscribe(&Second);
        down.Unsubscribe(&First);
    });
    down.Subscribe(&First);
    Send(engine::PointerEventKind::Down);
    EXPECT_THAT(Calls(), ElementsAre("adds", "first"))
        << "what a callback changes counts from the next dispatch";
    Send(engine::PointerEventKind::Up);
}

TEST_F(InputManagerTest, AnUnknownTypeAnswersAnEntryNothingRaises) {
    engine::ScopedLogCapture log;
    // 9 lies in the gap between 7 and 12. The lookup logs an error yet still returns an entry, so
    // the caller can subscribe without checking for a missing one.
    auto& unused = (*manager)[static_cast<Type>(9)];
    unused.callback.Subscribe(&First);
    Send(engine::PointerEventKind::Down);
    Send(engine::PointerEventKind::Up);
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(
        log.sink.Contains("[error] InputManager: no entry for pointer event type 9 "
                          "(context: Background)"))
        << ::testing::PrintToString(log.sink.Lines());
}

TEST(PointerEventTriggerTest, AListenerThatEmptiesTheListEndsTheWalk) {
    testing_support::World world;
    auto& trigger = world.scene.CreateObject("T").AddComponent<PointerEventTrigger>();
    std::vector<std::string> calls;
    // Both entries have the same type, so only the emptied list can keep "b" from being called.
    // The walk has to check the list again after each callback.
    for (const char* name : {"a", "b"}) {
        PointerEventTrigger::Entry entry;
        entry.eventID = Type::PointerDown;
        entry.callback.listeners.Subscribe([&calls, &trigger, name](engine::PointerEventData&) {
            calls.push_back(name);
            // Drops the entry whose listener is running, which is why the name is recorded first
            // and nothing captured is used afterwards.
            trigger.triggers().clear();
        });
        trigger.triggers().push_back(std::move(entry));
    }
    engine::PointerEventData data;
    trigger.OnPointerDown(data);
    EXPECT_THAT(calls, ElementsAre("a"));
}

TEST(PointerEventTriggerTest, EntriesAppendedDuringTheWalkWaitForTheNextNotification) {
    testing_support::World world;
    auto& trigger = world.scene.CreateObject("T").AddComponent<PointerEventTrigger>();
    int calls = 0;
    PointerEventTrigger::Entry entry;
    entry.eventID = Type::Scroll;
    // Grows the list from one entry to two while the trigger is walking it. The new entry has the
    // type being raised but no listener of its own.
    entry.callback.listeners.Subscribe([&calls, &trigger](engine::PointerEventData&) {
        ++calls;
        PointerEventTrigger::Entry again;
        again.eventID = Type::Scroll;
        trigger.triggers().push_back(std::move(again));
    });
    trigger.triggers().push_back(std::move(entry));
    engine::PointerEventData data;
    trigger.OnScroll(data);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(trigger.triggers().size(), 2u);
    trigger.OnPointerClick(data);
    EXPECT_EQ(calls, 1) << "a Scroll entry hears no click";
}

}  // namespace
