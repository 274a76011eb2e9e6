// Typed text as the interface's text fields read it.
//
// Backends (the desktop window's keyboard) queue characters and editing keys at
// any time; BeginFrame, called once at the start of every frame, makes the
// queued entries this frame's entries, in the order they were typed, and
// Frame() lists them until the next BeginFrame. Who takes them is the text
// field being edited (InputField); with none, they are dropped. Queuing keeps
// its list's capacity, so steady typing allocates nothing. The text is the
// current session's (kept in its context, SessionContext.h).
#pragma once

#include <span>

namespace engine {

enum class TextKey { Character, Backspace, Submit };

struct TextEntry {
    TextKey key = TextKey::Character;
    char32_t character = 0;  // for TextKey::Character
};

class TextInput {
public:
    static void QueueCharacter(char32_t character);
    static void QueueKey(TextKey key);
    static void BeginFrame();
    static std::span<const TextEntry> Frame();
};

}  // namespace engine
