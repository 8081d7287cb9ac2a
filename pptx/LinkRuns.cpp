#include "pptx/LinkRuns.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/TextConvert.h"

namespace tessaly::pptx {

namespace {

bool isSpaceCharacter(char16_t unit) {
    return unit == u' ' || unit == 0x00A0 || (unit >= 0x2000 && unit <= 0x200A) || unit == 0x202F || unit == 0x3000;
}

bool isLinked(const KSPPTXRun& run) { return !run.link.isEmpty(); }

// Everything a viewer draws a run with, apart from its text.
bool sameLook(const KSPPTXRun& a, const KSPPTXRun& b) {
    return a.fontSize == b.fontSize && a.colour == b.colour && a.latinTypeface == b.latinTypeface &&
           a.complexScriptTypeface == b.complexScriptTypeface && a.eastAsianTypeface == b.eastAsianTypeface &&
           a.bold == b.bold && a.italic == b.italic && a.smallCaps == b.smallCaps &&
           a.characterSpacing == b.characterSpacing && a.kernedAtAllSizes == b.kernedAtAllSizes;
}

KSPPTXRun withText(const KSPPTXRun& like, std::u16string_view text, bool linked) {
    KSPPTXRun run = like;
    const std::string utf8 = platform::utf16ToUtf8(text);
    run.text = KSString(utf8.data(), static_cast<int>(utf8.size()));
    if (!linked) {
        run.link = Hyperlink();
    }
    return run;
}

std::u16string textOf(const KSPPTXRun& run) {
    return platform::utf8ToUtf16(std::string_view(run.text.c_str(), static_cast<size_t>(run.text.length())));
}

// A link covers its words: spaces at a linked run's ends, and runs of spaces only, leave it.
std::vector<KSPPTXRun> linksOnWords(const std::vector<KSPPTXRun>& runs) {
    std::vector<KSPPTXRun> out;
    out.reserve(runs.size());
    for (const KSPPTXRun& run : runs) {
        if (!isLinked(run)) {
            out.push_back(run);
            continue;
        }
        const std::u16string text = textOf(run);
        size_t first = 0, end = text.size();
        while (first < end && isSpaceCharacter(text[first])) ++first;
        while (end > first && isSpaceCharacter(text[end - 1])) --end;
        if (first == end) {
            out.push_back(withText(run, text, false));
            continue;
        }
        const std::u16string_view all(text);
        if (first > 0) out.push_back(withText(run, all.substr(0, first), false));
        out.push_back(first == 0 && end == text.size() ? run : withText(run, all.substr(first, end - first), true));
        if (end < text.size()) out.push_back(withText(run, all.substr(end), false));
    }
    return out;
}

// LibreOffice draws a link's Chinese, Japanese or Korean text in another typeface than the run's
// East Asian one (thinner, and set higher): a link with such text in the paragraph leaves its
// runs, and the slide gets a link area over it instead.
std::vector<KSPPTXRun> withoutEastAsianLinks(std::vector<KSPPTXRun> runs) {
    std::vector<Hyperlink> eastAsian;
    for (const KSPPTXRun& run : runs)
        if (isLinked(run) && !run.eastAsianTypeface.isEmpty()) eastAsian.push_back(run.link);
    if (eastAsian.empty()) return runs;
    for (KSPPTXRun& run : runs)
        for (const Hyperlink& link : eastAsian)
            if (run.link == link) run.link = Hyperlink();
    return runs;
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
// A mark drawn on the character before it (the combining diacritical marks): it stays with it.
bool isCombiningMark(char16_t unit) { return unit >= 0x0300 && unit <= 0x036F; }

// Splits the first (or last) character of a linked run off into a run of its own outside the
// link; false, leaving the run as it is, when the run has no other character to keep the link.
bool splitEdgeCharacter(std::vector<KSPPTXRun>& runs, size_t index, bool last) {
    const std::u16string text = textOf(runs[index]);
    size_t cut;
    if (last) {
        cut = text.size() - 1;
        if (cut > 0 && isLowSurrogate(text[cut]) && isHighSurrogate(text[cut - 1])) --cut;
        if (isCombiningMark(text[cut])) return false;
    } else {
        cut = text.size() > 1 && isHighSurrogate(text[0]) && isLowSurrogate(text[1]) ? 2 : 1;
        if (cut < text.size() && isCombiningMark(text[cut])) return false;
    }
    if (cut == 0 || cut >= text.size()) return false;
    const std::u16string_view all(text);
    const KSPPTXRun run = runs[index];
    // The front keeps the link when the last character leaves it, the rest when the first does.
    runs[index] = withText(run, all.substr(0, cut), last);
    runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(index) + 1, withText(run, all.substr(cut), !last));
    return true;
}

}  // namespace

void arrangeLinkRuns(std::vector<KSPPTXRun>& runs) {
    if (std::none_of(runs.begin(), runs.end(), isLinked)) return;
    runs = linksOnWords(withoutEastAsianLinks(runs));
    size_t i = 0;
    while (i < runs.size()) {
        if (!isLinked(runs[i])) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < runs.size() && runs[end].link == runs[i].link) ++end;
        // The text after the link must have the look of the link's last run (a split-off last
        // character becomes that text, at `end`).
        if (end < runs.size() && !sameLook(runs[end - 1], runs[end])) splitEdgeCharacter(runs, end - 1, true);
        // The text before a link to a slide must have the look of the link's first run.
        if (runs[i].link.jumpsToSlide && i > 0 && !sameLook(runs[i - 1], runs[i]) && splitEdgeCharacter(runs, i, false))
            ++end;
        i = end;
    }
}

}  // namespace tessaly::pptx
