/*
 * Adds up a page's work by kind and stops the page for good at the first limit passed. Both
 * callbacks go through take but answer in opposite senses: abortCheck returns true to stop,
 * annotationCheck returns true to draw. Without startPage between pages, a spent budget would
 * refuse the next page too.
 */
#include "extract/PageWorkBudget.h"

namespace tessaly {

namespace {

// 2000000 as "2,000,000".
std::string withThousands(long long value) {
    std::string digits = std::to_string(value);
    // Works from the right so that positions still to come do not shift: 2000000 gets a comma at
    // 4, then at 1, and the loop ends at -2.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

}  // namespace

void PageWorkBudget::startPage() {
    counts_.fill(0);
    spent_ = false;
    reason_.clear();
}

long long PageWorkBudget::limit(PageWork work) {
    switch (work) {
        case PageWork::ContentOperators: return kMaxContentOperators;
        case PageWork::FormsDrawn: return kMaxFormsDrawn;
        case PageWork::Paths: return kMaxPaths;
        case PageWork::PathElements: return kMaxPathElements;
        case PageWork::Pictures: return kMaxPictures;
        case PageWork::TextStrings: return kMaxTextStrings;
        case PageWork::TextCharacters: return kMaxTextCharacters;
    }
    return 0;
}

const char* PageWorkBudget::nameOf(PageWork work) {
    switch (work) {
        case PageWork::ContentOperators: return "content operators";
        case PageWork::FormsDrawn: return "forms drawn";
        case PageWork::Paths: return "paths";
        case PageWork::PathElements: return "path elements";
        case PageWork::Pictures: return "pictures";
        case PageWork::TextStrings: return "text strings";
        case PageWork::TextCharacters: return "text characters";
    }
    return "";
}

// Reaching a limit is allowed, passing it is not: the 10,000th form returns true, the 10,001st
// false. From then on every kind is refused and the counts stand still.
bool PageWorkBudget::take(PageWork work, long long amount) {
    if (spent_) return false;
    long long& count = counts_[static_cast<size_t>(work)];
    count += amount;
    if (count <= limit(work)) return true;
    spent_ = true;
    try {
        reason_ = "more than " + withThousands(limit(work)) + " " + nameOf(work);
    } catch (...) {
        // Memory too short for the words: the page is stopped all the same.
    }
    return false;
}

// At ten operators a call, 200,000 calls fit the limit of two million and the next one returns
// true.
bool PageWorkBudget::abortCheck(void* budget) {
    return !static_cast<PageWorkBudget*>(budget)->take(PageWork::ContentOperators, kOperatorsPerAbortCheck);
}

bool PageWorkBudget::annotationCheck(Annot*, void* budget) {
    return static_cast<PageWorkBudget*>(budget)->take(PageWork::FormsDrawn);
}

}  // namespace tessaly
