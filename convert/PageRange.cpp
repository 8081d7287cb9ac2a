#include "convert/PageRange.h"

#include <algorithm>
#include <string>

namespace tessaly {

namespace {

constexpr std::string_view kAllowedCharacters = "0123456789,-";
constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

// Reads an integer the way the C library's strtol does on these pieces: an optional sign, then
// digits; 0 when there are no digits. Values beyond the range of long long are clamped, which is
// enough here since any value above the page count is rejected anyway.
long long integerValue(std::string_view text) {
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    constexpr long long kClamp = 1LL << 40;  // far above any page count, far below overflow
    long long value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        value = value * 10 + (text[pos] - '0');
        if (value > kClamp) value = kClamp;
    }
    return negative ? -value : value;
}

// Splits at commas. The comma ending a piece that follows a comma at position c is searched from
// c + 2 on, so a doubled comma becomes part of the next piece (",3" in "1,,3").
std::vector<std::string_view> splitPieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    size_t comma = text.find(',');
    while (comma != std::string_view::npos) {
        pieces.push_back(text.substr(start, comma - start));
        start = comma + 1;
        comma = comma + 2 <= text.size() ? text.find(',', comma + 2) : std::string_view::npos;
    }
    pieces.push_back(text.substr(std::min(start, text.size())));
    return pieces;
}

int reject(std::vector<int>& pages) {
    pages.clear();
    return kPageRangeRejected;
}

}  // namespace

int parsePageRange(std::string_view text, int pageCount, std::vector<int>& pages) {
    pages.clear();
    if (text == kAllPagesText) {
        for (int page = 1; page <= pageCount; ++page) pages.push_back(page);
        return kPageRangeAccepted;
    }

    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return reject(pages);
    text = text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
    if (text.find_first_not_of(kAllowedCharacters) != std::string_view::npos) return reject(pages);

    std::vector<long long> values;
    if (text.find('-') != std::string_view::npos) {
        for (std::string_view piece : splitPieces(text)) {
            const size_t dash = piece.find('-');
            const long long a = dash == std::string_view::npos ? 0 : integerValue(piece.substr(0, dash));
            const long long b = integerValue(dash == std::string_view::npos ? piece : piece.substr(dash + 1));
            if (a >= b) return reject(pages);
            // A bound above the page count is rejected below in any case; stopping here keeps a
            // range such as 1-99999999999 from building a huge list first.
            if (b > pageCount) return reject(pages);
            if (a == 0) {
                values.push_back(b);
            } else {
                for (long long page = a; page <= b; ++page) values.push_back(page);
            }
        }
    } else if (text.find(',') != std::string_view::npos) {
        for (std::string_view piece : splitPieces(text)) values.push_back(integerValue(piece));
    } else {
        values.push_back(integerValue(text));
    }

    std::erase(values, 0);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    if (values.empty() || values.back() > pageCount) return reject(pages);
    pages.assign(values.begin(), values.end());
    return kPageRangeAccepted;
}

}  // namespace tessaly
