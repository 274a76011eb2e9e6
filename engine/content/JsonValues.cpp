/*
 * Parses JSON text into a document and turns its values into engine types. ParseJson rejects NUL
 * bytes, then runs the library's event parser over the text; a handler stands between that parser
 * and the DOM builder and ends the parse by returning false. The text iterator and the handler
 * share one line counter, so the handler's own errors can name a line. The Read functions outside
 * the anonymous namespace check kind and range before they convert, and change their output only
 * when they return true. The last two functions word values for error messages.
 */
#include "engine/content/JsonValues.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace engine {
namespace {

// Builds the document through the library's DOM builder but keeps the syntax
// error as text instead of letting the library throw it, and refuses what the
// library would accept: a key that repeats in one object (the library keeps the
// last) and nesting deeper than kMaxJsonDepth. The parser itself does not
// recurse; stopping here keeps every later walk of the document (ours and the
// library's) within a known depth.
class CapturingSax {
public:
    // The false turns off the builder's exceptions. line_ refers to the caller's counter, so it
    // shows how far the parser has come at the moment of an error.
    CapturingSax(Json& out, const int& line) : dom_(out, false), line_(line) {}
    bool null() { return Value() && dom_.null(); }
    bool boolean(bool v) { return Value() && dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        return Value() && dom_.number_float(v, s);
    }
    bool string(Json::string_t& v) { return Value() && dom_.string(v); }
    bool binary(Json::binary_t& v) { return Value() && dom_.binary(v); }
    bool start_object(std::size_t n) { return Open(true) && dom_.start_object(n); }
    bool key(Json::string_t& k) {
        Level& level = levels_.back();
        if (std::find(level.keys.begin(), level.keys.end(), k) != level.keys.end()) {
            error =
                "duplicate key \"" + k + "\" at line " + std::to_string(line_) + " in " + Where();
            return false;
        }
        level.keys.push_back(k);
        level.key = k;
        return dom_.key(k);
    }
    bool end_object() { return Close() && dom_.end_object(); }
    bool start_array(std::size_t n) { return Open(false) && dom_.start_array(n); }
    bool end_array() { return Close() && dom_.end_array(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        error = ex.what();
        return false;
    }

    std::string error;

private:
    struct Level {
        bool object = false;
        std::vector<std::string> keys;  // an object's keys so far
        std::string key;                // the key of the value being read
        std::size_t index = 0;          // an array's next element
    };

    // A value starts inside the current container (an array counts its elements).
    bool Value() {
        if (!levels_.empty() && !levels_.back().object)
            ++levels_.back().index;
        return true;
    }
    bool Open(bool object) {
        // A nested container is itself an element of its parent, so it is counted before its own
        // level is pushed; afterwards the count would land on the new level.
        Value();
        // Tested before the push, so kMaxJsonDepth levels may be open at once and the next one is
        // refused.
        if (levels_.size() >= kMaxJsonDepth) {
            error = "values nest deeper than " + std::to_string(kMaxJsonDepth) +
                    " levels at line " + std::to_string(line_);
            return false;
        }
        levels_.push_back(Level{object, {}, {}, 0});
        return true;
    }
    bool Close() {
        levels_.pop_back();
        return true;
    }
    // The path of the innermost container, like "objects[2].components[0]".
    std::string Where() const {
        std::string path;
        // Stops before the innermost level, because an outer level supplies the step to its child.
        // An array has already counted that child, hence the index minus one. For {"objects": [1,
        // {"a": 2, "a": 3}]} the outer levels are an object at key "objects" and an array with
        // index 2, which gives "objects[1]".
        for (std::size_t i = 0; i + 1 < levels_.size(); ++i) {
            const Level& l = levels_[i];
            if (l.object) {
                path += (path.empty() ? "" : ".") + l.key;
            } else {
                path += "[" + std::to_string(l.index - 1) + "]";
            }
        }
        return path.empty() ? "the top-level object" : "'" + path + "'";
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    const int& line_;
    std::vector<Level> levels_;
};

// Reads the text as the parser does, one character at a time, counting lines.
class LineCountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // Copies share the counter through the pointer, so the count holds however the parser copies
    // the iterator. A second pass over the text would count its lines again.
    LineCountingIterator(const char* at, int* line) : at_(at), line_(line) {}
    reference operator*() const { return *at_; }
    LineCountingIterator& operator++() {
        // Looks at the character being left, so a newline still belongs to the line that it ends.
        if (*at_ == '\n')
            ++*line_;
        ++at_;
        return *this;
    }
    LineCountingIterator operator++(int) {
        LineCountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const LineCountingIterator& other) const { return at_ == other.at_; }
    bool operator!=(const LineCountingIterator& other) const { return at_ != other.at_; }

private:
    const char* at_;
    int* line_;
};

// The number as a float when it is finite and within the float range.
bool ToFloat(const Json& j, float& out) {
    if (!j.is_number())
        return false;
    // Read as a double first, so that 1e39 can be refused; casting a value outside the float range
    // is undefined.
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(v);
    return true;
}

bool ReadNumbers(const Json& j, float* out, std::size_t count) {
    // The length must match exactly, which lets callers try 3 and then 4. On failure out may be
    // partly filled, which is why they pass scratch arrays.
    if (!j.is_array() || j.size() != count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!ToFloat(j[i], out[i]))
            return false;
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

// On false, error gives the reason and out may hold the part built so far, so a caller may use out
// only after true.
bool ParseJson(std::string_view text, Json& out, std::string& error) {
    // The parser would take a NUL byte for the end of the text and read what came
    // before it as the whole: a damaged record would pass for a sound one.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const auto lines = std::count(text.begin(), text.begin() + static_cast<long>(nul), '\n');
        error = "a NUL byte at line " + std::to_string(lines + 1);
        return false;
    }
    int line = 1;
    CapturingSax sax(out, line);
    // Text after the end of the document fails as well, since sax_parse is strict by default.
    const bool ok = Json::sax_parse(LineCountingIterator(text.data(), &line),
                                    LineCountingIterator(text.data() + text.size(), &line), &sax);
    if (!ok)
        error = sax.error.empty() ? "invalid JSON" : sax.error;
    return ok;
}

bool ReadInt32(const Json& j, std::int32_t& out) {
    if (!j.is_number_integer())
        return false;
    // The library parses non-negative integers as unsigned. Reading a huge one as int64 would
    // wrap: 18446744073709551615 would become -1 and pass the check below.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    const auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

bool ReadFloat(const Json& j, float& out) {
    return ToFloat(j, out);
}

bool ReadVec2(const Json& j, Vec2& out) {
    float v[2];
    if (!ReadNumbers(j, v, 2))
        return false;
    out = {v[0], v[1]};
    return true;
}

bool ReadVec3(const Json& j, Vec3& out) {
    float v[3];
    if (!ReadNumbers(j, v, 3))
        return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool ReadRotation(const Json& j, Quat& out) {
    float v[4];
    auto within = [&](std::size_t count, float limit) {
        for (std::size_t i = 0; i < count; ++i) {
            if (!(std::fabs(v[i]) <= limit))
                return false;
        }
        return true;
    };
    if (ReadNumbers(j, v, 3) && within(3, kMaxEulerDegrees)) {
        out = Quat::Euler({v[0], v[1], v[2]});
        return true;
    }
    // The components are stored as given, without normalising: [0, 0, 0, 0.5] passes and [0, 0, 0,
    // 2] does not. Four zeros are refused because they describe no rotation.
    if (ReadNumbers(j, v, 4) && within(4, 1.f) &&
        (v[0] != 0 || v[1] != 0 || v[2] != 0 || v[3] != 0)) {
        out = Quat{v[0], v[1], v[2], v[3]};
        return true;
    }
    return false;
}

bool ReadColor(const Json& j, Color& out) {
    // Alpha starts at 1, so [1, 0, 0] becomes an opaque red.
    float v[4] = {1, 1, 1, 1};
    if (ReadNumbers(j, v, 3) || ReadNumbers(j, v, 4)) {
        for (const float channel : v) {
            if (channel < 0.f || channel > 1.f)
                return false;
        }
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    if (!j.is_string())
        return false;
    const std::string s = j.get<std::string>();
    // Either "#RRGGBB" or "#RRGGBBAA"; fixing the length here also keeps the digit indexes below
    // inside the string.
    if (s.size() != 7 && s.size() != 9)
        return false;
    if (s[0] != '#')
        return false;
    float channels[4] = {1, 1, 1, 1};
    // Seven characters give three rounds and leave alpha at 1, nine give four. "#FF8000" becomes
    // 1, 128/255 (about 0.502), 0 and 1.
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        const int hi = HexDigit(s[1 + i * 2]);
        const int lo = HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0)
            return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// fmt prints the shortest text that reads back as the same float, so 0.1f gives "0.1" where
// std::to_string would give "0.100000".
std::string FormatNumber(float v) {
    return fmt::format("{}", v);
}

std::string DescribeJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array of " + std::to_string(j.size());
        case Json::value_t::object:
            return "an object";
        // The library goes by how the number was written, so 2.0 is described as fractional where
        // an integer was expected.
        case Json::value_t::number_float:
            return "a fractional number";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        default:
            return "an unsupported value";
    }
}

}  // namespace engine
