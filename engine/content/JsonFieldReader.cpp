/*
 * Writes the values of a parsed JSON object into the fields that a reflected type presents one
 * after another. A stack of frames marks where the reading stands: the constructor pushes the
 * root, while Array and Record push a frame, call back into the visited field with this reader and
 * pop it again. The field methods get their value from Lookup, which searches the top frame and
 * marks the key as consumed. When the value is there, they store it, queue a reference or add an
 * error. Finish belongs after the last field, since it reports root keys left unmarked.
 */
#include "engine/content/JsonFieldReader.h"

#include <type_traits>

namespace engine {

// The reader keeps the address of the object and references to both lists, so these must outlive
// it, as must types and callChecks when they are given.
JsonFieldReader::JsonFieldReader(const Json& object, std::string file, std::string objectPath,
                                 std::string fieldPrefix, ContentErrors& errors,
                                 std::vector<PendingReference>& references,
                                 std::set<std::string> ignored, const TypeRegistry* types,
                                 std::vector<PendingCallCheck>* callChecks)
    : file_(std::move(file)),
      objectPath_(std::move(objectPath)),
      errors_(errors),
      references_(references),
      types_(types),
      callChecks_(callChecks) {
    frames_.push_back(Frame{&object, false, std::move(fieldPrefix), {}, std::move(ignored)});
}

void JsonFieldReader::Finish() {
    ReportUnknown(frames_.front());
}

// A key counts as consumed once a field has asked for it, even if its value was refused, so a bad
// value isn't reported a second time here. Under the path "Window" a stray key "hp" is named
// "Window.hp", under an empty path just "hp".
void JsonFieldReader::ReportUnknown(const Frame& frame) {
    if (!frame.node->is_object())
        return;
    for (const auto& [key, value] : frame.node->items()) {
        if (frame.consumed.count(key) == 0 && frame.ignored.count(key) == 0) {
            const std::string path = frame.path.empty() ? key : frame.path + "." + key;
            errors_.Add(file_, objectPath_, path, "unknown field");
        }
    }
}

const Json* JsonFieldReader::Lookup(std::string_view name, std::string& fieldPath) {
    Frame& frame = frames_.back();
    // An element has no key, so the name is ignored and the element itself is the value. A record
    // in an array thus gets the path "items[2]", and its fields become "items[2].hp" through the
    // frame that Record adds.
    if (frame.isElement) {
        fieldPath = frame.path;
        return frame.node;
    }
    fieldPath = frame.path.empty() ? std::string(name) : frame.path + "." + std::string(name);
    if (!frame.node->is_object())
        return nullptr;
    const auto it = frame.node->find(std::string(name));
    if (it == frame.node->end())
        return nullptr;
    frame.consumed.insert(std::string(name));
    return &*it;
}

void JsonFieldReader::Mismatch(const std::string& fieldPath, const Json& value,
                               std::string_view expected) {
    errors_.Add(file_, objectPath_, fieldPath,
                "expected " + std::string(expected) + ", found " + DescribeJson(value));
}

template <class T, class ReadFn>
void JsonFieldReader::ReadShape(std::string_view name, T& target, ReadFn read,
                                std::string_view expected) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (j == nullptr)
        return;
    // The read works on a copy, so a failed one cannot leave the target half written.
    T value = target;
    if (read(*j, value)) {
        target = value;
    } else {
        Mismatch(path, *j, expected);
    }
}

template <class T, class ReadFn>
void JsonFieldReader::ReadNumber(std::string_view name, T& target, ReadFn read,
                                 std::string_view expected, std::string_view limit) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (j == nullptr)
        return;
    T value = target;
    // Separates a number that doesn't fit from a value of the wrong kind. For an int32 field,
    // 3000000000 is still an integer and is quoted as out of range, while 2.5 is a mismatch,
    // "found a fractional number". A float field takes both kinds of number, so 1e39 is out of
    // range.
    constexpr bool integral = std::is_integral_v<T>;
    if (read(*j, value)) {
        target = value;
    } else if (integral ? j->is_number_integer() : j->is_number()) {
        OutOfRange(path, *j, std::string(expected) + std::string(limit));
    } else {
        Mismatch(path, *j, expected);
    }
}

