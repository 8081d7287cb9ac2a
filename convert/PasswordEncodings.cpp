/*
 * Builds the list of byte strings to try for one typed password. The typed text goes in first; if
 * it is valid UTF-8, its NFKC form follows, and for non-ASCII text that form is split into code
 * points and re-encoded in two ways, one byte per character. An encoder that meets a character
 * without a byte gives up the whole form, so a partly encoded password is never a candidate.
 */
#include "convert/PasswordEncodings.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <optional>

#include "platform/TextConvert.h"

namespace tessaly {

namespace {

constexpr char32_t kLastLatin1 = 0xFF;

// PDFDocEncoding's codes that differ from Latin-1, with the characters they stand for.
struct PdfDocCode {
    unsigned char code;
    char32_t character;
};
constexpr PdfDocCode kPdfDocSpecials[] = {
    {0x18, 0x02D8}, {0x19, 0x02C7}, {0x1A, 0x02C6}, {0x1B, 0x02D9}, {0x1C, 0x02DD}, {0x1D, 0x02DB}, {0x1E, 0x02DA},
    {0x1F, 0x02DC}, {0x80, 0x2022}, {0x81, 0x2020}, {0x82, 0x2021}, {0x83, 0x2026}, {0x84, 0x2014}, {0x85, 0x2013},
    {0x86, 0x0192}, {0x87, 0x2044}, {0x88, 0x2039}, {0x89, 0x203A}, {0x8A, 0x2212}, {0x8B, 0x2030}, {0x8C, 0x201E},
    {0x8D, 0x201C}, {0x8E, 0x201D}, {0x8F, 0x2018}, {0x90, 0x2019}, {0x91, 0x201A}, {0x92, 0x2122}, {0x93, 0xFB01},
    {0x94, 0xFB02}, {0x95, 0x0141}, {0x96, 0x0152}, {0x97, 0x0160}, {0x98, 0x0178}, {0x99, 0x017D}, {0x9A, 0x0131},
    {0x9B, 0x0142}, {0x9C, 0x0153}, {0x9D, 0x0161}, {0x9E, 0x017E}, {0xA0, 0x20AC},
};

// Joins each surrogate pair into one code point, so that the encoders see whole characters: D83D
// DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
std::u32string codePoints(const std::string& utf8) {
    const std::u16string utf16 = platform::utf8ToUtf16(utf8);
    std::u32string points;
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size()) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        }
        points.push_back(unit);
    }
    return points;
}

std::optional<std::string> latin1(const std::u32string& points) {
    std::string bytes;
    for (char32_t point : points) {
        if (point > kLastLatin1) return std::nullopt;
        bytes.push_back(static_cast<char>(point));
    }
    return bytes;
}

// The table is searched by character first, then by code: the euro sign U+20AC becomes 0xA0, while
// U+00A0 itself, whose byte is thereby taken, has no encoding and yields nullopt.
std::optional<std::string> pdfDocEncoding(const std::u32string& points) {
    std::string bytes;
    for (char32_t point : points) {
        const auto special = std::find_if(std::begin(kPdfDocSpecials), std::end(kPdfDocSpecials),
                                          [&](const PdfDocCode& code) { return code.character == point; });
        if (special != std::end(kPdfDocSpecials)) {
            bytes.push_back(static_cast<char>(special->code));
            continue;
        }
        // Latin-1 outside the codes PDFDocEncoding redefines (and its undefined 0xAD).
        const bool redefined = std::any_of(std::begin(kPdfDocSpecials), std::end(kPdfDocSpecials),
                                           [&](const PdfDocCode& code) { return code.code == point; });
        if (point > kLastLatin1 || redefined || point == 0xAD) return std::nullopt;
        bytes.push_back(static_cast<char>(point));
    }
    return bytes;
}

std::string normalizedForSaslPrep(const std::string& utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    // On an ICU error the text comes back unchanged, and the caller's duplicate check then drops
    // it.
    if (U_FAILURE(status)) return utf8;
    const icu::UnicodeString normalized = nfkc->normalize(icu::UnicodeString::fromUTF8(utf8), status);
    if (U_FAILURE(status)) return utf8;
    std::string result;
    normalized.toUTF8String(result);
    return result;
}

}  // namespace

std::vector<std::string> passwordCandidates(const std::string& typed) {
    std::vector<std::string> candidates{typed};
    // Keeps the first occurrence, so a later form with the same bytes neither adds a second
    // attempt nor changes the order.
    auto add = [&](const std::string& candidate) {
        if (std::find(candidates.begin(), candidates.end(), candidate) == candidates.end())
            candidates.push_back(candidate);
    };
    if (!platform::isValidUtf8(typed)) return candidates;
    const std::string normalized = normalizedForSaslPrep(typed);
    add(normalized);
    const bool ascii =
        std::all_of(typed.begin(), typed.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // The Latin-1 bytes of ASCII text equal its UTF-8 bytes, so encoding it again would add
    // nothing.
    if (ascii) return candidates;
    // From the composed form: a decomposed "e" and combining accent has a Latin-1 "é".
    const std::u32string points = codePoints(normalized);
    if (const auto bytes = latin1(points)) add(*bytes);
    // For "é" both encoders give E9 and the second is dropped; for "€" only this one gives a byte,
    // A0.
    if (const auto bytes = pdfDocEncoding(points)) add(*bytes);
    return candidates;
}

}  // namespace tessaly
