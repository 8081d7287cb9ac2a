#include "extract/DocumentInfo.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "DateInfo.h"
#include "PDFDoc.h"
#include "UTF.h"
#include "goo/GooString.h"
#include "goo/gmem.h"
#include "platform/TextConvert.h"

namespace tessaly {
namespace {

// A text string of the information dictionary is decoded from at most this many bytes (an even
// number, so that UTF-16 is cut between units): enough for kMaxPropertyCharacters characters in
// any encoding, and a string of megabytes costs no more than that.
constexpr std::size_t kMaxPropertyTextBytes = 8 * kMaxPropertyCharacters;
// XMP packets larger than this (bytes) are not read: metadata that size is no title page's worth,
// and parsing it would cost what a hostile file wants it to.
constexpr std::size_t kMaxXmpBytes = 1 << 20;
// XMP nested deeper than this many elements is not read: real packets nest about ten deep, and the
// XML reader and the walk over its elements go down one call per level.
constexpr int kMaxXmpDepth = 64;
// Seconds in a minute and an hour, for time-zone offsets.
constexpr long kSecondsPerMinute = 60;
constexpr long kSecondsPerHour = 3600;

// Characters a property cannot carry: control characters, line and paragraph separators,
// surrogates, non-characters and values beyond Unicode.
bool isUnfit(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0xD800 && c <= 0xDFFF) ||
           c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF;
}

// Decodes the core's code points (from a PDF text string or UTF-8) into a string we own.
std::u32string ownedCodePoints(Unicode* points, int count) {
    std::u32string text;
    if (points && count > 0) text.assign(points, points + count);
    gfree(points);
    return text;
}

std::u32string codePointsOfTextString(const std::string& textString) {
    Unicode* points = nullptr;
    const int count = TextStringToUCS4(textString, &points);
    return ownedCodePoints(points, count);
}

std::u32string codePointsOfUtf8(const std::string& utf8) {
    Unicode* points = nullptr;
    const int count = utf8ToUCS4(utf8.c_str(), &points);
    return ownedCodePoints(points, count);
}

// The UTC time of a calendar date and time given in a zone `offsetSeconds` east of UTC; nothing
// when a field is out of its range.
std::optional<std::time_t> utcTime(int year, int month, int day, int hour, int minute, int second, long offsetSeconds) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 60)
        return std::nullopt;
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    const std::time_t local = timegm(&fields);
    if (local == static_cast<std::time_t>(-1)) return std::nullopt;
    return local - offsetSeconds;
}

// How deep the elements of `xml` nest (comments, declarations, character data and quoted
// attribute values read past); a tag left open counts as open.
int elementDepth(const std::string& xml) {
    int depth = 0, deepest = 0;
    std::size_t at = 0;
    auto skipPast = [&](const char* end) {
        const std::size_t found = xml.find(end, at);
        at = found == std::string::npos ? xml.size() : found + std::strlen(end);
    };
    while ((at = xml.find('<', at)) != std::string::npos) {
        if (xml.compare(at, 4, "<!--") == 0) {
            skipPast("-->");
        } else if (xml.compare(at, 9, "<![CDATA[") == 0) {
            skipPast("]]>");
        } else if (at + 1 < xml.size() && (xml[at + 1] == '?' || xml[at + 1] == '!')) {
            skipPast(">");
        } else if (at + 1 < xml.size() && xml[at + 1] == '/') {
            depth = std::max(0, depth - 1);
            skipPast(">");
        } else {
            char quote = 0;
            std::size_t k = at + 1;
            for (; k < xml.size(); ++k) {
                const char c = xml[k];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            if (k >= xml.size() || xml[k - 1] != '/') deepest = std::max(deepest, ++depth);
            at = k + 1;
        }
    }
    return deepest;
}

// The element's text, or "".
std::string textOf(const TiXmlElement* element) {
    const char* text = element ? element->GetText() : nullptr;
    return text ? text : "";
}

// The text of an rdf:Alt or rdf:Seq inside `property`: the x-default entry of an Alt (else its
// first), every entry of a Seq joined by "; ". A property without such a list gives its own text.
std::string listText(const TiXmlElement* property) {
    const TiXmlElement* list = property->FirstChildElement();
    if (!list) return textOf(property);
    std::string joined;
    const std::string kind = list->ValueStr();
    for (const TiXmlElement* item = list->FirstChildElement("rdf:li"); item; item = item->NextSiblingElement("rdf:li")) {
        const char* language = item->Attribute("xml:lang");
        if (kind == "rdf:Alt") {
            if (language && std::string(language) == "x-default") return textOf(item);
            if (joined.empty()) joined = textOf(item);
            continue;
        }
        const std::string text = textOf(item);
        if (text.empty()) continue;
        if (!joined.empty()) joined += "; ";
        joined += text;
    }
    return joined;
}

// Fills the empty fields of `found` from `element` and everything inside it: properties written
// as elements or, for the simple ones, as attributes of their description.
void collectXmp(const TiXmlElement* element, DocumentProperties& found, std::string& created) {
    for (; element; element = element->NextSiblingElement()) {
        const std::string name = element->ValueStr();
        auto take = [](std::string& field, const std::string& text) {
            if (field.empty()) field = cleanPropertyText(codePointsOfUtf8(text));
        };
        if (name == "dc:title") take(found.title, listText(element));
        else if (name == "dc:creator") take(found.author, listText(element));
        else if (name == "dc:description") take(found.subject, listText(element));
        else if (name == "pdf:Keywords") take(found.keywords, textOf(element));
        else if (name == "xmp:CreateDate" && created.empty()) created = textOf(element);
        if (const char* keywords = element->Attribute("pdf:Keywords")) take(found.keywords, keywords);
        if (const char* date = element->Attribute("xmp:CreateDate"); date && created.empty()) created = date;
        collectXmp(element->FirstChildElement(), found, created);
    }
}

}  // namespace

