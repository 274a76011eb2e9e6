// JsonFieldReader's reading of authored events, apart from the other shapes
// because it is the one that needs the type registry.
//
// Each call entry is read as a small record of its own, through the reader's
// field shapes: "type" (or "service") and "operation" name what the registry
// knows and are resolved here, "target" and a reference "argument" are queued as
// references, other arguments are read as the value shape of the operation's
// argument kind. A service call queues a reference to the object that holds the
// event, whose scene the call searches for its service.
#include "engine/content/JsonFieldReader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/platform/Hash.h"
#include "engine/scene/Operations.h"

namespace engine {
namespace {

std::string ArgumentWanted(const Operation& op) {
    switch (op.argument) {
        case ArgumentKind::None:
            return "no argument";
        case ArgumentKind::Bool:
            return "true or false";
        case ArgumentKind::Int:
            return "a 32-bit integer";
        case ArgumentKind::Float:
            return "a number";
        case ArgumentKind::String:
            return "a string";
        case ArgumentKind::Enum:
            return "a " + std::string(op.enumInfo->typeName) + " name";
        case ArgumentKind::Reference:
            return "a reference to a " + std::string(op.reference.typeName);
    }
    return {};
}

}  // namespace

// A missing field or a value of the wrong shape leaves the event as it was; an empty list, by
// contrast, replaces the event's calls with none.
void JsonFieldReader::Calls(std::string_view name, AuthoredEvent& event) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (j == nullptr)
        return;
    if (!j->is_array()) {
        Mismatch(path, *j, "a list of calls");
        return;
    }
    // Must stay ahead of ReadCall, which uses types_ without a null check.
    if (types_ == nullptr) {
        errors_.Add(file_, objectPath_, path,
                    "an authored event calls objects: only scenes and templates hold one");
        return;
    }
    // Sized once: queued references point into the calls.
    event.Calls().assign(j->size(), AuthoredCall{});
    // An entry that fails still keeps its place, so entry 2 of the list fills call 2 and is
    // reported as, say, "Window.onShow[2]".
    for (std::size_t i = 0; i < j->size(); ++i)
        ReadCall((*j)[i], path + "[" + std::to_string(i) + "]", event.Calls()[i]);
}

void JsonFieldReader::ReadCall(const Json& entry, const std::string& entryPath,
                               AuthoredCall& call) {
    if (!entry.is_object()) {
        Mismatch(entryPath, entry,
                 "a call {\"target\": path, \"type\": component type, \"operation\": name}");
        return;
    }
    // A named frame lets Value, Enum and Reference look up the members of this entry. The five
    // known keys count as consumed from the start, so a member that is skipped after an earlier
    // error isn't reported as unknown as well. Both ways out below must pop the frame, and only
    // after ReportUnknown has read it.
    frames_.push_back(Frame{
        &entry, false, entryPath, {"target", "type", "service", "operation", "argument"}, {}});
    // Presence alone chooses the branch: "service": null still makes a service call, which then
    // fails on its shape.
    if (entry.contains("service")) {
        ReadServiceCall(entry, entryPath, call);
        ReportUnknown(frames_.back());
        frames_.pop_back();
        return;
    }
    std::string typeName;
    Value("type", typeName);
    const OperationList* operations = nullptr;
    // Value is silent about a missing member and reports one that is no string. What is left to
    // catch here is an absent member and a string that the registry doesn't know.
    const auto type = entry.find("type");
    if (type == entry.end()) {
        CallError(entryPath, "type", "expected the component type to call (or \"SceneObject\")");
    } else if (type->is_string() && (operations = types_->FindOperations(typeName)) == nullptr) {
        CallError(entryPath, "type", "unknown component type '" + typeName + "'");
    }
    const auto target = entry.find("target");
    // Reference would accept null and clear the slot, but a call needs an object, so null is
    // refused before it gets that far.
    if (target == entry.end() || target->is_null()) {
        CallError(entryPath, "target", "expected the path of the object to call");
    } else if (target->is_string() && target->get<std::string>().ends_with(".json")) {
        CallError(entryPath, "target",
                  "expected an object of this file, not the template '" +
                      target->get<std::string>() + "'");
    } else if (operations != nullptr) {
        // A copy of the type's slot, pointed at this call's target; the registry's own slot stays
        // unchanged for other calls.
        RefSlot slot = operations->target;
        slot.field = &call.target;
        Reference("target", slot);
    }
    // Runs even without a known type, so that a missing "operation" is reported in the same pass
    // as the bad type.
    ReadOperation(entry, entryPath, typeName, operations, call);
    ReportUnknown(frames_.back());
    frames_.pop_back();
}

