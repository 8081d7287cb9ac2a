/*
 * Makes a file name fit to print on one terminal line. The text is walked one UTF-8 character at a
 * time; ordinary characters are copied, while control characters and stray bytes go through the
 * escaping helper.
 */
#include "cli/DisplayText.h"

#include <cstdio>

#include "platform/TextConvert.h"

namespace tessaly::cli {

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kC1Lead = 0xC2;            // U+0080-U+00BF are C2 80-C2 BF in UTF-8
constexpr unsigned char kLastC1Continuation = 0x9F;  // C2 9F is U+009F, the last C1 control

void appendEscaped(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        // Room for a backslash, 'x', two digits and the closing NUL. Without the cast a negative
        // char would widen to FFFFFFC2 and be cut to "\xFF".
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
        out += escape;
    }
}

}  // namespace

std::string displayText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = platform::validUtf8Length(text, pos);
        const auto lead = static_cast<unsigned char>(text[pos]);
        // C2 85 is a control and becomes "\xC2\x85"; C2 A0 and C3 A9 are copied.
        const bool control = length == 1 ? (lead < kFirstPrintable || lead == kDelete)
                                         : length == 2 && lead == kC1Lead &&
                                               static_cast<unsigned char>(text[pos + 1]) <= kLastC1Continuation;
        // A length of 0 marks a malformed byte; taking one byte keeps the loop moving.
        const std::size_t taken = length == 0 ? 1 : length;
        if (length == 0 || control)
            appendEscaped(shown, text.substr(pos, taken));
        else
            shown.append(text.substr(pos, taken));
        pos += taken;
    }
    return shown;
}

}  // namespace tessaly::cli
