#pragma once
// Turns a row's page-range text ("All Pages", "1,5,3-12") into the sorted list of pages to convert.

#include <string_view>
#include <vector>

namespace tessaly {

constexpr int kPageRangeAccepted = 0;
constexpr int kPageRangeRejected = 3;

// The text that selects every page of a document.
constexpr std::string_view kAllPagesText = "All Pages";

// Parses `text` (UTF-8) for a document of `pageCount` pages. Returns kPageRangeAccepted and fills
// `pages` (1-based, strictly ascending) or returns kPageRangeRejected with `pages` emptied.
int parsePageRange(std::string_view text, int pageCount, std::vector<int>& pages);

}  // namespace tessaly
