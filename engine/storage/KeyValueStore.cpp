/*
 * Supplies the in-memory store and picks the session's current one: the installed backend if there
 * is one, else the session's own fallback.
 */
#include "engine/storage/KeyValueStore.h"

#include "engine/context/SessionContext.h"

namespace engine {

StoreRead KeyValueStore::Read(std::string_view key) {
    StoreRead read;
    if (std::optional<std::string> value = Get(key)) {
        read.status = StoreRead::Status::Found;
        read.value = std::move(*value);
    }
    // The status starts as Missing, so a nullopt from Get is reported as no entry and this default
    // never gives Failed.
    return read;
}

std::optional<std::string> MemoryStore::Get(std::string_view key) {
    const auto it = entries_.find(key);
    if (it == entries_.end())
        return std::nullopt;
    return it->second;
}

bool MemoryStore::Set(std::string_view key, std::string_view value) {
    entries_[std::string(key)] = std::string(value);
    ++writes_[std::string(key)];
    return true;
}

namespace {
struct SessionStore {
    MemoryStore fallback;
    KeyValueStore* installed = nullptr;
};
SessionStore& Slot() {
    return SessionContext::Current().Get<SessionStore>();
}
}  // namespace

KeyValueStore& Storage::Current() {
    SessionStore& slot = Slot();
    return slot.installed != nullptr ? *slot.installed : slot.fallback;
}

void Storage::SetCurrent(KeyValueStore* store) {
    // Only the pointer is kept, so the store must outlive its installation.
    Slot().installed = store;
}

}  // namespace engine
