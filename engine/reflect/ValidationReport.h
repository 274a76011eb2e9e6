// Where a component or settings asset reports authored values it cannot work with
// (a count that must be positive, names that must match; a required reference is
// declared beside its field instead, FieldVisitor.h). The content loader turns
// each report into an error naming the file, the object and the field, so a scene
// with such values is not started.
#pragma once

#include <string_view>

namespace engine {

class ValidationReport {
public:
    virtual void Error(std::string_view field, std::string_view message) = 0;

protected:
    ~ValidationReport() = default;
};

}  // namespace engine
