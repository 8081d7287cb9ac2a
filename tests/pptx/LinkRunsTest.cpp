/*
 * Checks where arrangeLinkRuns() puts the edges of links among a paragraph's runs. runsOf() builds
 * the runs of a case from short specs, arrangeLinkRuns() changes them in place, and shapeOf()
 * writes the result as one string. Comparing that string checks run splits, link membership and
 * sizes together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pptx/LinkRuns.h"

namespace tessaly::pptx {
namespace {

// A run in a look named by its size; `link` is "" (none), "web" or "slide".
struct RunSpec {
    const char* text;
    float size;
    const char* link;
    bool eastAsian = false;  // the run has Chinese, Japanese or Korean text
};

std::vector<KSPPTXRun> runsOf(const std::vector<RunSpec>& specs) {
    std::vector<KSPPTXRun> runs;
    for (const RunSpec& spec : specs) {
        KSPPTXRun run;
        run.text = KSString(spec.text);
        run.fontSize = spec.size;
        const std::string link = spec.link;
        // The two kinds differ in both relationship id and jump flag. An empty spec leaves the
        // run's link as constructed, which shapeOf() sees as no link.
        if (!link.empty()) run.link = {KSString(link == "web" ? "rId1" : "rId2"), link == "slide"};
        if (spec.eastAsian) run.eastAsianTypeface = KSString("SimSun");
        runs.push_back(run);
    }
    return runs;
}

// The runs as text: "[text]" for a web link, "<text>" for a slide link, the size after "/".
std::string shapeOf(const std::vector<KSPPTXRun>& runs) {
    std::string out;
    for (const KSPPTXRun& run : runs) {
        if (!out.empty()) out += "|";
        const std::string text = run.text.c_str();
        if (run.link.isEmpty())
            out += text;
        else if (run.link.jumpsToSlide)
            out += "<" + text + ">";
        else
            out += "[" + text + "]";
        // The size is cut to a whole number, so sizes in the table should be whole: 10.5 would
        // print as 10 and hide a difference.
        out += "/" + std::to_string(static_cast<int>(run.fontSize));
    }
    return out;
}

// In the slide link case "Spaces" at size 10 stands between runs of size 12, so its first and last
// letters leave the link as runs of their own. They keep size 10; only the link is taken from
// them. A web link is matched at its end alone, and in the case of several looks just the "l" of
// "small" leaves.
TEST(LinkRuns, ALinkCoversItsWordsAndItsEdgesMatchTheTextBesideThem) {
    const struct {
        const char* what;
        std::vector<RunSpec> runs;
        const char* expected;
    } cases[] = {
        {"no link: nothing changes", {{"plain ", 10, ""}, {"text", 12, ""}}, "plain /10|text/12"},
        {"spaces at a link's ends and space-only runs leave it",
         {{" see ", 10, "web"}, {"   ", 8, "web"}, {"here", 10, "web"}},
         " /10|[see]/10| /10|   /8|[here]/10"},
        {"text after a web link in another look: the last character leaves the link",
         {{"example.org", 10, "web"}, {"(now)", 12, ""}},
         "[example.or]/10|g/10|(now)/12"},
        {"text before a web link does not matter", {{"see ", 12, ""}, {"site", 10, "web"}}, "see /12|[site]/10"},
        {"a slide link is matched on both sides",
         {{"1.1", 12, ""}, {"Spaces", 10, "slide"}, {"2", 12, ""}},
         "1.1/12|S/10|<pace>/10|s/10|2/12"},
        {"a slide link between text of its look stays whole",
         {{"see ", 10, ""}, {"page 4", 10, "slide"}, {" too", 10, ""}},
         "see /10|<page 4>/10| too/10"},
        {"a link of one character keeps it", {{"x", 12, ""}, {"7", 10, "slide"}, {"y", 12, ""}}, "x/12|<7>/10|y/12"},
        {"runs of one link in several looks split only at the link's ends",
         {{"Big", 14, "web"}, {"small", 10, "web"}, {".", 12, ""}},
         "[Big]/14|[smal]/10|l/10|./12"},
        {"a mark stays on its letter", {{"cafe\xCC\x81", 10, "web"}, {"!", 12, ""}}, "[cafe\xCC\x81]/10|!/12"},
        {"a link with East Asian text leaves all its runs, another link stays",
         {{"\xE7\xA0\x94\xE7\xA9\xB6", 10, "slide", true},
          {" 12", 10, "slide"},
          {" see ", 10, ""},
          {"site", 10, "web"}},
         "\xE7\xA0\x94\xE7\xA9\xB6/10| 12/10| see /10|[site]/10"},
    };
    // The runs are built anew for each case because arrangeLinkRuns() edits the vector it is
    // given.
    for (const auto& c : cases) {
        std::vector<KSPPTXRun> runs = runsOf(c.runs);
        arrangeLinkRuns(runs);
        EXPECT_EQ(shapeOf(runs), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace tessaly::pptx
