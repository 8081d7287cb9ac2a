// Sections of a presentation from the top level of its document's outline.

#include "convert/SlideSections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

// Checks how outline entries, matched by page number against the page behind each slide, become
// runs of slides. Each case passes through describe, which flattens the sections into one string,
// so a single comparison covers names, first slides, counts and order. "Methods:4+2 " means a
// section starting at slide 4 and holding 2 slides; no sections give an empty string.
std::string describe(const std::vector<pptx::SlideSection>& sections) {
    std::string text;
    for (const pptx::SlideSection& s : sections)
        text += s.name + ":" + std::to_string(s.firstSlide) + "+" + std::to_string(s.slideCount) + " ";
    return text;
}

TEST(SlideSections, OneSectionPerTopLevelEntryOnAConvertedPage) {
    // The unnamed entry for page 6 is listed after page 9, yet its section must come before
    // Appendix and read "Untitled Section".
    const std::vector<OutlineEntry> outline = {{"Introduction", 2}, {"Methods", 4}, {"Appendix", 9}, {"", 6}};
    const struct {
        const char* name;
        std::vector<int> slidePages;
        std::string expected;
    } cases[] = {
        {"every page: the title page makes a first section named after the document",
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         "Report:1+1 Introduction:2+2 Methods:4+2 Untitled Section:6+3 Appendix:9+1 "},
        {"pages 2 to 5: sections start at the slides of their pages",
         {2, 3, 4, 5},
         "Introduction:1+2 Methods:3+2 "},
        {"a range that skips every entry's page: no sections", {3, 5, 7}, ""},
        {"pages in another order: sections in slide order", {9, 4, 5}, "Appendix:1+1 Methods:2+2 "},
        {"no slides", {}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(describe(sectionsOfOutline(outline, c.slidePages, "Report")), c.expected) << c.name;

    // Without outline entries there are no sections, not even one named after the document.
    EXPECT_EQ(describe(sectionsOfOutline({}, {1, 2}, "Report")), "");
    // Two entries opening one page: the first names the section.
    EXPECT_EQ(describe(sectionsOfOutline({{"Part I", 1}, {"Chapter 1", 1}, {"Entry without a page", 0}}, {1, 2}, "R")),
              "Part I:1+2 ");
}

}  // namespace
}  // namespace tessaly
