// The required references (declared with engine::kRequired, FieldVisitor.h) that
// content left empty: each is reported as "must refer to something" under its
// field's path ("_axe", "steps[2].target", "inner.camera"), in field order. The
// content loader runs this on every component and settings asset it builds, once
// the references are resolved and before the type's own Validate.
#pragma once

#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/ValidationReport.h"

namespace engine {

class RequiredReferences final : public ValuesPassedBy {
public:
    explicit RequiredReferences(ValidationReport& report) : report_(report) {}

    template <class R>
    static void Check(R& reflected, ValidationReport& report) {
        RequiredReferences check(report);
        reflected.Reflect(check);
    }

    void Calls(std::string_view, AuthoredEvent&) override {}
    void Reference(std::string_view name, const RefSlot& slot) override;
    void Array(std::string_view name, const ArraySlot& slot) override;
    void Record(std::string_view name, const RecordSlot& slot) override;

private:
    std::string PathOf(std::string_view name) const;

    ValidationReport& report_;
    std::string path_;  // of the array element or record being visited
};

}  // namespace engine
