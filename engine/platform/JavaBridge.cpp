/*
 * Parses JVM signatures, checks calls against them, and manages the ownership of Java object
 * handles. The JavaMethod constructor walks the signature once with ReadType and sets valid_ only
 * at the very end; CheckCall then compares a call with the stored kinds and returns the first
 * mismatch as an error. JavaObject hands its reference back to the bridge through Release, which
 * its move assignment also uses.
 */
#include "engine/platform/JavaBridge.h"

#include <utility>

namespace engine {
namespace {

constexpr std::string_view kStringType = "Ljava/lang/String;";

// Reads one field type at `at` of a signature; Invalid for what the bridge cannot pass.
JavaType ReadType(std::string_view signature, std::size_t& at) {
    if (at >= signature.size())
        return JavaType::Invalid;
    const char c = signature[at++];
    switch (c) {
        case 'I':
            return JavaType::Int;
        case 'J':
            return JavaType::Long;
        case 'Z':
            return JavaType::Boolean;
        case 'V':
            return JavaType::Void;
        case '[': {
            if (at >= signature.size())
                return JavaType::Invalid;
            const char element = signature[at++];
            if (element == 'I')
                return JavaType::IntArray;
            if (element == 'J')
                return JavaType::LongArray;
            if (element == 'Z')
                return JavaType::BooleanArray;
            // Arrays of objects and nested arrays such as "[[I" end up here.
            return JavaType::Invalid;
        }
        case 'L': {
            const std::size_t end = signature.find(';', at);
            if (end == std::string_view::npos || end == at)
                return JavaType::Invalid;
            // The index is already past the 'L', so the type starts one before it. In
            // "(Ljava/lang/String;)V" at is 2 and end is 18: the type is the 18 characters from
            // index 1, and reading goes on at 19, the ')'.
            const std::string_view type = signature.substr(at - 1, end + 1 - (at - 1));
            at = end + 1;
            return type == kStringType ? JavaType::String : JavaType::Object;
        }
        default:
            return JavaType::Invalid;
    }
}

// Void, boolean and boolean arrays can be returned but not passed, as JavaArgument has no
// alternative for them.
bool IsArgumentType(JavaType type) {
    switch (type) {
        case JavaType::Int:
        case JavaType::Long:
        case JavaType::IntArray:
        case JavaType::LongArray:
        case JavaType::Object:
        case JavaType::String:
            return true;
        default:
            return false;
    }
}

}  // namespace

JavaType TypeOf(const JavaArgument& argument) {
    // Relies on the first six enumerators standing in the order of the variant's alternatives;
    // changing one order without the other would mislabel arguments.
    return static_cast<JavaType>(argument.index());
}

std::string_view DescribeJavaType(JavaType type) {
    switch (type) {
        case JavaType::Int:
            return "int";
        case JavaType::Long:
            return "long";
        case JavaType::IntArray:
            return "int[]";
        case JavaType::LongArray:
            return "long[]";
        case JavaType::Object:
            return "an object";
        case JavaType::String:
            return "java.lang.String";
        case JavaType::Void:
            return "void";
        case JavaType::Boolean:
            return "boolean";
        case JavaType::BooleanArray:
            return "boolean[]";
        case JavaType::Invalid:
            break;
    }
    return "an unsupported type";
}

JavaMethod::JavaMethod(std::string_view name, std::string_view signature)
    : name_(name), signature_(signature) {
    if (signature.empty() || signature.front() != '(')
        return;
    std::size_t at = 1;
    while (at < signature.size() && signature[at] != ')') {
        const JavaType type = ReadType(signature, at);
        // Each early return leaves valid_ false, though parameters read so far stay stored, so
        // Parameters() means something only when Valid() is true. A ninth parameter is refused
        // here.
        if (!IsArgumentType(type) || count_ == kMaxParameters)
            return;
        parameters_[count_++] = type;
    }
    if (at >= signature.size())
        return;
    ++at;  // ')'
    returns_ = ReadType(signature, at);
    // Nothing may follow the return type: "(JI)V" ends at index 5, its size, while "(JI)VX" has
    // one character left and is invalid.
    valid_ = returns_ != JavaType::Invalid && at == signature.size();
}

std::optional<JavaError> JavaMethod::CheckCall(std::span<const JavaArgument> arguments,
                                               JavaType returns) const {
    // Has to come first, because the count and return type of an unreadable signature may be
    // incomplete.
    if (!valid_)
        return JavaError{Describe() +
                         ": the signature cannot be read, or it has a type the bridge cannot pass"};
    if (returns_ != returns)
        return JavaError{Describe() + " returns " + std::string(DescribeJavaType(returns_)) +
                         ", not " + std::string(DescribeJavaType(returns))};
    if (arguments.size() != count_)
        return JavaError{Describe() + " takes " + std::to_string(count_) + " argument" +
                         (count_ == 1 ? "" : "s") + ", given " + std::to_string(arguments.size())};
    for (std::size_t i = 0; i < count_; ++i) {
        const JavaType given = TypeOf(arguments[i]);
        // Kinds must be equal: an int is not widened to a long, and a string is refused where the
        // signature names another class. For objects the class itself is not compared.
        if (given != parameters_[i])
            return JavaError{Describe() + ": argument " + std::to_string(i + 1) + " is " +
                             std::string(DescribeJavaType(given)) + ", the signature wants " +
                             std::string(DescribeJavaType(parameters_[i]))};
    }
    return std::nullopt;
}

// Empties the source, so its destructor releases nothing and the reference is given back once.
JavaObject::JavaObject(JavaObject&& other) noexcept
    : bridge_(std::exchange(other.bridge_, nullptr)),
      ref_(std::exchange(other.ref_, nullptr)),
      type_(std::exchange(other.type_, nullptr)) {}

JavaObject& JavaObject::operator=(JavaObject&& other) noexcept {
    // Without this test, a self-move would release the very reference it is meant to keep.
    if (this != &other) {
        Release();
        bridge_ = std::exchange(other.bridge_, nullptr);
        ref_ = std::exchange(other.ref_, nullptr);
        type_ = std::exchange(other.type_, nullptr);
    }
    return *this;
}

void JavaObject::Release() {
    if (ref_ != nullptr && bridge_ != nullptr)
        bridge_->ReleaseObject(ref_, type_);
    // Clearing the fields makes a second Release, such as the destructor's after an explicit one,
    // do nothing.
    bridge_ = nullptr;
    ref_ = nullptr;
    type_ = nullptr;
}

}  // namespace engine
