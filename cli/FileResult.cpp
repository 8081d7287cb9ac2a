#include "cli/FileResult.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/TextConvert.h"

namespace tessaly::cli {

namespace {

// Fields keep the order they are written in, the input first, for a reader of the lines.
using json = nlohmann::ordered_json;

// Seconds are written to the millisecond: finer digits would only be noise of the clock.
constexpr double kSecondsResolution = 1000;
// Confidences (0-100) are written to a tenth, the recogniser's own resolution being no finer.
constexpr double kConfidenceResolution = 10;

}  // namespace

LeftOutCount leftOutCount(const FileResult& result) {
    LeftOutCount count;
    for (const SlideContent& page : result.perPage) {
        count.objects += static_cast<int>(page.leftOut.size());
        if (!page.leftOut.empty()) ++count.pages;
    }
    return count;
}

namespace {

constexpr unsigned kLowSurrogateBase = 0xDC00;  // \udcXX carries the stray byte XX

// A JSON string literal of `bytes`: each run of valid UTF-8 as nlohmann writes it (with the
// escapes JSON requires), each stray byte as \udcXX.
std::string escapedJsonString(std::string_view bytes) {
    std::string literal = "\"";
    std::size_t runStart = 0;
    const auto flushRun = [&](std::size_t end) {
        if (end == runStart) return;
        const std::string quoted = json(std::string(bytes.substr(runStart, end - runStart))).dump();
        literal.append(quoted, 1, quoted.size() - 2);
    };
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = platform::validUtf8Length(bytes, pos);
        if (length > 0) {
            pos += length;
            continue;
        }
        flushRun(pos);
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", kLowSurrogateBase + static_cast<unsigned char>(bytes[pos]));
        literal += escape;
        runStart = ++pos;
    }
    flushRun(bytes.size());
    return literal + "\"";
}

std::string jsonString(const std::string& text, JsonBytes bytes) {
    if (bytes == JsonBytes::Escaped) return escapedJsonString(text);
    return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

std::string toJson(const FileResult& result, JsonBytes bytes) {
    // The paths and the error are written by hand, so that their bytes can be escaped; the fields
    // keep their order: input, ok, then error or output and the counts.
    std::string line = "{\"input\":" + jsonString(result.input, bytes) + ",\"ok\":" + (result.ok ? "true" : "false");
    if (!result.ok) return line + ",\"error\":" + jsonString(result.error, bytes) + "}";
    line += ",\"output\":" + jsonString(result.output, bytes);
    json object;
    object["pages"] = result.pages;
    object["slides"] = result.slides;
    object["seconds"] = std::round(result.seconds * kSecondsResolution) / kSecondsResolution;
    json pages = json::array();
    for (const SlideContent& page : result.perPage) {
        json entry = {{"page", page.pageNumber},   {"slide", page.slideNumber},   {"text_boxes", page.textBoxes},
                      {"pictures", page.pictures}, {"freeforms", page.freeforms}, {"tables", page.tables},
                      {"left_out", page.leftOut}};
        // Only pages whose text was recognised have the field: null would say as much for
        // every page with a text layer.
        if (page.ocrConfidence)
            entry["ocr"] = {
                {"confidence", std::round(*page.ocrConfidence * kConfidenceResolution) / kConfidenceResolution},
                {"words", page.ocrWords}};
        pages.push_back(std::move(entry));
    }
    object["per_page"] = std::move(pages);
    return line + "," + object.dump(-1, ' ', false, json::error_handler_t::replace).substr(1);
}

std::optional<FileResult> fileResultFromJson(const std::string& text) {
    const json object = json::parse(text, nullptr, false);
    if (!object.is_object()) return std::nullopt;
    FileResult result;
    try {
        result.input = object.at("input").get<std::string>();
        result.ok = object.at("ok").get<bool>();
        if (!result.ok) {
            result.error = object.at("error").get<std::string>();
            return result;
        }
        result.output = object.at("output").get<std::string>();
        result.pages = object.at("pages").get<int>();
        result.slides = object.at("slides").get<int>();
        result.seconds = object.at("seconds").get<double>();
        for (const json& page : object.at("per_page")) {
            SlideContent content;
            content.pageNumber = page.at("page").get<int>();
            content.slideNumber = page.at("slide").get<int>();
            content.textBoxes = page.at("text_boxes").get<int>();
            content.pictures = page.at("pictures").get<int>();
            content.freeforms = page.at("freeforms").get<int>();
            content.tables = page.at("tables").get<int>();
            content.leftOut = page.at("left_out").get<std::vector<std::string>>();
            if (const auto ocr = page.find("ocr"); ocr != page.end() && !ocr->is_null()) {
                content.ocrConfidence = ocr->at("confidence").get<double>();
                content.ocrWords = ocr->at("words").get<int>();
            }
            result.perPage.push_back(content);
        }
    } catch (const json::exception&) {
        return std::nullopt;  // a field is missing or of the wrong type
    }
    return result;
}

}  // namespace tessaly::cli
