#include "engine/ui/InputField.h"

namespace engine {

void InputField::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v.Field("text", text_);
}

bool InputField::EndEdit(std::string typed) {
    if (!TakesInput())
        return false;
    text_ = std::move(typed);
    onEndEdit_.Raise(text_);
    return true;
}

}  // namespace engine
