/*
 * Turns a record into JSON text and back by handing its reflect function a visitor. Writer and
 * Reader both keep a stack of the open containers: visits inside a nested record or an array act
 * on the top, and the parent is on top again afterwards. Writer builds values bottom up, while
 * Reader walks a parsed document and sets fields in place. Its first failure stops further
 * changes; values out of range are only noted.
 */
#include "engine/storage/RecordJson.h"

#include <limits>
#include <vector>

#include "engine/content/JsonValues.h"

namespace engine {
namespace {

using OrderedJson = nlohmann::ordered_json;

// Uses the ordered JSON type because the plain one sorts members by name, and the text is to
// follow the order of the visits. The bottom of the stack is the root object; once reflect returns
// it is the only entry left.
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
        // The elements' own visits land in this array because it is on top. It is taken off before
        // Put, so that Put adds it to its parent. For a field a holding 1 and 2, the stack goes
        // from {} to {}, [] and then {}, [1,2], and ends as {"a":[1,2]}.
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
        // Array elements have no names, so the name is dropped there.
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
    std::string outOfRange;  // members out of their range, which kept the record's value
    int membersFound = 0;    // members of the top level that name a field

    void Value(std::string_view n, bool& v) override {
        Read(n, v, "true or false", [](const Json& j, bool& out) {
            if (!j.is_boolean())
                return false;
            out = j.get<bool>();
            return true;
        });
    }
    void Value(std::string_view n, std::int32_t& v) override {
        // The full 32-bit range as bounds lets each number that fits pass the range check, so this
        // shares the kind and size checks.
        Bounded(n, v,
                Bounds<std::int32_t>{std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max()});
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
    void Bounded(std::string_view n, std::int32_t& v, Bounds<std::int32_t> bounds) override {
        const Json* j = Find(n);
        // A missing member leaves the field alone, and after a failure nothing more is set, so the
        // error names the first bad member.
        if (j == nullptr || !ok)
            return;
        std::int32_t read = 0;
        if (!j->is_number_integer()) {
            Fail(n, "is not an integer");
        } else if (!ReadInt32(*j, read)) {
            Fail(n, "does not fit in 32 bits");
        } else if (!bounds.Contains(read)) {
            // With bounds 0 to 10, a member level of 12 gives "member 'level' is 12, expected 0 to
            // 10"; v stays as it was and ok stays true.
            OutOfRange(n, j->dump(), std::to_string(bounds.min), std::to_string(bounds.max));
        } else {
            v = read;
        }
    }
    void Bounded(std::string_view n, float& v, Bounds<float> bounds) override {
        ReadInRange(n, v, bounds, "a number", ReadFloat,
                    [&](float x) { return bounds.Contains(x); });
    }
    void Bounded(std::string_view n, Vec2& v, Bounds<float> bounds) override {
        ReadInRange(n, v, bounds, "2 numbers", ReadVec2,
                    [&](Vec2 x) { return bounds.Contains(x.x) && bounds.Contains(x.y); });
    }
    void Bounded(std::string_view n, Vec3& v, Bounds<float> bounds) override {
        ReadInRange(n, v, bounds, "3 numbers", ReadVec3, [&](Vec3 x) {
            return bounds.Contains(x.x) && bounds.Contains(x.y) && bounds.Contains(x.z);
        });
    }
    void Enum(std::string_view n, std::int32_t& v, const EnumInfo& info) override {
        const Json* j = Find(n);
        if (j == nullptr || !ok)
            return;
        std::int32_t read = 0;
        if (!ReadInt32(*j, read) || info.FindValue(read) == nullptr) {
            Fail(n, "is not a " + std::string(info.typeName) + " value");
        } else {
            v = read;
        }
    }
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
        // The field takes the JSON array's length first, so each index visited below exists; an
        // empty array asks for no elements.
        slot.resize(slot.field, j->size());
        for (std::size_t i = 0; i < j->size() && ok; ++i) {
            stack_.push_back(&(*j)[i]);
            // Makes Find return the element itself, whatever name the visit passes.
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
        // Members of this record are looked up by name again, even when the record is itself an
        // array element: the stack then has false on top of true.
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
        if (it == top.end())
            return nullptr;
        // Counts top-level members only, so that ReadRecordJson can tell a foreign object from a
        // partial record. Unknown members are never looked up and so never count.
        if (stack_.size() == 1)
            ++membersFound;
        return &*it;
    }
    void Fail(std::string_view name, std::string_view what) {
        if (!ok)
            return;
        ok = false;
        error = "member '" + std::string(name) + "' " + std::string(what);
    }
    void OutOfRange(std::string_view name, const std::string& found, const std::string& min,
                    const std::string& max) {
        if (!outOfRange.empty())
            outOfRange += ", ";
        outOfRange +=
            "member '" + std::string(name) + "' is " + found + ", expected " + min + " to " + max;
    }
    // Hands the field itself to the read function. What earlier members have set stays set after a
    // failure; the copy in RecordFromJson keeps that from the caller's record.
    template <class T, class F>
    void Read(std::string_view n, T& v, std::string_view expected, F read) {
        const Json* j = Find(n);
        if (j == nullptr || !ok)
            return;
        if (!read(*j, v))
            Fail(n, "is not " + std::string(expected));
    }
    template <class T, class F, class InRange>
    void ReadInRange(std::string_view n, T& v, Bounds<float> bounds, std::string_view expected,
                     F read, InRange inRange) {
        const Json* j = Find(n);
        if (j == nullptr || !ok)
            return;
        // Reads into a copy, since the range is checked only once all parts are read. With bounds
        // 0 to 10, the member [1,2,99] leaves all three parts of the field as they were.
        T value = v;
        if (!read(*j, value)) {
            Fail(n, "is not " + std::string(expected));
        } else if (!inRange(value)) {
            OutOfRange(n, j->dump(), FormatNumber(bounds.min), FormatNumber(bounds.max));
        } else {
            v = value;
        }
    }

    // Points into the document given to the constructor, which must outlive the reader.
    std::vector<const Json*> stack_;
    // One entry for each level above the root, so it is one shorter than stack_; true marks an
    // array element.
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
    if (reader.ok && reader.membersFound == 0) {
        error = "the object holds none of the record's members";
        return false;
    }
    // A true result can carry a message: the members out of range. With none, this clears what the
    // caller's string held.
    error = reader.ok ? reader.outOfRange : reader.error;
    return reader.ok;
}

}  // namespace engine
