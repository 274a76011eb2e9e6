/*
 * Checks conversion between UTF-8 and UTF-16 and the editing of a UTF-8 string by whole
 * characters. Two table tests cover the converters: well-formed text must survive both directions,
 * while malformed input turns into U+FFFD and the text around it is kept. The last test builds one
 * string with AppendUtf8 and shortens that same string with PopUtf8, so its steps depend on their
 * order.
 */
#include <gtest/gtest.h>

#include "engine/platform/Unicode.h"

namespace {

TEST(UnicodeTest, Utf8AndUtf16CarryEveryCharacterBothWays) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const std::vector<Case> cases = {
        {"", u""},
        {"timings 0, 200", u"timings 0, 200"},
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"\xE2\x80\xA6", u"\u2026"},
        {"\xF0\x9D\x84\x9E", u"\U0001D11E"},  // past U+FFFF: a surrogate pair
        {"\xEF\xBF\xBF", u"\uFFFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(engine::Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(UnicodeTest, WhatIsNotUnicodeBecomesTheReplacementCharacterAndDecodingGoesOn) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    };
    // A malformed sequence gives one U+FFFD, not one per byte: F4 90 80 80 becomes a single mark.
    // The character after an escape must not be a hex digit, or the compiler reads it as part of
    // the escape.
    const std::vector<Case> cases = {
        {"a stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"a cut-off sequence", "a\xE2\x80z", u"a\uFFFDz"},
        {"a lead byte at the end", "a\xC3", u"a\uFFFD"},
        {"an overlong encoding", "\xC0\xAF!", u"\uFFFD!"},
        {"an encoded surrogate", "\xED\xA0\x80.", u"\uFFFD."},
        {"past U+10FFFF", "\xF4\x90\x80\x80.", u"\uFFFD."},
        {"a byte no character starts with", "\xFF.", u"\uFFFD."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::Utf8ToUtf16(c.utf8), c.utf16) << c.what;
    EXPECT_EQ(engine::Utf16ToUtf8(u"a\xD800z"), "a\xEF\xBF\xBDz") << "an unpaired high surrogate";
    EXPECT_EQ(engine::Utf16ToUtf8(u"\xDC00"), "\xEF\xBF\xBD") << "an unpaired low surrogate";
}

TEST(UnicodeTest, KeyboardCharactersAreAddedAndTakenOffWhole) {
    std::string text;
    for (const char32_t c : {U'1', U'\u00E9', U'\u2026', U'\U0001D11E'})
        engine::AppendUtf8(text, c);
    EXPECT_EQ(text, "1\xC3\xA9\xE2\x80\xA6\xF0\x9D\x84\x9E");
    engine::AppendUtf8(text, 0xD800);
    EXPECT_EQ(text.substr(text.size() - 3), "\xEF\xBF\xBD") << "a surrogate is no character";
    // Five characters, six pops: the first removes the three-byte U+FFFD, the next four remove 4,
    // 3, 2 and 1 bytes, and the last must leave the empty string empty.
    const std::vector<std::string> after = {
        "1\xC3\xA9\xE2\x80\xA6\xF0\x9D\x84\x9E", "1\xC3\xA9\xE2\x80\xA6", "1\xC3\xA9", "1", "", ""};
    for (const std::string& expected : after) {
        engine::PopUtf8(text);
        EXPECT_EQ(text, expected);
    }
    std::string broken = "ab\x80";
    engine::PopUtf8(broken);
    EXPECT_EQ(broken, "ab") << "a stray byte counts as one character";
}

}  // namespace
