/*
 * Walks a component's reflected fields and runs the argument check of the authored calls it finds,
 * reporting each problem under the path of its field. Plain values, enums and references are
 * ignored; arrays and records extend prefix_ and recurse with the same visitor, and Calls does the
 * checking. The component is only read here, although the visitor interface takes mutable
 * references.
 */
#include "engine/reflect/AuthoredCallChecks.h"

#include <string>

#include "engine/reflect/AuthoredEvent.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Operations.h"
#include "engine/reflect/ValidationReport.h"
#include "engine/scene/Component.h"

namespace engine {
namespace {

class CallChecker final : public FieldVisitor {
public:
    explicit CallChecker(ValidationReport& report) : report_(report) {}

    void Value(std::string_view, bool&) override {}
    void Value(std::string_view, std::int32_t&) override {}
    void Value(std::string_view, float&) override {}
    void Value(std::string_view, std::string&) override {}
    void Value(std::string_view, Vec2&) override {}
    void Value(std::string_view, Vec3&) override {}
    void Value(std::string_view, Quat&) override {}
    void Value(std::string_view, Color&) override {}
    void Enum(std::string_view, std::int32_t&, const EnumInfo&) override {}
    void Reference(std::string_view, const RefSlot&) override {}

    void Array(std::string_view name, const ArraySlot& slot) override {
        const std::string base = Named(name);
        // Moved out only after Named has read prefix_. With prefix "menu" and name "items", the
        // elements are visited under "menu.items[0]", "menu.items[1]" and so on.
        const std::string outer = std::move(prefix_);
        for (std::size_t i = 0, n = slot.size(slot.field); i < n; ++i) {
            prefix_ = base + "[" + std::to_string(i) + "]";
            slot.visitElement(slot.field, i, *this);
        }
        prefix_ = outer;
    }
    void Record(std::string_view name, const RecordSlot& slot) override {
        std::string outer = Named(name);
        // After the swap prefix_ holds the record's path and outer the enclosing one, put back
        // below so that sibling fields don't inherit this record's name.
        std::swap(prefix_, outer);
        slot.visit(slot.field, *this);
        prefix_ = std::move(outer);
    }
    void Calls(std::string_view name, AuthoredEvent& event) override {
        const std::vector<AuthoredCall>& calls = event.Calls();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const AuthoredCall& call = calls[i];
            const Object* target = call.target.Get();
            // Skipped without a report: calls with no operation, no check for it, a service in
            // place of a fixed target, or no target object. The check takes the operation and
            // target by reference, so both must be non-null.
            if (call.operation == nullptr || call.operation->check == nullptr ||
                call.service.find != nullptr || target == nullptr)
                continue;
            const std::string problem =
                call.operation->check(*call.operation, *target, call.argument);
            // An empty string means the argument passed; otherwise the path reads like
            // "menu.onClick[2].argument".
            if (!problem.empty())
                report_.Error(Named(name) + "[" + std::to_string(i) + "].argument", problem);
        }
    }

private:
    // An unnamed field adds no segment and keeps its parent's path; at the root no leading dot is
    // written.
    std::string Named(std::string_view name) const {
        if (name.empty())
            return prefix_;
        return prefix_.empty() ? std::string(name) : prefix_ + "." + std::string(name);
    }

    ValidationReport& report_;
    std::string prefix_;
};

}  // namespace

void CheckAuthoredCalls(Component& component, ValidationReport& report) {
    CallChecker checker(report);
    component.Reflect(checker);
}

}  // namespace engine
