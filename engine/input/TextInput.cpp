/*
 * Keeps two lists per session, one being filled and one being read, which BeginFrame trades.
 */
#include "engine/input/TextInput.h"

#include <vector>

#include "engine/context/SessionContext.h"

namespace engine {
namespace {
struct TextState {
    std::vector<TextEntry> pending;
    std::vector<TextEntry> frame;
};
TextState& State() {
    return SessionContext::Current().Get<TextState>();
}
}  // namespace

void TextInput::QueueCharacter(char32_t character) {
    State().pending.push_back({TextKey::Character, character});
}

void TextInput::QueueKey(TextKey key) {
    State().pending.push_back({key, 0});
}

void TextInput::BeginFrame() {
    TextState& s = State();
    // The swap copies no entries; the clear then drops the previous frame's. Spans from Frame()
    // must not outlive this call.
    s.frame.swap(s.pending);
    s.pending.clear();
}

std::span<const TextEntry> TextInput::Frame() {
    return State().frame;
}

}  // namespace engine
