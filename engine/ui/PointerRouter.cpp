/*
 * Feeds the sampled pointer state to handler components through one shared event record, data_.
 * Advance fills it, runs a single hit test and passes the object found to Press, Release and
 * MoveOver. Press stores the pressed and dragged objects in data_; Drag and Release work from
 * those in later frames, so a gesture stays with the objects it began on even when the pointer has
 * moved elsewhere. Release clears them once its notifications are sent. MoveOver keeps its own
 * list of hovered objects between calls to tell what was entered or left.
 */
#include "engine/ui/PointerRouter.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
namespace {

// Whether a component of the object takes notifications of interface H.
template <class H>
bool Takes(const SceneObject& object) {
    for (const auto& c : object.Components()) {
        if (HookCaller::Receives(*c) && ComponentCast<H>(c.get()) != nullptr)
            return true;
    }
    return false;
}

// The object itself or its nearest ancestor that takes H.
template <class H>
SceneObject* Receiver(SceneObject* object) {
    // Climbs from the object itself, passing over inactive objects and those with no receiving
    // component of type H; null in gives null out, so callers need not check the hit.
    for (SceneObject* o = object; o != nullptr; o = o->Parent()) {
        if (o->ActiveInHierarchy() && Takes<H>(*o))
            return o;
    }
    return nullptr;
}

// Calls `notify` on every component of the object that takes H. The list is read
// by index: components added by a handler are skipped until the next notification.
template <class H, class Notify>
void Send(SceneObject* object, Notify notify) {
    if (object == nullptr)
        return;
    const auto& components = object->Components();
    const std::size_t count = components.size();
    // Both bounds are needed: count leaves out components added by a handler, while the live size
    // stops the loop if a handler removed some.
    for (std::size_t i = 0; i < count && i < components.size(); ++i) {
        Component& c = *components[i];
        if (!HookCaller::Receives(c))
            continue;
        if (H* handler = ComponentCast<H>(&c))
            notify(*handler);
    }
}

float DistanceSquared(Vec2 a, Vec2 b) {
    const Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

}  // namespace

void PointerRouter::Advance(float) {
    const bool wentDown = Input::PointerWentDown();
    const bool wentUp = Input::PointerWentUp();
    const bool held = Input::PointerHeld();
    const Vec2 scroll = Input::ScrollDelta();
    const bool scrolled = scroll.x != 0.f || scroll.y != 0.f;
    data_.position = Input::PointerPosition();
    data_.delta = Input::PointerDelta();
    data_.scrollDelta = scroll;
    // Without activity no hit test is run, and the last hit is dropped so that data_ doesn't keep
    // naming an object.
    if (!wentDown && !wentUp && !held && !scrolled) {
        data_.pointerCurrentRaycast = PointerHit{};
        return;
    }

    data_.pointerCurrentRaycast = raycaster_.RaycastFirst(data_.position);
    SceneObject* over = data_.pointerCurrentRaycast.object;

    if (wentDown && wentUp && held) {
        // Released and pressed again within the frame: the old press ends first.
        Release(over);
        Press(over);
    } else {
        // Down and up without held is a tap inside one frame, so Press runs first and Release
        // finds the objects it stored.
        if (wentDown)
            Press(over);
        if (wentUp) {
            Release(over);
        } else if (held) {
            MoveOver(over);
            Drag();
        }
    }
    if (scrolled) {
        Send<IScrollHandler>(Receiver<IScrollHandler>(over),
                             [&](IScrollHandler& h) { h.OnScroll(data_); });
    }
}

void PointerRouter::Press(SceneObject* over) {
    data_.eligibleForClick = true;
    // With the delta zeroed, the Drag call that follows in the same frame returns at once:
    // movement from before the press can't start a drag.
    data_.delta = {};
    data_.dragging = false;
    data_.pressPosition = data_.position;
    MoveOver(over);

    SceneObject* pressed = Receiver<IPointerDownHandler>(over);
    Send<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    // An object that takes clicks but not down still has to be remembered as pressed, or Release
    // could not match it.
    if (pressed == nullptr)
        pressed = Receiver<IPointerClickHandler>(over);

    const double now = Time::Now();
    // The interval runs from press to press, as clickTime is set here and not on release. Three
    // quick presses on one object count 1, 2, 3; another object or a longer pause starts again at
    // 1.
    if (pressed != nullptr && lastPress_.Get() == pressed &&
        now - data_.clickTime < PointerEventData::kMultiClickSeconds) {
        ++data_.clickCount;
    } else {
        data_.clickCount = 1;
    }
    data_.clickTime = now;
    data_.pointerPress = pressed;

    SceneObject* drag = Receiver<IDragHandler>(over);
    data_.pointerDrag = drag;
    Send<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
}

void PointerRouter::Release(SceneObject* over) {
    SceneObject* pressed = data_.pointerPress.Get();
    Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });

    SceneObject* clickReceiver = Receiver<IPointerClickHandler>(over);
    SceneObject* drag = data_.pointerDrag.Get();
    // The click receiver is looked up afresh under the release point and must be the pressed
    // object itself. If a child takes only down and its parent takes clicks, the child is pressed
    // and no click is sent.
    if (pressed != nullptr && pressed == clickReceiver && data_.eligibleForClick) {
        Send<IPointerClickHandler>(pressed,
                                   [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    } else if (drag != nullptr && data_.dragging) {
        Send<IDropHandler>(Receiver<IDropHandler>(over), [&](IDropHandler& h) { h.OnDrop(data_); });
    }
    data_.eligibleForClick = false;
    lastPress_ = data_.pointerPress;
    data_.pointerPress = nullptr;
    // End drag goes out while dragging is still true and pointerDrag still set, but after
    // pointerPress was cleared; the flags fall only afterwards.
    if (drag != nullptr && data_.dragging)
        Send<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    data_.dragging = false;
    data_.pointerDrag = nullptr;
    MoveOver(nullptr);
}

void PointerRouter::Drag() {
    SceneObject* drag = data_.pointerDrag.Get();
    if (drag == nullptr || (data_.delta.x == 0.f && data_.delta.y == 0.f))
        return;
    // Compared as squares, which saves a root: 6 pixels across and 8 up give 36 + 64 = 100, just
    // enough to begin. The same frame then goes on to send the first OnDrag.
    if (!data_.dragging &&
        DistanceSquared(data_.position, data_.pressPosition) >= kMinDragPixels * kMinDragPixels) {
        Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        data_.dragging = true;
    }
    if (!data_.dragging)
        return;
    SceneObject* pressed = data_.pointerPress.Get();
    // Clearing pointerPress keeps Release from sending a second up. When the pressed object is
    // also the dragged one, the press stays eligible and can still end in a click.
    if (pressed != nullptr && pressed != drag) {
        Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        data_.eligibleForClick = false;
        data_.pointerPress = nullptr;
    }
    Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data_); });
}

