// Where a component or settings asset reports authored values it cannot work with
// (a required reference left empty, a count that must be positive). The content
// loader turns each report into an error naming the file, the object and the field,
// so a scene with such values is not started.
#pragma once

#include <string_view>

namespace engine {

class ValidationReport {
public:
    virtual void Error(std::string_view field, std::string_view message) = 0;

    // Reports `field` when the reference is empty.
    template <class R>
    void Require(std::string_view field, const R& reference) {
        if (!reference)
            Error(field, "must refer to something");
    }

protected:
    ~ValidationReport() = default;
};

}  // namespace engine
