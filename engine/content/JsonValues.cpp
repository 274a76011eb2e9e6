#include "engine/content/JsonValues.h"

#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

// Builds the document through the library's DOM builder but keeps the syntax
// error as text instead of letting the library throw it.
class CapturingSax {
public:
    explicit CapturingSax(Json& out) : dom_(out, false) {}
    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        return dom_.number_float(v, s);
    }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return dom_.start_object(n); }
    bool key(Json::string_t& k) { return dom_.key(k); }
    bool end_object() { return dom_.end_object(); }
    bool start_array(std::size_t n) { return dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        error = ex.what();
        return false;
    }

    std::string error;

private:
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
};

bool ReadNumbers(const Json& j, float* out, std::size_t count) {
    if (!j.is_array() || j.size() != count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!j[i].is_number())
            return false;
        out[i] = j[i].get<float>();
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

bool ParseJson(std::string_view text, Json& out, std::string& error) {
    CapturingSax sax(out);
    const bool ok = Json::sax_parse(text.begin(), text.end(), &sax);
    if (!ok)
        error = sax.error.empty() ? "invalid JSON" : sax.error;
    return ok;
}

bool ReadInt32(const Json& j, std::int32_t& out) {
    if (!j.is_number_integer())
        return false;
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
    if (!j.is_number())
        return false;
    out = j.get<float>();
    return std::isfinite(out);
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
    if (ReadNumbers(j, v, 3)) {
        out = Quat::Euler({v[0], v[1], v[2]});
        return true;
    }
    if (ReadNumbers(j, v, 4)) {
        out = Quat{v[0], v[1], v[2], v[3]};
        return true;
    }
    return false;
}

bool ReadColor(const Json& j, Color& out) {
    float v[4] = {1, 1, 1, 1};
    if (ReadNumbers(j, v, 3) || ReadNumbers(j, v, 4)) {
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    if (!j.is_string())
        return false;
    const std::string s = j.get<std::string>();
    if (s.size() != 7 && s.size() != 9)
        return false;
    if (s[0] != '#')
        return false;
    float channels[4] = {1, 1, 1, 1};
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
