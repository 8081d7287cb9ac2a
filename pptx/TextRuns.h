#pragma once
// The runs of one text line, with the widths they span on the page.
//
// Consecutive records of a line with the same typeface, size, colour, bold and italic form one
// run, whose text joins theirs. Where the run's typeface has metrics here, the run is fitted to
// the width it spans on the page (from its first record to where the next run starts, or to its
// last record's end): a narrower page width is spread over every character as character spacing;
// a wider one goes to the run's spaces when it has any (the page widened its word spaces: justified
// text, word spacing, words set apart), so the run is split into its words and its spaces and the
// spaces carry the spacing, and to every character otherwise.

#include <functional>
#include <limits>
#include <vector>

#include "records/TextGroups.h"
#include "pptx/KSPPTXParagraph.h"
#include "pptx/TextBoxLayout.h"

namespace tessaly::platform {
class FontMetrics;
}

namespace tessaly::pptx {

struct LineRuns {
    std::vector<KSPPTXRun> runs;
    // Points of the line's page width whose drawn width is not known: runs in typefaces without
    // metrics here.
    double unmeasuredWidth = 0;
    // Points by which measured runs are drawn wider than on the page, where the spacing limits
    // could not bring them to their page widths (letters the page sets overlapping, as in a logo).
    double overflow = 0;
    // How much wider than on the page a viewer may draw the line, in points: the overflow, a fifth
    // of the unmeasured width, and the space some viewers put between Chinese, Japanese or Korean
    // characters and Latin ones (LibreOffice adds about a quarter em at each such boundary).
    double widthMargin = 0;
};

// The link a record's text lies in, or nullptr; records of one run share their link.
using RecordLinks = std::function<const Hyperlink*(const CKS_TextFontInfo&)>;

// The runs of `line`; without `metrics` every run keeps its natural width and counts as unmeasured.
// The line's last run ends at `lineEnd` (page x) at the latest: where another line of the page
// starts on the same baseline (a record's width can reach past the next text by spaces the page
// set wide and then moved back over). With `linkOf`, a run holds the records of one link at most
// and carries it.
LineRuns buildLineRuns(const TextLine& line, platform::FontMetrics* metrics,
                       double lineEnd = std::numeric_limits<double>::infinity(), const RecordLinks& linkOf = {});

// A run of one space in the properties of `like`, as wide as `gap` points: it joins a line that the
// page sets on the same baseline, further right, to the paragraph of the line before it.
KSPPTXRun gapRun(const KSPPTXRun& like, double gap, platform::FontMetrics* metrics);

// The runs alone, at their natural widths.
std::vector<KSPPTXRun> buildRuns(const TextLine& line);

// The line as the page shows it: the baseline that carries most of its text (a superscript or a
// footnote mark does not move the line), its height and its largest font size as written.
PageLine pageLineOf(const TextLine& line);

}  // namespace tessaly::pptx
