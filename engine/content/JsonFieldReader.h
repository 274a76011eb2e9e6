// Fills authored fields from a JSON object (a component entry or a settings asset).
//
// Fields the object leaves out keep their defaults; members that name no field
// are reported as unknown, values of the wrong shape as such, numbers outside
// their field's Bounds (or not finite) as out of range, a number without Bounds
// (an authored event's constant) must fit its type, an enumeration only takes
// the name of one of its values (or the number of a named value), and every
// problem names the file, the object path and the field ("Type._field[2].HP").
// References are not resolved here: they are queued as PendingReference and
// resolved once the whole file is built, so they may point forwards. Authored
// events (JsonCallsReader.cpp) resolve their types and operations through the
// type registry at once and queue their targets and reference arguments as
// references; without a registry (settings assets) they are reported. A call
// whose operation checks its constant against the target (OperationList::
// CheckArgument) is queued as a PendingCallCheck, for the loader to run once
// the references are resolved.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/content/ContentErrors.h"
#include "engine/content/JsonValues.h"
#include "engine/reflect/FieldVisitor.h"

namespace engine {

struct PendingReference {
    RefSlot slot;
    std::string text;
    std::string objectPath;
    std::string field;
};

class TypeRegistry;
struct AuthoredArgument;
struct AuthoredCall;
struct Operation;
class OperationList;

// An authored call whose operation checks its constant against its target; the
// call lives in a component of the file being built.
struct PendingCallCheck {
    const AuthoredCall* call = nullptr;
    std::string objectPath;
    std::string field;  // of the call's argument: "Window.onShow[0].argument"
};

class JsonFieldReader final : public FieldVisitor {
public:
    // `ignored`: members of the object that belong to its container ("type", "enabled").
    // `types`: the operations that authored events may call; `callChecks`: where
    // the calls whose operations check their constants go.
    JsonFieldReader(const Json& object, std::string file, std::string objectPath,
                    std::string fieldPrefix, ContentErrors& errors,
                    std::vector<PendingReference>& references, std::set<std::string> ignored = {},
                    const TypeRegistry* types = nullptr,
                    std::vector<PendingCallCheck>* callChecks = nullptr);

    // Reports members that no field consumed; call after Reflect.
    void Finish();

    void Value(std::string_view name, bool& v) override;
    void Value(std::string_view name, std::int32_t& v) override;
    void Value(std::string_view name, float& v) override;
    void Value(std::string_view name, std::string& v) override;
    void Value(std::string_view name, Vec2& v) override;
    void Value(std::string_view name, Vec3& v) override;
    void Value(std::string_view name, Quat& v) override;
    void Value(std::string_view name, Color& v) override;
    void Enum(std::string_view name, std::int32_t& v, const EnumInfo& info) override;
    void Reference(std::string_view name, const RefSlot& slot) override;
    void Array(std::string_view name, const ArraySlot& slot) override;
    void Record(std::string_view name, const RecordSlot& slot) override;
    void Bounded(std::string_view name, std::int32_t& v, Bounds<std::int32_t> bounds) override;
    void Bounded(std::string_view name, float& v, Bounds<float> bounds) override;
    void Bounded(std::string_view name, Vec2& v, Bounds<float> bounds) override;
    void Bounded(std::string_view name, Vec3& v, Bounds<float> bounds) override;
    void Calls(std::string_view name, AuthoredEvent& event) override;

private:
    struct Frame {
        const Json* node;
        bool isElement;  // an array element: fields have no names
        std::string path;
        std::set<std::string> consumed;
        std::set<std::string> ignored;
    };

    // The JSON value of the field, or null when the file leaves it out.
    const Json* Lookup(std::string_view name, std::string& fieldPath);
    void Mismatch(const std::string& fieldPath, const Json& value, std::string_view expected);
    // "expected <expected>, found <the value>".
    void OutOfRange(const std::string& fieldPath, const Json& value, const std::string& expected);
    void ReportUnknown(const Frame& frame);
    template <class T, class ReadFn>
    void ReadShape(std::string_view name, T& target, ReadFn read, std::string_view expected);
    // A number without a declared range (an authored event's constant): a number
    // the type cannot hold is named by its value, other kinds of value as such.
    template <class T, class ReadFn>
    void ReadNumber(std::string_view name, T& target, ReadFn read, std::string_view expected,
                    std::string_view limit);
    template <class T, class ReadFn, class InRange>
    void ReadBounded(std::string_view name, T& target, ReadFn read, std::string_view shape,
                     std::string_view range, InRange inRange, Bounds<float> bounds);
    void ReadCall(const Json& entry, const std::string& entryPath, AuthoredCall& call);
    void ReadServiceCall(const Json& entry, const std::string& entryPath, AuthoredCall& call);
    // An error at a member of the call entry at `entryPath`.
    void CallError(const std::string& entryPath, const char* field, const std::string& message);
    // "operation" and "argument" of the call entry on top, for a type's operations
    // (null when the type could not be read: the operation is checked for presence only).
    void ReadOperation(const Json& entry, const std::string& entryPath, const std::string& typeName,
                       const OperationList* operations, AuthoredCall& call);
    // The "argument" member of the call entry on top, by the operation's argument kind.
    void ReadArgument(const Operation& op, AuthoredArgument& argument);

    std::string file_;
    std::string objectPath_;
    ContentErrors& errors_;
    std::vector<PendingReference>& references_;
    const TypeRegistry* types_;
    std::vector<PendingCallCheck>* callChecks_;
    std::vector<Frame> frames_;
};

}  // namespace engine