template <class T, class ReadFn, class InRange>
void JsonFieldReader::ReadBounded(std::string_view name, T& target, ReadFn read,
                                  std::string_view shape, std::string_view range, InRange inRange,
                                  Bounds<float> bounds) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (j == nullptr)
        return;
    T value = target;
    const bool shaped = read(*j, value);
    // A number or an array is quoted in full even when its shape is wrong, so an array of the
    // wrong length goes to OutOfRange too. With bounds 0.5 to 1.5, a Vec2 of [1, 2] gives
    // "expected an array of 2 numbers each from 0.5 to 1.5, found [1,2]". The bounds are tested
    // only after a successful read.
    if (!shaped && !j->is_number() && !j->is_array()) {
        Mismatch(path, *j, shape);
    } else if (!shaped || !inRange(value, bounds)) {
        OutOfRange(path, *j,
                   std::string(shape) + std::string(range) + FormatNumber(bounds.min) + " to " +
                       FormatNumber(bounds.max));
    } else {
        target = value;
    }
}

void JsonFieldReader::OutOfRange(const std::string& fieldPath, const Json& value,
                                 const std::string& expected) {
    errors_.Add(file_, objectPath_, fieldPath, "expected " + expected + ", found " + value.dump());
}

void JsonFieldReader::Value(std::string_view name, bool& v) {
    ReadShape(
        name, v,
        [](const Json& j, bool& out) {
            // The library's get throws on another type, so the kind is checked first; 0 and 1 are
            // not taken for false and true.
            if (!j.is_boolean())
                return false;
            out = j.get<bool>();
            return true;
        },
        "true or false");
}

void JsonFieldReader::Value(std::string_view name, std::int32_t& v) {
    ReadNumber(name, v, ReadInt32, "a 32-bit integer", " (-2147483648 to 2147483647)");
}

void JsonFieldReader::Value(std::string_view name, float& v) {
    ReadNumber(name, v, ReadFloat, "a number", " within the float range (about -3.4e38 to 3.4e38)");
}

void JsonFieldReader::Value(std::string_view name, std::string& v) {
    ReadShape(
        name, v,
        [](const Json& j, std::string& out) {
            if (!j.is_string())
                return false;
            out = j.get<std::string>();
            return true;
        },
        "a string");
}

void JsonFieldReader::Value(std::string_view name, Vec2& v) {
    ReadShape(name, v, ReadVec2, "an array of 2 numbers");
}

void JsonFieldReader::Value(std::string_view name, Vec3& v) {
    ReadShape(name, v, ReadVec3, "an array of 3 numbers");
}

void JsonFieldReader::Value(std::string_view name, Quat& v) {
    ReadShape(name, v, ReadRotation, "3 Euler angles or 4 quaternion components");
}

void JsonFieldReader::Value(std::string_view name, Color& v) {
    ReadShape(name, v, ReadColor, "a colour ([r, g, b, a] or \"#RRGGBBAA\")");
}

void JsonFieldReader::Bounded(std::string_view name, std::int32_t& v, Bounds<std::int32_t> bounds) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (j == nullptr)
        return;
    std::int32_t value = 0;
    const std::string range =
        "an integer from " + std::to_string(bounds.min) + " to " + std::to_string(bounds.max);
    // The kind is settled first, so 2.5 is described while an integer outside the bounds is
    // quoted. An integer too wide for 32 bits stops at ReadInt32, before Contains could judge the
    // initial 0, and is reported as out of range too.
    if (!j->is_number_integer()) {
        Mismatch(path, *j, range);
    } else if (!ReadInt32(*j, value) || !bounds.Contains(value)) {
        OutOfRange(path, *j, range);
    } else {
        v = value;
    }
}

