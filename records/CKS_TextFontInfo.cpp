/*
 * Duplicates a text record on the heap.
 */
#include "records/CKS_TextFontInfo.h"

namespace tessaly {

// Later field edits leave the other record unchanged.
CKS_TextFontInfo* CKS_TextFontInfo::copy() const { return new CKS_TextFontInfo(*this); }

}  // namespace tessaly
