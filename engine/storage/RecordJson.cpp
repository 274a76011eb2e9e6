#include "engine/storage/RecordJson.h"

#include <vector>

#include "engine/content/JsonValues.h"

namespace engine {
namespace {

using OrderedJson = nlohmann::ordered_json;

class Writer final : public FieldVisitor {
public:
    Writer() { stack_.push_back(OrderedJson::object()); }
    std::string Text() const { return stack_.front().dump(); }

    void Value(std::string_view n, bool& v) override { Put(n, v); }
    void Value(std::string_view n, std::int32_t& v) override { Put(n, v); }
    void Value(std::string_view n, float& v) override { Put(n, v); }
    void Value(std::string_view n, std::string& v) override { Put(n, v); }
    void Value(std::string_view n, Vec2& v) override { Put(n, OrderedJson::array({v.x, v.y})); }
    void Value(std::string_view n, Vec3& v) override {
        Put(n, OrderedJson::array({v.x, v.y, v.z}));
    }
    void Value(std::string_view n, Quat& v) override {
        Put(n, OrderedJson::array({v.x, v.y, v.z, v.w}));
    }
    void Value(std::string_view n, Color& v) override {
        Put(n, OrderedJson::array({v.r, v.g, v.b, v.a}));
    }
    void Enum(std::string_view n, std::int32_t& v, const EnumInfo&) override { Put(n, v); }
    void Reference(std::string_view, const RefSlot&) override {}
    void Calls(std::string_view, AuthoredEvent&) override {}
    void Array(std::string_view n, const ArraySlot& slot) override {
        stack_.push_back(OrderedJson::array());
        for (std::size_t i = 0; i < slot.size(slot.field); ++i)
            slot.visitElement(slot.field, i, *this);
        OrderedJson done = std::move(stack_.back());
        stack_.pop_back();
        Put(n, std::move(done));
    }
    void Record(std::string_view n, const RecordSlot& slot) override {
        stack_.push_back(OrderedJson::object());
        slot.visit(slot.field, *this);
        OrderedJson done = std::move(stack_.back());
        stack_.pop_back();
        Put(n, std::move(done));
    }

private:
    void Put(std::string_view name, OrderedJson value) {
        OrderedJson& top = stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
        } else {
            top[std::string(name)] = std::move(value);
        }
    }
    std::vector<OrderedJson> stack_;
};

class Reader final : public FieldVisitor {
public:
    explicit Reader(const Json& root) { stack_.push_back(&root); }
    bool ok = true;
    std::string error;

    void Value(std::string_view n, bool& v) override {
        Read(n, v, "true or false", [](const Json& j, bool& out) {
            if (!j.is_boolean())
                return false;
            out = j.get<bool>();
            return true;
        });
    }
    void Value(std::string_view n, std::int32_t& v) override {
        const Json* j = Find(n);
        if (j == nullptr || !ok)
            return;
        if (!j->is_number_integer()) {
            Fail(n, "is not an integer");
        } else if (!ReadInt32(*j, v)) {
            Fail(n, "does not fit in 32 bits");
        }
    }
    void Value(std::string_view n, float& v) override { Read(n, v, "a number", ReadFloat); }
    void Value(std::string_view n, std::string& v) override {
        Read(n, v, "a string", [](const Json& j, std::string& out) {
            if (!j.is_string())
                return false;
            out = j.get<std::string>();
            return true;
        });
    }
    void Value(std::string_view n, Vec2& v) override { Read(n, v, "2 numbers", ReadVec2); }
    void Value(std::string_view n, Vec3& v) override { Read(n, v, "3 numbers", ReadVec3); }
    void Value(std::string_view n, Quat& v) override { Read(n, v, "a rotation", ReadRotation); }
    void Value(std::string_view n, Color& v) override { Read(n, v, "a colour", ReadColor); }
    void Enum(std::string_view n, std::int32_t& v, const EnumInfo&) override { Value(n, v); }
    void Reference(std::string_view, const RefSlot&) override {}
    void Calls(std::string_view, AuthoredEvent&) override {}
    void Array(std::string_view n, const ArraySlot& slot) override {
        const Json* j = Find(n);
        if (j == nullptr || !ok)
            return;
        if (!j->is_array()) {
            Fail(n, "is not an array");
            return;
        }
        slot.resize(slot.field, j->size());
        for (std::size_t i = 0; i < j->size() && ok; ++i) {
            stack_.push_back(&(*j)[i]);
            element_.push_back(true);
            slot.visitElement(slot.field, i, *this);
            element_.pop_back();
            stack_.pop_back();
        }
    }
    void Record(std::string_view n, const RecordSlot& slot) override {
        const Json* j = Find(n);
        if (j == nullptr || !ok)
            return;
        if (!j->is_object()) {
            Fail(n, "is not an object");
            return;
        }
        stack_.push_back(j);
        element_.push_back(false);
        slot.visit(slot.field, *this);
        element_.pop_back();
        stack_.pop_back();
    }

private:
    const Json* Find(std::string_view name) {
        if (!element_.empty() && element_.back())
            return stack_.back();
        const Json& top = *stack_.back();
        const auto it = top.find(std::string(name));
        return it == top.end() ? nullptr : &*it;
    }
    void Fail(std::string_view name, std::string_view what) {
        if (!ok)
            return;
        ok = false;
        error = "member '" + std::string(name) + "' " + std::string(what);
    }
    template <class T, class F>
    void Read(std::string_view n, T& v, std::string_view expected, F read) {
        const Json* j = Find(n);
        if (j == nullptr || !ok)
            return;
        if (!read(*j, v))
            Fail(n, "is not " + std::string(expected));
    }

    std::vector<const Json*> stack_;
    std::vector<bool> element_;
};

}  // namespace

std::string WriteRecordJson(const std::function<void(FieldVisitor&)>& reflect) {
    Writer writer;
    reflect(writer);
    return writer.Text();
}

bool ReadRecordJson(std::string_view text, const std::function<void(FieldVisitor&)>& reflect,
                    std::string& error) {
    Json json;
    if (!ParseJson(text, json, error))
        return false;
    if (!json.is_object()) {
        error = "expected a JSON object, found " + DescribeJson(json);
        return false;
    }
    Reader reader(json);
    reflect(reader);
    if (!reader.ok)
        error = reader.error;
    return reader.ok;
}

}  // namespace engine