std::string cleanPropertyText(const std::u32string& text) {
    std::string out;
    std::size_t characters = 0;
    bool pendingSpace = false;
    for (char32_t c : text) {
        if (isUnfit(c) || c == U' ') {
            // Line breaks and tabs read as spaces; other unfit characters too, never doubled.
            pendingSpace = !out.empty();
            continue;
        }
        if (characters + (pendingSpace ? 2 : 1) > kMaxPropertyCharacters) break;
        if (pendingSpace) {
            out += ' ';
            ++characters;
            pendingSpace = false;
        }
        platform::appendUtf8(out, c);
        ++characters;
    }
    return out;
}

std::optional<std::time_t> timeOfPdfDate(const std::string& date) {
    const GooString text(date);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, zoneHours = 0, zoneMinutes = 0;
    char zone = 0;
    if (!parseDateString(&text, &year, &month, &day, &hour, &minute, &second, &zone, &zoneHours, &zoneMinutes))
        return std::nullopt;
    if (zoneHours < 0 || zoneHours > 23 || zoneMinutes < 0 || zoneMinutes > 59) return std::nullopt;
    long offset = zoneHours * kSecondsPerHour + zoneMinutes * kSecondsPerMinute;
    if (zone == '-') offset = -offset;
    else if (zone != '+') offset = 0;  // 'Z', or no zone given: read as UTC
    return utcTime(year, month, day, hour, minute, second, offset);
}

std::optional<std::time_t> timeOfXmpDate(const std::string& date) {
    int fields[6] = {0, 1, 1, 0, 0, 0};  // year, month, day, hour, minute, second
    const char separators[6] = {0, '-', '-', 'T', ':', ':'};
    const std::size_t widths[6] = {4, 2, 2, 2, 2, 2};
    std::size_t at = 0;
    for (int k = 0; k < 6; ++k) {
        if (k > 0) {
            if (at >= date.size() || date[at] != separators[k]) break;
            ++at;
        }
        if (at + widths[k] > date.size()) return std::nullopt;
        int value = 0;
        for (std::size_t i = 0; i < widths[k]; ++i) {
            const char c = date[at + i];
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            value = value * 10 + (c - '0');
        }
        fields[k] = value;
        at += widths[k];
    }
    if (at < date.size() && date[at] == '.')  // fractions of a second: dropped
        for (++at; at < date.size() && std::isdigit(static_cast<unsigned char>(date[at]));) ++at;
    long offset = 0;
    if (at < date.size() && (date[at] == '+' || date[at] == '-')) {
        int hours = 0, minutes = 0;
        if (std::sscanf(date.c_str() + at + 1, "%2d:%2d", &hours, &minutes) != 2 || hours > 23 || minutes > 59)
            return std::nullopt;
        offset = hours * kSecondsPerHour + minutes * kSecondsPerMinute;
        if (date[at] == '-') offset = -offset;
    }
    return utcTime(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], offset);
}

DocumentProperties propertiesOfXmp(const std::string& xmp) {
    DocumentProperties found;
    if (xmp.empty() || xmp.size() > kMaxXmpBytes || elementDepth(xmp) > kMaxXmpDepth) return found;
    TiXmlDocument document;
    document.Parse(xmp.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error()) return found;
    std::string created;
    collectXmp(document.FirstChildElement(), found, created);
    if (!created.empty()) found.created = timeOfXmpDate(created);
    return found;
}

DocumentProperties readDocumentProperties(PDFDoc& document) {
    DocumentProperties found;
    auto text = [](std::unique_ptr<GooString> value) {
        if (!value) return std::string();
        // Only the start of a long string can be kept: it is cut before it is decoded.
        const std::string& raw = value->toStr();
        return cleanPropertyText(codePointsOfTextString(raw.substr(0, kMaxPropertyTextBytes)));
    };
    found.title = text(document.getDocInfoTitle());
    found.author = text(document.getDocInfoAuthor());
    found.subject = text(document.getDocInfoSubject());
    found.keywords = text(document.getDocInfoKeywords());
    if (std::unique_ptr<GooString> date = document.getDocInfoCreatDate()) found.created = timeOfPdfDate(date->toStr());
    if (!found.title.empty() && !found.author.empty() && !found.subject.empty() && !found.keywords.empty() &&
        found.created)
        return found;

    // What the dictionary leaves out, the metadata may give.
    const std::unique_ptr<GooString> xmp = document.readMetadata();
    if (!xmp) return found;
    const DocumentProperties fromXmp = propertiesOfXmp(xmp->toStr());
    for (auto field : {&DocumentProperties::title, &DocumentProperties::author, &DocumentProperties::subject,
                       &DocumentProperties::keywords})
        if ((found.*field).empty()) found.*field = fromXmp.*field;
    if (!found.created) found.created = fromXmp.created;
    return found;
}

}  // namespace tessaly
