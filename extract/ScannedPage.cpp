/*
 * Judges a page in two steps, the cheap one first: it counts the characters that are not white
 * space, then samples how much of the page its visible pictures cover. One ScanCheck is filled
 * along the way, so an early return still hands back the count and page size found so far, with
 * `scanned` left false.
 */
#include "extract/ScannedPage.h"

#include <algorithm>
#include <cmath>

namespace tessaly {

namespace {

bool isWhiteSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0 || c == 0x3000 ||
           (c >= 0x2000 && c <= 0x200B);
}

// A negative size passes, as flipped pictures have one; zero and non-finite boxes are refused
// because they would cover nothing or upset the comparisons in the grid walk.
bool shownPicture(const CKS_ImageInfo& record) {
    return record.kind == CKS_ImageInfo::kPicture && record.maskPairFlag == 0 && std::isfinite(record.x) &&
           std::isfinite(record.y) && std::isfinite(record.width) && std::isfinite(record.height) &&
           record.width != 0 && record.height != 0;
}

}  // namespace

ScanCheck checkScannedPage(const TextRecordList& text, const std::vector<CKS_ImageInfo*>& graphics) {
    ScanCheck check;
    for (const CKS_TextFontInfo* record : text)
        check.textCharacters += static_cast<int>(
            std::count_if(record->text.begin(), record->text.end(), [](char16_t c) { return !isWhiteSpace(c); }));
    std::vector<const CKS_ImageInfo*> pictures;
    for (const CKS_ImageInfo* record : graphics) {
        if (!shownPicture(*record)) continue;
        pictures.push_back(record);
        if (check.pageWidth == 0) {
            check.pageWidth = record->pageWidth;
            check.pageHeight = record->pageHeight;
        }
    }
    // Written as !(size > 0) so that a NaN page size is refused too.
    if (pictures.empty() || !(check.pageWidth > 0) || !(check.pageHeight > 0)) return check;
    // A page with text is never scanned: the coverage grid is not walked (every page passes here).
    if (check.textCharacters > kMaxScannedPageCharacters) return check;

    int covered = 0;
    for (int row = 0; row < kCoverageGridCells; ++row) {
        // Samples the cell's centre: on a page 800 points high, row 0 looks at y = 4 and row 99 at
        // y = 796.
        const double y = (row + 0.5) * check.pageHeight / kCoverageGridCells;
        for (int column = 0; column < kCoverageGridCells; ++column) {
            const double x = (column + 0.5) * check.pageWidth / kCoverageGridCells;
            for (const CKS_ImageInfo* picture : pictures) {
                // The box may be given with a negative size (a flipped picture).
                const double left = std::min(picture->x, picture->x + picture->width);
                const double right = std::max(picture->x, picture->x + picture->width);
                const double top = std::min(picture->y, picture->y + picture->height);
                const double bottom = std::max(picture->y, picture->y + picture->height);
                if (x >= left && x < right && y >= top && y < bottom) {
                    ++covered;
                    // A cell counts once however many pictures overlap there, so the fraction
                    // cannot pass 1.
                    break;
                }
            }
        }
    }
    check.pictureCoverage = static_cast<double>(covered) / (kCoverageGridCells * kCoverageGridCells);
    check.scanned =
        check.textCharacters <= kMaxScannedPageCharacters && check.pictureCoverage >= kMinScannedPageCoverage;
    return check;
}

}  // namespace tessaly
