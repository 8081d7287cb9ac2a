#pragma once
// Geometry of a text box as a slide viewer lays it out: where each line's baseline lands, how
// wide each run is drawn, and how far the box may reach. Plain functions over numbers, so the
// rules can be checked without records, fonts or XML.
//
// The viewer's line model (measured on LibreOffice's PowerPoint import, which follows PowerPoint's
// exact line spacing): a paragraph with exact line spacing L (a:lnSpc/a:spcPts) is a line box of
// height L whose baseline lies 0.2 em of the line's largest font above the box's bottom; the space
// before a paragraph (a:spcBef) is added above its line box, except for the first paragraph of a
// text box, where viewers ignore it.

#include <optional>
#include <vector>

namespace tessaly::pptx {

// Fraction of the em between a line box's bottom and the baseline, with exact line spacing.
inline constexpr double kViewerDescentInEm = 0.2;
// The least exact line spacing a line keeps, in em of its largest font: a viewer does not draw a
// line whose box is shorter than the part below its baseline (measured: LibreOffice hides it), so
// a line the page sets on the same baseline as the one before lands a little lower instead.
inline constexpr double kMinLineSpacingInEm = 0.25;

// One line of a text box as the page shows it.
struct PageLine {
    double baseline = 0;         // points, page coordinates (y downward)
    double lineSpacing = 0;      // points: the line's own height on the page
    double largestFontSize = 0;  // points, as written in the line's runs
};

// What one paragraph writes: exact line spacing and space before, in hundredths of a point.
struct ParagraphSpacing {
    int lineSpacing = 0;
    int spaceBefore = 0;
};

// Chooses each paragraph's spacing so that every baseline lands on its page baseline, within
// the rounding to hundredths of a point of that one line (errors never add up from line to
// line): the line keeps its own height as line spacing and the space before takes up the rest.
// Where the page's lines lie closer than that (overlapping line boxes) the space before is 0 and
// the line spacing shrinks instead; the first line, whose space before viewers ignore, gets the
// line spacing that puts its baseline in place below `boxTop`. Values stay within the schema's
// 0 to 1584 points and the line spacing keeps its minimum, so a line can only land off its place
// when that range cannot reach it or the page sets it over the line before.
std::vector<ParagraphSpacing> placeParagraphs(double boxTop, const std::vector<PageLine>& lines);

// Where a viewer draws the baselines of paragraphs with these spacings in a box whose top is
// `boxTop`: the inverse of placeParagraphs, for checks and tests.
std::vector<double> viewerBaselines(double boxTop, const std::vector<ParagraphSpacing>& spacings,
                                    const std::vector<double>& largestFontSizes);

// Width fitting of one run. A run whose natural width in the slide's typeface differs from the
// width it spans on the page by more than this fraction gets a character spacing.
inline constexpr double kWidthFitTolerance = 0.01;
// Limits of the spacing, in em of the run's font size: wider than this a run is not text set in
// a similar face but spread over a gap, and a viewer would draw it letter-spaced beyond reading.
inline constexpr double kMaxExpansionInEm = 0.5;
inline constexpr double kMaxCondensationInEm = 0.2;

// The character spacing (hundredths of a point, added after every character by the viewer) that
// makes a run of `characters` characters, `naturalWidth` points wide in its typeface, span
// `pageWidth` points; nothing when the widths already agree within the tolerance or the inputs
// are not usable (no characters, no positive finite widths).
std::optional<int> fittedCharacterSpacing(double naturalWidth, int characters, double pageWidth, double fontSize);

// The horizontal frame of a text box.
struct TextBoxFrame {
    double x = 0;
    double width = 0;
    bool noWrap = false;  // the box's lines must be kept whole by turning wrapping off
};

// Slack beyond the widest line, in points, so that a viewer's own rounding never wraps a line.
inline constexpr double kTextBoxExtraWidth = 50;
// The least slack a wrapping box keeps past its widest line, in points: below it, a fitted line
// could still wrap on a viewer that rounds its widths differently.
inline constexpr double kMinimumWrapSlack = 2;
// How much wider than on the page a viewer may draw text whose width is not known here (a run in a
// typeface without metric-compatible face on this machine), as a fraction of its page width.
inline constexpr double kUnmeasuredWidthMargin = 0.2;

// The box for lines spanning `left` to `right` on a page `pageWidth` wide (0 when unknown), whose
// lines a viewer may draw up to `neededRight`. The box reaches 50 points past the widest line, but
// not past the page's right edge, and keeps wrapping on when that leaves room up to `neededRight`
// plus the minimum slack. Otherwise a line could wrap: wrapping goes off and the box is as wide as
// its text, but not past the page's right edge (viewers then keep every paragraph on its one line
// and draw what runs past the box beyond it; the box must not grow with its text then, or a viewer
// centres the text in it).
TextBoxFrame textBoxFrame(double left, double right, double pageWidth, double neededRight);

// Extra height below the last line, in points.
inline constexpr double kTextBoxExtraHeight = 5;

// The box height for lines from `top` to `bottom` on a page `pageHeight` high: 5 points below the
// last line, but not past the page's bottom edge unless the lines themselves reach it.
double textBoxHeight(double top, double bottom, double pageHeight);

}  // namespace tessaly::pptx
