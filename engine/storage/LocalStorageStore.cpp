#include "engine/storage/LocalStorageStore.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "engine/platform/Log.h"

namespace {

// Every call answers with null (no entry, or success) or a text made with
// malloc whose first letter says what the rest is: 'v' a value, 'e' the
// browser's error; its length in bytes (the letter included) goes to
// `answerLength`. The caller frees it. Values cross as UTF-8 bytes of a given
// length both ways, so a NUL inside a value is kept like any other character.
// clang-format off
EM_JS(char*, runner_js_local_storage, (int op, const char* key, const char* value,
                                        int valueLength, int* answerLength), {
    function answer(kind, text) {
        const bytes = new TextEncoder().encode(kind + text);
        const p = _malloc(bytes.length + 1);
        HEAPU8.set(bytes, p);
        HEAPU8[p + bytes.length] = 0;
        HEAP32[answerLength >> 2] = bytes.length;
        return p;
    }
    try {
        const storage = window.localStorage;
        if (!storage)
            return answer("e", "this browser has no local storage");
        if (op == 0) {
            const probe = UTF8ToString(key);
            storage.setItem(probe, probe);
            storage.removeItem(probe);
            return 0;
        }
        if (op == 1) {
            const found = storage.getItem(UTF8ToString(key));
            return found == null ? 0 : answer("v", found);
        }
        const text = new TextDecoder().decode(HEAPU8.subarray(value, value + valueLength));
        storage.setItem(UTF8ToString(key), text);
        return 0;
    } catch (e) {
        return answer(
            "e", (e && e.name ? e.name + ": " : "") + (e && e.message ? e.message : String(e)));
    }
});
// clang-format on

enum Op { kProbe = 0, kGet = 1, kSet = 2 };

struct Answer {
    bool present = false;
    bool failed = false;
    std::string text;
};

Answer Call(Op op, const std::string& key, std::string_view value = {}) {
    int length = 0;
    char* raw = runner_js_local_storage(op, key.c_str(), value.data(),
                                        static_cast<int>(value.size()), &length);
    Answer a;
    if (raw != nullptr) {
        a.failed = raw[0] == 'e';
        a.present = raw[0] == 'v';
        a.text.assign(raw + 1, static_cast<std::size_t>(std::max(length - 1, 0)));
        std::free(raw);
    }
    return a;
}

}  // namespace

namespace engine {

std::unique_ptr<LocalStorageStore> LocalStorageStore::Open(std::string prefix, std::string& error) {
    std::unique_ptr<LocalStorageStore> store(new LocalStorageStore(std::move(prefix)));
    const Answer probe = Call(kProbe, store->StorageKey(".probe"));
    if (probe.failed) {
        error = "the browser's local storage cannot be used: " + probe.text;
        return nullptr;
    }
    return store;
}

std::string LocalStorageStore::StorageKey(std::string_view key) const {
    return prefix_ + std::string(key);
}

StoreRead LocalStorageStore::Read(std::string_view key) {
    Answer a = Call(kGet, StorageKey(key));
    StoreRead read;
    if (a.failed) {
        read.status = StoreRead::Status::Failed;
        read.error = std::move(a.text);
    } else if (a.present) {
        read.status = StoreRead::Status::Found;
        read.value = std::move(a.text);
    }
    return read;
}

std::optional<std::string> LocalStorageStore::Get(std::string_view key) {
    StoreRead read = Read(key);
    if (read.status == StoreRead::Status::Failed) {
        Log::Error("storage: cannot read '" + std::string(key) +
                   "' from local storage: " + read.error);
    }
    if (read.status != StoreRead::Status::Found)
        return std::nullopt;
    return std::move(read.value);
}

bool LocalStorageStore::Set(std::string_view key, std::string_view value) {
    const Answer a = Call(kSet, StorageKey(key), value);
    if (a.failed) {
        Log::Error("storage: cannot write '" + std::string(key) + "' to local storage: " + a.text);
        return false;
    }
    return true;
}

}  // namespace engine
