/*
 * Gives each held record one release() per list entry, when its owner is destroyed or takes over
 * another list; moving empties the source, so nothing is released twice.
 */
#include "records/TurnedTextBlock.h"

namespace tessaly {

FrameRecords::~FrameRecords() {
    for (CKS_TextFontInfo* record : list) record->release();
}

FrameRecords::FrameRecords(FrameRecords&& other) noexcept : list(std::move(other.list)) { other.list.clear(); }

FrameRecords& FrameRecords::operator=(FrameRecords&& other) noexcept {
    if (this != &other) {
        for (CKS_TextFontInfo* record : list) record->release();
        list = std::move(other.list);
        other.list.clear();
    }
    return *this;
}

}  // namespace tessaly
