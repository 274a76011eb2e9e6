// Stores records as JSON text under string keys of the platform's key-value store.
//
// SetObjectValue writes the record's public fields as compact JSON, or the empty
// string when no record is given. GetObjectValue reads the text back: no entry or
// an empty string means no record; other text is parsed into a new record, each
// member present setting its field, missing members leaving the default and
// unknown members ignored.
//
// Nothing stored is ever thrown away. Text that cannot be read as the record (not
// JSON, none of the record's members, a member of the wrong kind such as a number
// that does not fit 32 bits) is copied under "<key>.unreadable.<n>" (the first free
// n), an error names the key, the problem and the copy, and the result is no
// record. Text whose members lie outside their ranges is copied the same way and
// reported, and those members take their fresh values while the others are read.
//
// A store that cannot answer (ReadOutcome::Failed: a database busy beyond its
// retries) is not "no record": the caller learns it and must not write over what
// it could not read.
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
    enum class ReadOutcome { Record, NoRecord, Failed };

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
        ReadOutcome outcome = ReadOutcome::NoRecord;
        std::string error;
        return GetObjectValue<T>(key, outcome, error);
    }

    // GetObjectValue that also says why there is no record: none stored (or the
    // text was unreadable and kept aside), or the store failed (`error` says why).
    template <class T>
    static std::optional<T> GetObjectValue(std::string_view key, ReadOutcome& outcome,
                                           std::string& error) {
        const engine::StoreRead read = engine::Storage::Current().Read(key);
        if (read.status == engine::StoreRead::Status::Failed) {
            outcome = ReadOutcome::Failed;
            error = read.error;
            return std::nullopt;
        }
        outcome = ReadOutcome::NoRecord;
        if (read.value.empty())
            return std::nullopt;
        T record{};
        std::string problem;
        if (!engine::RecordFromJson(read.value, record, problem)) {
            KeepAside(key, read.value, "cannot be read (" + problem + ")",
                      "a fresh record is used");
            return std::nullopt;
        }
        if (!problem.empty()) {
            KeepAside(key, read.value, "holds values out of range (" + problem + ")",
                      "fresh values are used for them");
        }
        outcome = ReadOutcome::Record;
        return record;
    }

private:
    // Copies `text` under the first free "<key>.unreadable.<n>" and logs one error.
    static void KeepAside(std::string_view key, const std::string& text, const std::string& fault,
                          const std::string& remedy);
};

}  // namespace TELO::PlayerStats
