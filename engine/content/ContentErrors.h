// Problems found while loading content, collected rather than thrown.
//
// Each error names the file, the object path inside it (empty for a file-level
// problem) and the field (empty when no field is at fault), and says what was
// expected. Loading goes on after an error so one run reports them all.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct ContentError {
    std::string file;
    std::string objectPath;
    std::string field;
    std::string message;

    // "file: object 'A/B': field 'C._d': message"
    std::string Format() const;
};

class ContentErrors {
public:
    void Add(std::string file, std::string objectPath, std::string field, std::string message);
    bool Empty() const { return errors_.empty(); }
    std::size_t Size() const { return errors_.size(); }
    const std::vector<ContentError>& All() const { return errors_; }
    std::string FormatAll() const;

private:
    std::vector<ContentError> errors_;
};

}  // namespace engine
