// The JSON form of a plain record's authored (public) fields.
//
// Writing gives one compact object with the members in declaration order:
// {"level":0,"totalStars":0,...}. Reading sets each field whose member is present,
// leaves the others as they are and ignores members that name no field. The text
// is unreadable, and the whole read fails with a message naming the member, when
// it is not a JSON object, holds none of the record's members ({} or only unknown
// ones), or has a member of the wrong kind (a level that is not an integer or does
// not fit 32 bits, an enumeration number that names no value). A member outside
// its field's Bounds does not fail the read: that field keeps the value it had
// (for a new record, its fresh value) and the message names the member, its value
// and the range. Values, arrays and nested records are supported; references and
// authored events are not part of records (both visitors skip them).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/reflect/FieldVisitor.h"

namespace engine {

std::string WriteRecordJson(const std::function<void(FieldVisitor&)>& reflect);
bool ReadRecordJson(std::string_view text, const std::function<void(FieldVisitor&)>& reflect,
                    std::string& error);

template <class R>
std::string RecordToJson(R& record) {
    return WriteRecordJson([&](FieldVisitor& v) { record.Reflect(v); });
}

// False when the text is unreadable (`record` unchanged, `error` says why). True
// when it was read; `error` is then empty, or names the members that were out of
// range and kept the record's value.
template <class R>
bool RecordFromJson(std::string_view text, R& record, std::string& error) {
    R parsed = record;
    if (!ReadRecordJson(
            text, [&](FieldVisitor& v) { parsed.Reflect(v); }, error))
        return false;
    record = parsed;
    return true;
}

}  // namespace engine
