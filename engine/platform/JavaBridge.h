// The Java bridge: how game code reaches Java objects (the Android plug-ins)
// without knowing how the Java VM is reached.
//
// Operations: read a static object field of a class, construct an object by its
// fully qualified class name, call an instance method returning nothing, a
// boolean, an int array, a boolean array or a string, and release an object.
// Class names may be written with dots ("com.example.Plugin") or slashes; fields
// and methods are named with their JVM type signatures ("(JI)V"), so overloads
// are told apart by the signature, never by guessing from the arguments.
//
// Errors are results, never C++ exceptions: every operation returns a
// JavaResult that holds either its value or a JavaError. A Java exception raised
// by the call is cleared before the operation returns and comes back as the
// error, described as "<exception class>: <message>"; so do a missing class,
// field or method and a bridge that cannot reach a VM. Arguments are checked
// against the signature before anything is called: a count or type that does not
// match is an error of the call and nothing reaches Java.
//
// Arguments are boxed in JavaArgument: a 32-bit integer passes as int, a 64-bit
// integer as long, an array view (JavaArray) as a Java array of the same element
// type or null, a JavaObject pointer as that object (null pointer: null), a
// string as java.lang.String. Int and long arrays and strings are copied into
// Java for the call only.
//
// JavaMethod names a method once and keeps the bridge's method id after the
// first call on a class, so later calls look nothing up by name. JavaObject is a
// move-only handle of a Java object that the bridge keeps alive (a global
// reference on JNI) until it is released or destroyed; it must not outlive its
// bridge.
//
// The installed bridge (JavaBridge::Current) is the current session's (kept in
// its context, SessionContext.h), like the audio backend: the desktop installs
// one on request, Android gives its own, and the web build and tests without a
// VM have none. The Java VM behind the JNI bridge is the process's: a process
// has at most one. Single-threaded: every call is made from the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/context/SessionContext.h"

namespace engine {

struct JavaError {
    std::string message;
};

// The value of a bridge operation, or the reason it failed.
template <class T>
class [[nodiscard]] JavaResult {
public:
    JavaResult(T value) : state_(std::move(value)) {}
    JavaResult(JavaError error) : state_(std::move(error)) {}

    bool Ok() const { return state_.index() == 0; }
    const T& Value() const { return std::get<0>(state_); }
    T& Value() { return std::get<0>(state_); }
    const JavaError& Error() const { return std::get<1>(state_); }

private:
    std::variant<T, JavaError> state_;
};

template <>
class [[nodiscard]] JavaResult<void> {
public:
    JavaResult() = default;
    JavaResult(JavaError error) : error_(std::move(error)) {}

    bool Ok() const { return !error_.has_value(); }
    const JavaError& Error() const { return *error_; }

private:
    std::optional<JavaError> error_;
};

// A read-only view of an array argument that may be null (null is not empty).
template <class T>
class JavaArray {
public:
    JavaArray() = default;  // null
    JavaArray(std::nullopt_t) {}
    JavaArray(std::span<const T> elements) : elements_(elements), null_(false) {}
    JavaArray(const std::vector<T>& elements) : JavaArray(std::span<const T>(elements)) {}
    JavaArray(const std::optional<std::vector<T>>& elements) {
        if (elements)
            *this = JavaArray(*elements);
    }

    bool IsNull() const { return null_; }
    std::span<const T> Elements() const { return elements_; }

private:
    std::span<const T> elements_;
    bool null_ = true;
};

class JavaBridge;

class JavaObject {
public:
    JavaObject() = default;
    // For bridges: wraps a reference the bridge made (`ref` null: a null object).
    JavaObject(JavaBridge& bridge, void* ref, void* type)
        : bridge_(&bridge), ref_(ref), type_(type) {}
    JavaObject(JavaObject&& other) noexcept;
    JavaObject& operator=(JavaObject&& other) noexcept;
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;
    ~JavaObject() { Release(); }

    bool IsNull() const { return ref_ == nullptr; }
    // Lets the bridge free its reference; the handle is null after.
    void Release();

    // For bridges: their reference and what they know of the object's class.
    void* Ref() const { return ref_; }
    void* Type() const { return type_; }
    JavaBridge* Bridge() const { return bridge_; }

private:
    JavaBridge* bridge_ = nullptr;
    void* ref_ = nullptr;
    void* type_ = nullptr;
};

// The kinds of values a signature names, in the order of JavaArgument's alternatives.
enum class JavaType : std::uint8_t {
    Int,
    Long,
    IntArray,
    LongArray,
    Object,
    String,
    Void,
    Boolean,
    BooleanArray,
    Invalid
};

using JavaArgument = std::variant<std::int32_t, std::int64_t, JavaArray<std::int32_t>,
                                  JavaArray<std::int64_t>, const JavaObject*, std::string_view>;

// The JavaType an argument passes as.
JavaType TypeOf(const JavaArgument& argument);
// "int", "long[]", "java.lang.String", ... for messages.
std::string_view DescribeJavaType(JavaType type);

// A method by name and JVM signature, parsed once; bridges cache their id in it.
class JavaMethod {
public:
    static constexpr std::size_t kMaxParameters = 8;

