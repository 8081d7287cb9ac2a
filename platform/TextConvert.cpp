/*
 * Converts text between UTF-8 and UTF-16 one code point at a time and checks UTF-8 for
 * well-formedness. decodeUtf8 is the single reader of UTF-8: the conversion to UTF-16 and both
 * validity checks go through it, so they agree on what is malformed. appendUtf8 is the matching
 * encoder, and the conversion from UTF-16 relies on it to replace lone surrogates. No state is
 * kept between calls.
 */
#include "platform/TextConvert.h"

namespace tessaly::platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at bytes[pos]; advances pos past what was consumed.
// A malformed sequence consumes its lead byte and the continuation bytes that fit, and yields U+FFFD.
char32_t decodeUtf8(std::string_view bytes, size_t& pos) {
    // Reads bytes[pos] without a bounds check, so callers must pass pos < bytes.size(). The cast
    // keeps bytes from 0x80 up from turning negative where char is signed.
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // i ends as the number of bytes that fit the sequence. E2 82 at the end of the input stops at
    // i = 2 and yields one U+FFFD; E2 41 stops at i = 1, so the 41 is decoded next as a letter.
    size_t i = 1;
    for (; i < static_cast<size_t>(length); ++i) {
        if (pos + i >= bytes.size()) break;
        const auto c = static_cast<unsigned char>(bytes[pos + i]);
        if ((c & 0xC0) != 0x80) break;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (i != static_cast<size_t>(length)) {
        pos += i;
        return kReplacement;
    }
    pos += length;
    // Right in shape but not in value: E0 80 80 gives 0, below the minimum 0x800, and is an
    // overlong form. All its bytes are already consumed.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

}  // namespace

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC, for example, becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, as no sequence gives more units than it has bytes: four bytes make two
    // units, one stray byte makes one.
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = decodeUtf8(utf8, pos);
        if (cp >= 0x10000) {
            // For U+1F600, v is 0xF600, which splits into D83D and DE00.
            const char32_t v = cp - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        appendUtf8(out, unit);  // a lone surrogate becomes U+FFFD here
    }
    return out;
}

size_t validUtf8Length(std::string_view bytes, size_t pos) {
    size_t end = pos;
    // Decoding moves a copy of the position, so end - pos is the sequence's length.
    const char32_t cp = decodeUtf8(bytes, end);
    // A genuine U+FFFD is three bytes EF BF BD; anything else that decoded to it was malformed.
    if (cp == kReplacement && !(end - pos == 3 && bytes.substr(pos, 3) == "\xEF\xBF\xBD")) return 0;
    return end - pos;
}

bool isValidUtf8(std::string_view bytes) {
    for (size_t pos = 0; pos < bytes.size();) {
        const size_t length = validUtf8Length(bytes, pos);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

}  // namespace tessaly::platform