void JsonFieldReader::CallError(const std::string& entryPath, const char* field,
                                const std::string& message) {
    errors_.Add(file_, objectPath_, entryPath + "." + field, message);
}

// Works on the frame that ReadCall pushed and leaves the popping to it. The entry must contain
// "service", because operator[] on a const Json requires the key to exist.
void JsonFieldReader::ReadServiceCall(const Json& entry, const std::string& entryPath,
                                      AuthoredCall& call) {
    for (const char* key : {"target", "type"}) {
        if (entry.contains(key)) {
            CallError(entryPath, key,
                      "a call names either a service or a target with its type, not both");
        }
    }
    std::string typeName;
    Value("service", typeName);
    const OperationList* operations = nullptr;
    if (!entry["service"].is_string()) {
        // Value() reported the mismatch.
    } else if ((operations = types_->FindOperations(typeName)) == nullptr) {
        CallError(entryPath, "service", "unknown component type '" + typeName + "'");
    } else if (operations->findInScene == nullptr) {
        CallError(entryPath, "service",
                  "expected a component type: '" + typeName + "' is no service");
        // With the list dropped, ReadOperation checks just that "operation" is there instead of
        // looking it up in a type that is no service.
        operations = nullptr;
    } else {
        call.service.find = operations->findInScene;
        call.service.typeName = operations->target.typeName;
        // The reference text is the path of the object itself, so the scope is filled in by the
        // same later pass as the other references. The slot points into the call, which must not
        // move until then.
        references_.push_back(
            {MakeRefSlot(call.service.scope), objectPath_, objectPath_, entryPath + ".service"});
    }
    ReadOperation(entry, entryPath, typeName, operations, call);
}

void JsonFieldReader::ReadOperation(const Json& entry, const std::string& entryPath,
                                    const std::string& typeName, const OperationList* operations,
                                    AuthoredCall& call) {
    std::string operationName;
    Value("operation", operationName);
    const Operation* op = nullptr;
    const auto operation = entry.find("operation");
    if (operation == entry.end()) {
        CallError(entryPath, "operation", "expected the name of the operation to call");
    } else if (operations != nullptr && operation->is_string() &&
               (op = operations->Find(operationName)) == nullptr) {
        CallError(entryPath, "operation",
                  typeName + " has no operation '" + operationName + "' (it has " +
                      operations->Names() + ")");
    }
    // Null here means that the operation is missing, misshapen or unknown, or that its type was;
    // the call then keeps its default operation and argument.
    if (op == nullptr)
        return;
    // A null argument counts as given: it clears a reference argument, while the other kinds
    // refuse it by its shape.
    const bool given = entry.contains("argument");
    if (given && op->argument == ArgumentKind::None) {
        CallError(entryPath, "argument", "operation '" + operationName + "' takes no argument");
    } else if (!given && op->argument != ArgumentKind::None) {
        CallError(entryPath, "argument",
                  "operation '" + operationName + "' takes an argument: " + ArgumentWanted(*op));
    } else {
        ReadArgument(*op, call.argument);
        if (op->check != nullptr && callChecks_ != nullptr)
            callChecks_->push_back({&call, objectPath_, entryPath + ".argument"});
    }
    call.operation = op;
}

void JsonFieldReader::ReadArgument(const Operation& op, AuthoredArgument& a) {
    switch (op.argument) {
        case ArgumentKind::None:
            break;
        case ArgumentKind::Bool:
            Value("argument", a.boolean);
            break;
        case ArgumentKind::Int:
            Value("argument", a.integer);
            break;
        case ArgumentKind::Float:
            Value("argument", a.real);
            break;
        case ArgumentKind::String:
            Value("argument", a.text);
            // textId has to follow text whenever it changes; if Value refuses the argument, this
            // hashes the text that was already there.
            a.textId = StableHash(a.text);
            break;
        case ArgumentKind::Enum:
            Enum("argument", a.integer, *op.enumInfo);
            break;
        case ArgumentKind::Reference: {
            RefSlot slot = op.reference;
            slot.field = &a.reference;
            Reference("argument", slot);
            break;
        }
    }
}

}  // namespace engine