    JavaMethod(std::string_view name, std::string_view signature);

    const std::string& Name() const { return name_; }
    const std::string& Signature() const { return signature_; }
    // False when the signature cannot be parsed or uses a type the bridge cannot pass.
    bool Valid() const { return valid_; }
    std::span<const JavaType> Parameters() const { return {parameters_.data(), count_}; }
    JavaType Returns() const { return returns_; }
    // "Name(signature)", for messages.
    std::string Describe() const { return name_ + signature_; }

    // The error of calling this method with `arguments` expecting `returns`, if any.
    std::optional<JavaError> CheckCall(std::span<const JavaArgument> arguments,
                                       JavaType returns) const;

    // A bridge's cached lookup: the id of this method on the class with serial `owner`.
    struct Cache {
        std::uint64_t owner = 0;
        void* id = nullptr;
    };
    Cache& CacheSlot() const { return cache_; }

private:
    std::string name_;
    std::string signature_;
    std::array<JavaType, kMaxParameters> parameters_{};
    std::size_t count_ = 0;
    JavaType returns_ = JavaType::Invalid;
    bool valid_ = false;
    mutable Cache cache_;
};

class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    // The value of a static field holding an object (`signature` like "Landroid/app/Activity;").
    virtual JavaResult<JavaObject> GetStatic(std::string_view className, std::string_view field,
                                             std::string_view signature) = 0;
    // A new object of the class, made by the constructor `constructor` ("<init>", "(...)V").
    virtual JavaResult<JavaObject> Construct(std::string_view className,
                                             const JavaMethod& constructor,
                                             std::span<const JavaArgument> arguments) = 0;

    virtual JavaResult<void> CallVoid(const JavaObject& target, const JavaMethod& method,
                                      std::span<const JavaArgument> arguments) = 0;
    virtual JavaResult<bool> CallBoolean(const JavaObject& target, const JavaMethod& method,
                                         std::span<const JavaArgument> arguments) = 0;
    // Null Java arrays and strings give nullopt.
    virtual JavaResult<std::optional<std::vector<std::int32_t>>> CallIntArray(
        const JavaObject& target, const JavaMethod& method,
        std::span<const JavaArgument> arguments) = 0;
    virtual JavaResult<std::optional<std::vector<bool>>> CallBooleanArray(
        const JavaObject& target, const JavaMethod& method,
        std::span<const JavaArgument> arguments) = 0;
    virtual JavaResult<std::optional<std::string>> CallString(
        const JavaObject& target, const JavaMethod& method,
        std::span<const JavaArgument> arguments) = 0;

    // The same calls with the arguments listed in place.
    template <class... A>
    JavaResult<JavaObject> Construct(std::string_view className, const JavaMethod& constructor,
                                     const A&... arguments) {
        const std::array<JavaArgument, sizeof...(A)> list{JavaArgument(arguments)...};
        return Construct(className, constructor, std::span<const JavaArgument>(list));
    }
    template <class... A>
    JavaResult<void> CallVoid(const JavaObject& target, const JavaMethod& method,
                              const A&... arguments) {
        const std::array<JavaArgument, sizeof...(A)> list{JavaArgument(arguments)...};
        return CallVoid(target, method, std::span<const JavaArgument>(list));
    }
    template <class... A>
    JavaResult<bool> CallBoolean(const JavaObject& target, const JavaMethod& method,
                                 const A&... arguments) {
        const std::array<JavaArgument, sizeof...(A)> list{JavaArgument(arguments)...};
        return CallBoolean(target, method, std::span<const JavaArgument>(list));
    }

    // The current session's bridge, or null.
    static JavaBridge* Current() { return Installed().bridge; }
    // Installs the current session's bridge (null: none); the caller keeps it
    // alive while installed.
    static void SetCurrent(JavaBridge* bridge) { Installed().bridge = bridge; }

protected:
    friend class JavaObject;
    // Frees what the bridge holds for `object` (called once per non-null handle).
    virtual void ReleaseObject(void* ref, void* type) = 0;

private:
    struct Slot {
        JavaBridge* bridge = nullptr;
    };
    static Slot& Installed() { return SessionContext::Current().Get<Slot>(); }
};

}  // namespace engine
