// Stores records as JSON text under string keys of the platform's key-value store.
//
// SetObjectValue writes the record's public fields as compact JSON, or the empty
// string when no record is given. GetObjectValue reads the text back: no entry or
// an empty string means no record; other text is parsed into a new record, each
// member present setting its field, missing members leaving the default and
// unknown members ignored. Text that cannot be read as the record (not JSON, or a
// member of the wrong kind such as a number that does not fit 32 bits) is never
// thrown away: it is copied under "<key>.unreadable.<n>" (the first free n), an
// error names the key, the problem and the copy, and the result is no record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/RecordJson.h"

namespace TELO::PlayerStats {

class SaveUtil {
public:
    template <class T>
    static void SetObjectValue(std::string_view key, const T* value) {
        if (value == nullptr) {
            engine::Storage::Current().Set(key, "");
            return;
        }
        T copy = *value;
        engine::Storage::Current().Set(key, engine::RecordToJson(copy));
    }

    template <class T>
    static std::optional<T> GetObjectValue(std::string_view key) {
        const std::string text = engine::Storage::Current().Get(key).value_or(std::string());
        if (text.empty())
            return std::nullopt;
        T record{};
        std::string error;
        if (engine::RecordFromJson(text, record, error))
            return record;
        KeepUnreadable(key, text, error);
        return std::nullopt;
    }

private:
    static void KeepUnreadable(std::string_view key, const std::string& text,
                               const std::string& error);
};

}  // namespace TELO::PlayerStats
