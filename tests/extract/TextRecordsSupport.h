#pragma once
// Hand-made text records for layout tests: a list that owns its records like the text collector
// does, and a record maker with upright metrics derived from the baseline and the font size.

#include <string>

#include "extract/TextLayout.h"
#include "foundation/KSTrace.h"
#include "platform/TextConvert.h"

namespace tessaly::testing {

// Metrics of the made records, as fractions of the font size (a typical sans-serif face).
constexpr double kTestAscent = 0.75;
constexpr double kTestDescent = -0.25;

// Owns the records it makes (and the fillers the layout appends); keeps the object family's trace
// lines quiet while it lives.
class OwnedRecords {
public:
    OwnedRecords() { KSSetTraceEnabled(false); }
    ~OwnedRecords() {
        for (CKS_TextFontInfo* record : list) record->release();
        KSSetTraceEnabled(false);
    }
    OwnedRecords(const OwnedRecords&) = delete;
    OwnedRecords& operator=(const OwnedRecords&) = delete;

    // An upright record of `text` starting at (x, baseline), `width` wide, in device space.
    CKS_TextFontInfo* add(const std::string& text, double x, double baseline, double width, double fontSize = 10) {
        auto* record = new CKS_TextFontInfo();
        record->text = platform::utf8ToUtf16(text);
        record->fontName = u"Arial";
        record->fontSize = fontSize;
        record->x = x;
        record->baseline = baseline;
        record->emTop = baseline - fontSize;
        record->top = baseline - kTestAscent * fontSize;
        record->bottom = record->emBottom = baseline - kTestDescent * fontSize;
        record->width = width;
        record->height = fontSize * (kTestAscent - kTestDescent);
        record->pageWidth = 612;
        record->pageHeight = 792;
        list.push_back(record);
        return record;
    }

    TextRecordList list;
};

inline std::string utf8(const std::u16string& text) { return platform::utf16ToUtf8(text); }

// The text of a line: its records' texts joined without a separator, as the slide writer joins a run.
inline std::string lineText(const TextLine& line) {
    std::u16string text;
    for (const CKS_TextFontInfo* record : line) text += record->text;
    return utf8(text);
}

}  // namespace tessaly::testing
