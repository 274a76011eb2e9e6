// The persistent key-value store of strings the game saves its progress in.
//
// Backends: SqliteStore (desktop: one file, each Set its own transaction, durable
// once Set returns), MemoryStore (tests and tools), and LocalStorageStore (the
// browser's local storage in the web build). Storage::Current() is the store of
// the current session (kept in its context, SessionContext.h); it is a
// MemoryStore of the session's own until the app installs its backend. A failed
// write is logged as an error naming the key and reported by Set's result.
//
// Reading tells three cases apart (Read): the key has a value, the key has no
// entry, or the store could not answer (a database busy beyond its retries, a
// disk error). Only the second means "nothing saved": a caller that took a
// failed read for it would write fresh data over the player's progress. Get is
// the short form for stores that cannot fail; a failed read gives nullopt there.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct StoreRead {
    enum class Status { Found, Missing, Failed };
    Status status = Status::Missing;
    std::string value;  // Found: the stored text
    std::string error;  // Failed: why
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    // The value under `key`, or nullopt when the key has no entry.
    virtual std::optional<std::string> Get(std::string_view key) = 0;
    virtual bool Set(std::string_view key, std::string_view value) = 0;
    // The value under `key`, no entry, or a failed read. Stores whose reads cannot
    // fail keep this default, built on Get.
    virtual StoreRead Read(std::string_view key);
};

class MemoryStore final : public KeyValueStore {
public:
    std::optional<std::string> Get(std::string_view key) override;
    bool Set(std::string_view key, std::string_view value) override;
    const std::map<std::string, std::string, std::less<>>& Entries() const { return entries_; }
    // Every Set in order, for tests that check how often and what was written.
    const std::map<std::string, int, std::less<>>& WriteCounts() const { return writes_; }

private:
    std::map<std::string, std::string, std::less<>> entries_;
    std::map<std::string, int, std::less<>> writes_;
};

class Storage {
public:
    static KeyValueStore& Current();
    // Installs the current session's store (not owned); nullptr goes back to the
    // session's built-in memory store.
    static void SetCurrent(KeyValueStore* store);
};

}  // namespace engine