void JsonFieldReader::Bounded(std::string_view name, float& v, Bounds<float> bounds) {
    ReadBounded(
        name, v, ReadFloat, "a number", " from ",
        [](const float& x, Bounds<float> b) { return b.Contains(x); }, bounds);
}

void JsonFieldReader::Bounded(std::string_view name, Vec2& v, Bounds<float> bounds) {
    ReadBounded(
        name, v, ReadVec2, "an array of 2 numbers", " each from ",
        [](const Vec2& x, Bounds<float> b) { return b.Contains(x.x) && b.Contains(x.y); }, bounds);
}

void JsonFieldReader::Bounded(std::string_view name, Vec3& v, Bounds<float> bounds) {
    ReadBounded(
        name, v, ReadVec3, "an array of 3 numbers", " each from ",
        [](const Vec3& x, Bounds<float> b) {
            return b.Contains(x.x) && b.Contains(x.y) && b.Contains(x.z);
        },
        bounds);
}

void JsonFieldReader::Enum(std::string_view name, std::int32_t& v, const EnumInfo& info) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (j == nullptr)
        return;
    auto expected = [&] {
        std::string names;
        for (std::size_t i = 0; i < info.count; ++i) {
            if (i > 0)
                names += ", ";
            names += info.entries[i].name;
        }
        return " (expected one of " + names + ")";
    };
    std::int32_t number = 0;
    if (j->is_string()) {
        const auto value = info.FindName(j->get<std::string>());
        if (value) {
            v = *value;
            return;
        }
        errors_.Add(
            file_, objectPath_, path,
            "'" + j->get<std::string>() + "' is not a " + std::string(info.typeName) + expected());
    } else if (ReadInt32(*j, number) && info.FindValue(number) != nullptr) {
        v = number;  // the number of a named value, as a serializer of enumerations writes it
    } else if (j->is_number_integer()) {
        // Reached by an integer that belongs to no named value, including one beyond 32 bits. The
        // library holds 2.0 as a float, so that falls to the mismatch below.
        errors_.Add(file_, objectPath_, path,
                    j->dump() + " is the number of no " + std::string(info.typeName) + expected());
    } else {
        Mismatch(path, *j, "a " + std::string(info.typeName) + " name" + expected());
    }
}

void JsonFieldReader::Reference(std::string_view name, const RefSlot& slot) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (j == nullptr)
        return;
    if (j->is_null()) {
        // An explicit null overrides a default at once, whereas a field left out keeps it.
        slot.set(slot.field, nullptr);
        return;
    }
    if (!j->is_string()) {
        Mismatch(path, *j, "a reference (a path string or null)");
        return;
    }
    // The slot holds the field's address until the queue is resolved, so whatever owns the field
    // must not move or resize in between.
    references_.push_back({slot, j->get<std::string>(), objectPath_, path});
}

void JsonFieldReader::Array(std::string_view name, const ArraySlot& slot) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (j == nullptr)
        return;
    if (!j->is_array()) {
        Mismatch(path, *j, "an array");
        return;
    }
    // Resizing once, up front, keeps the elements in place while they are visited, which matters
    // because references inside them are queued by address. An empty array resizes the field to 0.
    slot.resize(slot.field, j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
        frames_.push_back(Frame{&(*j)[i], true, path + "[" + std::to_string(i) + "]", {}, {}});
        slot.visitElement(slot.field, i, *this);
        frames_.pop_back();
    }
}

void JsonFieldReader::Record(std::string_view name, const RecordSlot& slot) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (j == nullptr)
        return;
    if (!j->is_object()) {
        Mismatch(path, *j, "an object");
        return;
    }
    frames_.push_back(Frame{j, false, path, {}, {}});
    slot.visit(slot.field, *this);
    // Has to come before the pop: Finish looks at the root frame alone, so a record's stray
    // members would go unreported.
    ReportUnknown(frames_.back());
    frames_.pop_back();
}

}  // namespace engine
