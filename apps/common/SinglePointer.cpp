/*
 * Lets one contact at a time drive the pointer: Press records it in owner_, the other methods test
 * that before queueing events, and Release clears it.
 */
#include "apps/common/SinglePointer.h"

#include "engine/input/Input.h"

namespace app {

void SinglePointer::Press(long contact, engine::Vec2 position) {
    if (owner_)
        return;
    owner_ = contact;
    last_ = position;
    engine::Input::Queue({engine::PointerEventKind::Down, position});
}

void SinglePointer::Move(long contact, engine::Vec2 position) {
    if (owner_ == contact)
        last_ = position;
    if (owner_ == contact || (!owner_ && contact == kMouse))
        engine::Input::Queue({engine::PointerEventKind::Move, position});
}

void SinglePointer::Release(long contact, engine::Vec2 position) {
    if (owner_ != contact)
        return;
    owner_.reset();
    engine::Input::Queue({engine::PointerEventKind::Up, position});
}

void SinglePointer::Cancel() {
    // Release takes the contact by value, so resetting owner_ there does not disturb its argument.
    if (owner_)
        Release(*owner_, last_);
}

}  // namespace app