void PointerRouter::MoveOver(SceneObject* over) {
    chain_.clear();
    for (SceneObject* o = over; o != nullptr; o = o->Parent())
        chain_.push_back(o);
    auto inChain = [&](const SceneObject* o) {
        return std::find(chain_.begin(), chain_.end(), o) != chain_.end();
    };
    auto hovered = [&](const SceneObject* o) {
        return std::find(hovered_.begin(), hovered_.end(), o) != hovered_.end();
    };
    // Exits go out before enters, both judged against the old hovered_ list. Moving from one child
    // to its sibling exits the first and enters the second, while their shared parent hears
    // nothing.
    for (const Handle<SceneObject>& h : hovered_) {
        SceneObject* o = h.Get();
        if (o != nullptr && !inChain(o))
            Send<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(data_); });
    }
    data_.pointerEnter = over;
    for (SceneObject* o : chain_) {
        if (!hovered(o))
            Send<IPointerEnterHandler>(o,
                                       [&](IPointerEnterHandler& x) { x.OnPointerEnter(data_); });
    }
    // Stored only after both loops, since hovered() reads the previous list until then; an empty
    // chain empties it.
    hovered_.resize(chain_.size());
    for (std::size_t i = 0; i < chain_.size(); ++i)
        hovered_[i] = chain_[i];
}

}  // namespace engine
