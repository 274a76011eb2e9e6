/*
 * Keeps content problems in the order they were added and turns them into text: Format leaves out
 * an empty object path or field, so a file-level problem reads "file: message", and FormatAll ends
 * each error with a newline.
 */
#include "engine/content/ContentErrors.h"

namespace engine {

std::string ContentError::Format() const {
    std::string out = file;
    if (!objectPath.empty())
        out += ": object '" + objectPath + "'";
    if (!field.empty())
        out += ": field '" + field + "'";
    out += ": " + message;
    return out;
}

void ContentErrors::Add(std::string file, std::string objectPath, std::string field,
                        std::string message) {
    errors_.push_back(
        {std::move(file), std::move(objectPath), std::move(field), std::move(message)});
}

std::string ContentErrors::FormatAll() const {
    std::string out;
    for (const ContentError& e : errors_) {
        out += e.Format();
        out += '\n';
    }
    return out;
}

}  // namespace engine
