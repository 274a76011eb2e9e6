// Names of enumeration constants, for content files, logs and dumps.
//
// ENGINE_ENUM(Type, A, B, ...) after an enumeration at namespace scope (or
// ENGINE_NESTED_ENUM inside the class that declares a nested one) gives:
//   ToName(value)  the constant's name, or its decimal number when it has none;
//   EnumInfoOf<Type>()  the table of names and values, found through ADL.
// Enumerations that content can name must have a 32-bit underlying type.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct EnumEntry {
    std::string_view name;
    std::int32_t value;
};

// Holds a pointer and a length, not the entries themselves, so the array must outlive it. The
// macros below ensure that by making both function-local statics.
struct EnumInfo {
    std::string_view typeName;
    const EnumEntry* entries;
    std::size_t count;

    // Scans from the front, so the first listed of several equal constants wins: with A = 1 and B
    // = 1, value 1 gives A's entry. The result points into the table; null means no constant has
    // the value.
    const EnumEntry* FindValue(std::int32_t value) const {
        for (std::size_t i = 0; i < count; ++i) {
            if (entries[i].value == value)
                return &entries[i];
        }
        return nullptr;
    }
    // The match is exact and case-sensitive. Aliases are each found by their own name, and an
    // unknown name gives an empty optional, which stays distinct from a constant whose value is 0.
    std::optional<std::int32_t> FindName(std::string_view name) const {
        for (std::size_t i = 0; i < count; ++i) {
            if (entries[i].name == name)
                return entries[i].value;
        }
        return std::nullopt;
    }
    // With A = 1 and B = 2, value 2 gives "B", while 3 gives "3": combined flags are not split
    // into names.
    std::string NameOf(std::int32_t value) const {
        const EnumEntry* e = FindValue(value);
        return e != nullptr ? std::string(e->name) : std::to_string(value);
    }
};

template <class E>
const EnumInfo& EnumInfoOf() {
    // Entries store std::int32_t, so a wider type could lose bits. ToName does not pass through
    // this check.
    static_assert(sizeof(E) == sizeof(std::int32_t), "content enumerations are 32-bit");
    // The null pointer is never read; its type alone selects the enumeration's own function. An
    // enumeration without one of the macros below fails to compile here.
    return EngineEnumInfo(static_cast<E*>(nullptr));
}

}  // namespace engine

