#pragma once
// Conversions between the program's narrow strings (UTF-8) and wide strings (UTF-16).
// Both directions are total: an invalid sequence becomes U+FFFD, nothing is ever cut.

#include <string>
#include <string_view>

namespace tessaly::platform {

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// The length in bytes of the well-formed UTF-8 sequence that starts at bytes[pos] (1 to 4), or 0
// when the bytes there are not one.
size_t validUtf8Length(std::string_view bytes, size_t pos);

// Appends the UTF-8 form of one code point (U+FFFD for surrogates and values above U+10FFFF).
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace tessaly::platform
