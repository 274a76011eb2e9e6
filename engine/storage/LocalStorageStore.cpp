/*
 * Carries reads and writes to the browser's localStorage through one JavaScript function and turns
 * its replies into store results. Call wraps that function and frees its buffer; Open probes the
 * storage before handing out a store. Read and successful Sets record in seen_ what a key held,
 * and Set compares that record with the present content before it writes a key again.
 */
#include "engine/storage/LocalStorageStore.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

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
        // One byte more than the reported length, for the closing NUL.
        const p = _malloc(bytes.length + 1);
        HEAPU8.set(bytes, p);
        HEAPU8[p + bytes.length] = 0;
        // HEAP32 is indexed in 4-byte units, hence the shift of the byte address.
        HEAP32[answerLength >> 2] = bytes.length;
        return p;
    }
    try {
        const storage = window.localStorage;
        if (!storage)
            return answer("e", "this browser has no local storage");
        const name = UTF8ToString(key);
        if (op == 0) {
            // Storage that can be opened may still refuse writes, so the probe stores an entry and
            // removes it again.
            storage.setItem(name, name);
            storage.removeItem(name);
            return 0;
        }
        if (op == 1) {
            const found = storage.getItem(name);
            // Tests for null rather than falsiness: a stored empty string comes back as "v" alone,
            // a value of length zero, not a missing entry.
            return found == null ? 0 : answer("v", found);
        }
        storage.setItem(name, new TextDecoder().decode(HEAPU8.subarray(value, value + valueLength)));
        return 0;
    } catch (e) {
        // Exceptions, a full quota among them, become an 'e' answer here, so the C++ side sees
        // them as ordinary results.
        return answer(
            "e", (e && e.name ? e.name + ": " : "") + (e && e.message ? e.message : String(e)));
    }
});
// clang-format on

enum Op { kProbe = 0, kGet = 1, kSet = 2 };

struct Answer {
    char kind = 0;  // 0 for null
    std::string text;
};

Answer Call(Op op, const std::string& key, std::string_view value = {}) {
    int length = 0;
    // The key crosses as a NUL-terminated string, the value by pointer and length.
    char* raw = runner_js_local_storage(op, key.c_str(), value.data(),
                                        static_cast<int>(value.size()), &length);
    Answer a;
    if (raw != nullptr) {
        a.kind = raw[0];
        // The length counts the kind letter: "vabc" arrives as 4 and leaves 3 bytes of text.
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
    if (probe.kind == 'e') {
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
    if (a.kind == 'e') {
        read.status = StoreRead::Status::Failed;
        read.error = std::move(a.text);
        // Returns before seen_ is touched, so a failed read does not replace what was last known
        // about the key.
        return read;
    }
    if (a.kind == 'v') {
        read.status = StoreRead::Status::Found;
        read.value = std::move(a.text);
        seen_[std::string(key)] = std::hash<std::string_view>{}(read.value);
    } else {
        // A recorded nullopt means the key was seen to be absent, which differs from having no
        // record: Set then refuses if an entry has appeared since.
        seen_[std::string(key)] = std::nullopt;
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
    // A key without a record skips the comparison and is written directly.
    if (const auto seen = seen_.find(key); seen != seen_.end()) {
        const Answer now = Call(kGet, StorageKey(key));
        if (now.kind == 'e') {
            Log::Error("storage: '" + std::string(key) +
                       "' is not written: what it holds now cannot be read (" + now.text + ")");
            return false;
        }
        const std::optional<std::size_t> stored =
            now.kind == 'v' ? std::optional(std::hash<std::string_view>{}(now.text)) : std::nullopt;
        // If this store read "A" and the key now holds "B", the hashes differ and the write is
        // refused. seen_ stays as it was, so further Sets are refused too until a Read records the
        // new content or the old content returns.
        if (stored != seen->second) {
            Log::Error("storage: '" + std::string(key) +
                       "' was changed by another tab of the game since this one read it; this "
                       "tab's change is not written over it");
            return false;
        }
    }
    const Answer a = Call(kSet, StorageKey(key), value);
    if (a.kind == 'e') {
        Log::Error("storage: cannot write '" + std::string(key) + "' to local storage: " + a.text);
        return false;
    }
    // Recorded only after the write succeeded, so the next Set compares against this value.
    seen_[std::string(key)] = std::hash<std::string_view>{}(value);
    return true;
}

}  // namespace engine
