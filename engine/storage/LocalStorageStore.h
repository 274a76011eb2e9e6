// The browser's key-value store: the page's window.localStorage, every key
// under a name-space prefix ("ember-dash/PlayerData") so other pages of the
// same origin keep theirs and ours can be found among them.
//
// Values are UTF-8 text (the game stores JSON records); each is kept as the
// JavaScript string it decodes to, whole (a NUL byte in it included: values
// cross by length, never as C strings), so a value read back is the value written.
// A Set is visible to every later Get, in this page and after a reload, once
// setItem has returned. A refused write (the origin's quota is full, the user
// turned storage off) returns false with an error naming the key and the
// browser's reason. A refused read is a failed read (Read), never "no entry",
// so the game does not write a fresh record over progress it could not see; Get
// logs it as an error and gives nullopt.
// Requires emscripten (the calls go to JavaScript); the desktop uses SqliteStore.
#pragma once

#include <memory>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace engine {

class LocalStorageStore final : public KeyValueStore {
public:
    // The page's local storage, or null with `error` set when the browser offers
    // none (some private modes, storage blocked for the site).
    static std::unique_ptr<LocalStorageStore> Open(std::string prefix, std::string& error);

    std::optional<std::string> Get(std::string_view key) override;
    bool Set(std::string_view key, std::string_view value) override;
    StoreRead Read(std::string_view key) override;

private:
    explicit LocalStorageStore(std::string prefix) : prefix_(std::move(prefix)) {}
    std::string StorageKey(std::string_view key) const;

    std::string prefix_;
};

}  // namespace engine
