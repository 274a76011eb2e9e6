// The required references (declared with engine::kRequired, FieldVisitor.h) that
// content left empty: each is reported as "must refer to something" under its
// field's path ("_axe", "steps[2].target", "inner.camera"), in field order. The
// content loader runs this on every component and settings asset it builds, once
// the references are resolved and before the type's own Validate.
#pragma once

#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/ValidationReport.h"

namespace engine {

class RequiredReferences final : public FieldVisitor {
public:
    explicit RequiredReferences(ValidationReport& report) : report_(report) {}

    template <class R>
    static void Check(R& reflected, ValidationReport& report) {
        RequiredReferences check(report);
        reflected.Reflect(check);
    }

    void Value(std::string_view, bool&) override {}
    void Value(std::string_view, std::int32_t&) override {}
    void Value(std::string_view, float&) override {}
    void Value(std::string_view, std::string&) override {}
    void Value(std::string_view, Vec2&) override {}
    void Value(std::string_view, Vec3&) override {}
    void Value(std::string_view, Quat&) override {}
    void Value(std::string_view, Color&) override {}
    void Enum(std::string_view, std::int32_t&, const EnumInfo&) override {}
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
