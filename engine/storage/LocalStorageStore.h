// The browser's key-value store: the page's window.localStorage, every key
// under a name-space prefix ("ember-dash/PlayerData") so other pages of the
// same origin keep theirs and ours can be found among them.
//
// Values are UTF-8 text (the game stores JSON records); each is kept as the
// JavaScript string it decodes to, whole (a NUL byte in it included: values
// cross by length, never as C strings), so a value read back is the value written.
// A Set is visible to every later Get, in this page and after a reload, once
// setItem has returned. Other tabs of the game share the storage, so a record
// this store has read or written is written again only while it is still what
// this store last saw: one that another tab changed meanwhile is never written
// over by this tab's older copy (the Set fails with an error saying so; one tab
// plays at a time, site/one-tab.js, and this keeps the rule where that fails).
// Keys this store never read nor wrote are written as they come; one whose value
// cannot be read before it is written again is not written. A refused write (the origin's
// quota is full, the user turned storage off) returns false with an error naming the key and the
// browser's reason. A refused read is a failed read (Read), never "no entry",
// so the game does not write a fresh record over progress it could not see; Get
// logs it as an error and gives nullopt.
// Requires emscripten (the calls go to JavaScript); the desktop uses SqliteStore.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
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
    // Per key, a hash of the value this store last read or wrote (nullopt: no
    // entry); what the key holds when it is written again is compared with it.
    std::map<std::string, std::optional<std::size_t>, std::less<>> seen_;
};

}  // namespace engine
