#pragma once
// Paragraphs and runs of slide text, and how they are written (a:p with its a:pPr and a:r
// elements): one writer for every shape that holds text, so a text box and a table cell write
// the same text the same way.

#include <optional>
#include <vector>

#include "foundation/KSString.h"
#include "pptx/Hyperlink.h"

class KSXMLFileWriter;

namespace tessaly::pptx {

struct KSPPTXRun {
    KSString text;       // UTF-8
    float fontSize = 0;  // points
    bool dirty = false;
    KSString colour;  // six upper-case hex digits RRGGBB, or empty
    KSString latinTypeface{"Times New Roman"};
    KSString complexScriptTypeface{"Times New Roman"};
    KSString eastAsianTypeface;  // written (a:ea) only when set: runs with Chinese, Japanese or Korean text
    bool bold = false;
    bool italic = false;
    // Lower-case letters are drawn as small capitals (cap="small"); the text keeps its real case.
    bool smallCaps = false;
    // Hundredths of a point added after every character, so that the run spans the width it
    // spans on the page; nothing when the run is written at its natural width.
    std::optional<int> characterSpacing;
    // The run's width was measured with pair kerning, so viewers are told to kern it at every
    // size (kern="0"), as the measurement did.
    bool kernedAtAllSizes = false;
    // What a click on the run opens; none when empty. A linked run keeps its own colour and no
    // underline, as the page shows it.
    Hyperlink link;
};

// Where a paragraph's lines sit between the sides of its text area.
enum class ParagraphAlignment { kLeft, kCentre, kRight };

// A list item's bullet: a character in its own typeface, size and colour, drawn where the
// paragraph's first line starts (`indent` from its left margin, where the item's text starts).
struct ParagraphBullet {
    KSString character;  // UTF-8
    KSString typeface;
    int sizePercent = 100000;  // of the size of the paragraph's first run, in thousandths of a percent
    KSString colour;           // six upper-case hex digits RRGGBB, or empty for the text's colour
};

struct KSPPTXParagraph {
    float leftMargin = 0;  // points
    float indent = 0;      // points from the left margin to where the first line starts; negative hangs it
    int lineSpacing = 0;   // exact line spacing, hundredths of a point
    int spaceBefore = 0;   // hundredths of a point; written only when 0 or more
    // Left is the viewers' default and is not written (algn="ctr" or "r" otherwise).
    ParagraphAlignment alignment = ParagraphAlignment::kLeft;
    std::optional<ParagraphBullet> bullet;  // none for a paragraph that is no list item
    std::vector<KSPPTXRun> runs;
};

// Writes one a:p: its properties (left margin and indent when not 0, alignment when not left,
// exact line spacing, space before, the bullet of a list item) and its runs. A paragraph without runs writes nothing. Every value is
// kept within the range the schema allows.
void writeParagraph(KSXMLFileWriter& writer, const KSPPTXParagraph& paragraph);

// Writes an a:p without runs whose end mark (a:endParaRPr) has `fontSize` points: the one
// paragraph a text body without text still needs, sized so that it asks no more height than given.
void writeEmptyParagraph(KSXMLFileWriter& writer, float fontSize);

}  // namespace tessaly::pptx
