/*
 * Turns file sizes and path bytes into the texts of a list row and into names for copies. Validity
 * as UTF-8 decides the path: valid text is shown unchanged, while other bytes pass through UTF-16
 * and back to become displayable. The same test tells whether a file needs a copy, whose name and
 * folder are then built here.
 */
#include "app/model/ListRowText.h"

#include <charconv>
#include <string_view>

#include "platform/TextConvert.h"

namespace {

constexpr double kBytesPerKilobyte = 1024.0;
constexpr double kKilobytesPerMegabyte = 1024.0;
constexpr char16_t kReplacementCharacter = 0xFFFD;
// Characters a file name on the original platform may not hold; each becomes two spaces in a copy's name.
constexpr std::u16string_view kForbiddenInNames = u"\"*/:<>?\\|";

// One decimal, always with '.', whatever the program's locale.
std::string oneDecimal(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    // to_chars writes no terminating zero, so the end comes from result.ptr. The largest 64-bit
    // size has 13 digits in megabytes, well within the buffer.
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string fileSizeText(std::int64_t bytes) {
    const double kilobytes = static_cast<double>(bytes) / kBytesPerKilobyte;
    // The comparison is strict: 1048576 bytes give "1024.0 KB", and one byte more gives "1.0 MB".
    if (kilobytes > kKilobytesPerMegabyte) return oneDecimal(kilobytes / kKilobytesPerMegabyte) + " MB";
    return oneDecimal(kilobytes) + " KB";
}

std::string displayText(std::string_view text) {
    if (tessaly::platform::isValidUtf8(text)) return std::string(text);
    return tessaly::platform::utf16ToUtf8(tessaly::platform::utf8ToUtf16(text));
}

std::string displayFileName(std::string_view path) {
    const auto slash = path.rfind('/');
    return displayText(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool needsSpecialCharCopy(std::string_view path) { return !tessaly::platform::isValidUtf8(path); }

std::string specialCharCopyName(std::string_view fileName) {
    const std::u16string wide = tessaly::platform::utf8ToUtf16(fileName);
    std::u16string clean;
    clean.reserve(wide.size());
    for (char16_t c : wide) {
        // This must come before the lookup below: '?' is itself a forbidden character, so a
        // replacement character also ends up as two spaces.
        if (c == kReplacementCharacter) c = u'?';
        if (kForbiddenInNames.find(c) != std::u16string_view::npos)
            clean += u"  ";
        else
            clean += c;
    }
    return tessaly::platform::utf16ToUtf8(clean);
}

std::string pageLineText(std::string_view pageCount, std::string_view sizeText) {
    return std::string(pageCount) + " Pages," + std::string(sizeText);
}

std::string specialCharFolderFor(std::string_view outputDirectory) {
    std::string folder(outputDirectory);
    // The result must end with '/', because the copy's name is appended to it directly.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + "~Tessaly Temp/";
}
