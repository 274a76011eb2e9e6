// The persistent key-value store of strings the game saves its progress in.
//
// Backends: SqliteStore (desktop: one file, each Set its own transaction, durable
// once Set returns), MemoryStore (tests and tools), and LocalStorageStore (the
// browser's local storage in the web build). Storage::Current() is the store of the running app;
// it is a MemoryStore until the app installs its backend. A failed write is
// logged as an error naming the key and reported by Set's result.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    // The value under `key`, or nullopt when the key has no entry.
    virtual std::optional<std::string> Get(std::string_view key) = 0;
    virtual bool Set(std::string_view key, std::string_view value) = 0;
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
    // Installs the app's store (not owned); nullptr goes back to the built-in memory store.
    static void SetCurrent(KeyValueStore* store);
};

}  // namespace engine
