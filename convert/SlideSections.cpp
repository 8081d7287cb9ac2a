#include "convert/SlideSections.h"

#include <algorithm>
#include <map>

namespace tessaly {
namespace {

// The name of a section whose entry has no title, as PowerPoint names a new section.
constexpr const char* kUntitledSection = "Untitled Section";

}  // namespace

std::vector<pptx::SlideSection> sectionsOfOutline(const std::vector<OutlineEntry>& outline,
                                                  const std::vector<int>& slidePages, const std::string& firstName) {
    // The first slide of each page (a page converted twice starts its section at the first).
    std::map<int, int> slideOfPage;
    for (std::size_t k = 0; k < slidePages.size(); ++k) slideOfPage.emplace(slidePages[k], static_cast<int>(k) + 1);

    // Starting slide -> name, the first entry to start there keeping it.
    std::map<int, std::string> starts;
    for (const OutlineEntry& entry : outline) {
        const auto slide = slideOfPage.find(entry.page);
        if (slide != slideOfPage.end()) starts.emplace(slide->second, entry.title);
    }
    std::vector<pptx::SlideSection> sections;
    if (starts.empty()) return sections;
    if (starts.begin()->first > 1) starts.emplace(1, firstName);
    const int slideCount = static_cast<int>(slidePages.size());
    for (auto at = starts.begin(); at != starts.end(); ++at) {
        const auto next = std::next(at);
        const int end = next == starts.end() ? slideCount + 1 : next->first;
        sections.push_back({at->second.empty() ? kUntitledSection : at->second, at->first, end - at->first});
    }
    return sections;
}

}  // namespace tessaly
