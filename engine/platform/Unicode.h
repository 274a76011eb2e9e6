// Unicode text: UTF-8 (the engine's strings) to and from UTF-16 (Java's
// strings), and the characters a keyboard adds to or takes from UTF-8 text.
//
// Nothing here fails: a byte sequence that is not UTF-8 (a stray continuation
// byte, a cut-off or overlong sequence, an encoded surrogate, a value past
// U+10FFFF) becomes U+FFFD and decoding goes on after it; so does an unpaired
// surrogate in UTF-16, and a code point that cannot be encoded. Characters past
// U+FFFF travel as surrogate pairs.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The code point of UTF-8 text at byte `at`, which moves past it (at < text.size()).
char32_t DecodeUtf8(std::string_view text, std::size_t& at);
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// Appends one code point as UTF-8.
void AppendUtf8(std::string& text, char32_t codePoint);
// Takes the last character (a lead byte and its continuation bytes) off the text.
void PopUtf8(std::string& text);

}  // namespace engine