// The cast is needed because scoped enumerations do not convert implicitly. The trailing comma
// lets expansions stand side by side in an initializer list.
#define ENGINE_PP_ENUM_ENTRY(T, x) ::engine::EnumEntry{#x, static_cast<std::int32_t>(T::x)},
// Macros cannot recurse, so each numbered step emits one entry and passes the rest to the step
// below, ending here. For A, B, C, step 3 emits A, step 2 B and step 1 C, which keeps the listed
// order.
#define ENGINE_PP_FE_1(T, a) ENGINE_PP_ENUM_ENTRY(T, a)
#define ENGINE_PP_FE_2(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_1(T, __VA_ARGS__)
#define ENGINE_PP_FE_3(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_2(T, __VA_ARGS__)
#define ENGINE_PP_FE_4(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_3(T, __VA_ARGS__)
#define ENGINE_PP_FE_5(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_4(T, __VA_ARGS__)
#define ENGINE_PP_FE_6(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_5(T, __VA_ARGS__)
#define ENGINE_PP_FE_7(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_6(T, __VA_ARGS__)
#define ENGINE_PP_FE_8(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_7(T, __VA_ARGS__)
#define ENGINE_PP_FE_9(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_8(T, __VA_ARGS__)
#define ENGINE_PP_FE_10(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_9(T, __VA_ARGS__)
#define ENGINE_PP_FE_11(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_10(T, __VA_ARGS__)
#define ENGINE_PP_FE_12(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_11(T, __VA_ARGS__)
#define ENGINE_PP_FE_13(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_12(T, __VA_ARGS__)
#define ENGINE_PP_FE_14(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_13(T, __VA_ARGS__)
#define ENGINE_PP_FE_15(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_14(T, __VA_ARGS__)
#define ENGINE_PP_FE_16(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_15(T, __VA_ARGS__)
#define ENGINE_PP_FE_17(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_16(T, __VA_ARGS__)
#define ENGINE_PP_FE_18(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_17(T, __VA_ARGS__)
#define ENGINE_PP_FE_19(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_18(T, __VA_ARGS__)
#define ENGINE_PP_FE_20(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_19(T, __VA_ARGS__)
#define ENGINE_PP_FE_21(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_20(T, __VA_ARGS__)
#define ENGINE_PP_FE_22(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_21(T, __VA_ARGS__)
#define ENGINE_PP_FE_23(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_22(T, __VA_ARGS__)
#define ENGINE_PP_FE_24(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_23(T, __VA_ARGS__)
#define ENGINE_PP_FE_25(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_24(T, __VA_ARGS__)
#define ENGINE_PP_FE_26(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_25(T, __VA_ARGS__)
#define ENGINE_PP_FE_27(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_26(T, __VA_ARGS__)
#define ENGINE_PP_FE_28(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_27(T, __VA_ARGS__)
#define ENGINE_PP_FE_29(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_28(T, __VA_ARGS__)
#define ENGINE_PP_FE_30(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_29(T, __VA_ARGS__)
#define ENGINE_PP_FE_31(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_30(T, __VA_ARGS__)
#define ENGINE_PP_FE_32(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_31(T, __VA_ARGS__)
#define ENGINE_PP_FE_33(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_32(T, __VA_ARGS__)
#define ENGINE_PP_FE_34(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_33(T, __VA_ARGS__)
#define ENGINE_PP_FE_35(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_34(T, __VA_ARGS__)
#define ENGINE_PP_FE_36(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_35(T, __VA_ARGS__)
#define ENGINE_PP_FE_37(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_36(T, __VA_ARGS__)
#define ENGINE_PP_FE_38(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_37(T, __VA_ARGS__)
#define ENGINE_PP_FE_39(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_38(T, __VA_ARGS__)
// The longest list supported. Going further takes a new step here, a new parameter in
// ENGINE_PP_COUNT_ and a 41 at the head of the numbers in ENGINE_PP_COUNT, all together.
#define ENGINE_PP_FE_40(T, a, ...) ENGINE_PP_ENUM_ENTRY(T, a) ENGINE_PP_FE_39(T, __VA_ARGS__)
#define ENGINE_PP_COUNT_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, \
                         _17, _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30,  \
                         _31, _32, _33, _34, _35, _36, _37, _38, _39, _40, n, ...)              \
    n
// The constants push the descending numbers to the right, and ENGINE_PP_COUNT_ picks the 41st
// argument. With A, B, C, the numbers 40 to 4 fill places 4 to 40, so 3 lands in place 41.
#define ENGINE_PP_COUNT(...)                                                                       \
    ENGINE_PP_COUNT_(__VA_ARGS__, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25,  \
                     24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, \
                     3, 2, 1)
#define ENGINE_PP_CAT_(a, b) a##b
// This extra level expands the arguments before ## joins them; pasting directly would use the text
// ENGINE_PP_COUNT instead of its number.
#define ENGINE_PP_CAT(a, b) ENGINE_PP_CAT_(a, b)
#define ENGINE_PP_ENTRIES(T, ...) \
    ENGINE_PP_CAT(ENGINE_PP_FE_, ENGINE_PP_COUNT(__VA_ARGS__))(T, __VA_ARGS__)

// The statics are built on the first call, entries before info, which points at them. A constant
// left out of the list still compiles, but ToName then prints its number and FindName misses it.
#define ENGINE_PP_ENUM_BODY(prefix, Type, ...)                                               \
    prefix const ::engine::EnumInfo& EngineEnumInfo(Type*) {                                 \
        static const ::engine::EnumEntry entries[] = {ENGINE_PP_ENTRIES(Type, __VA_ARGS__)}; \
        static const ::engine::EnumInfo info{#Type, entries, std::size(entries)};            \
        return info;                                                                         \
    }                                                                                        \
    prefix std::string ToName(Type value) {                                                  \
        return EngineEnumInfo(static_cast<Type*>(nullptr))                                   \
            .NameOf(static_cast<std::int32_t>(value));                                       \
    }

// Being inline, the functions can sit in a header used by several source files, which then share
// one table.
#define ENGINE_ENUM(Type, ...) ENGINE_PP_ENUM_BODY(inline, Type, __VA_ARGS__)
// A friend defined in the class is hidden from ordinary lookup, but argument-dependent lookup
// finds it because the enclosing class is associated with its nested enumeration.
#define ENGINE_NESTED_ENUM(Type, ...) ENGINE_PP_ENUM_BODY(friend, Type, __VA_ARGS__)
