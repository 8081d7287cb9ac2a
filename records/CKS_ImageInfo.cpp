/*
 * Duplicates a graphic record on the heap.
 */
#include "records/CKS_ImageInfo.h"

namespace tessaly {

// Allocated clip points are cloned, not shared.
CKS_ImageInfo* CKS_ImageInfo::copy() const { return new CKS_ImageInfo(*this); }

}  // namespace tessaly
