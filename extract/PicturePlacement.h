#pragma once
// From the matrix with which a page drew a picture to what a slide can show: an unrotated box with
// a rotation and a flip, a file cut to the recorded clip shape and to the page's top and left
// edges, and, once per page, images merged with their soft masks into one picture with alpha.
//
// All coordinates are device-space points of the displayed page (top-left origin, y down). Files
// are rewritten in place as PNG only when a clip, crop or merge changes them. A picture whose file
// cannot be read or written is hidden (zero-sized box) and the core's error channel says why; a
// file that cannot be written is also noted in `failures`, when one is given.

#include <vector>

#include "records/CKS_ImageInfo.h"
#include "extract/PictureCaches.h"
#include "extract/PictureFiles.h"

namespace tessaly {

// Box, rotation and flip from `ctm` (the image's unit square in device space), then the clip paths
// and the off-page crop. Does nothing for records with `placed` 1. False when the picture had to
// be hidden because its file was unusable. With a cache, a picture whose file, matrix, page size
// and clip match one placed before gets a copy of that one's file and box.
bool computePlacement(CKS_ImageInfo& record, PlacedPictureCache* cache = nullptr,
                      PictureWriteFailures* failures = nullptr);

// Cuts the picture to each recorded clip subpath in turn. A subpath the size of the page is
// skipped. The picture is drawn with its rotation and flip onto a transparent bitmap of the clip
// box, through the subpath (even-odd); the record then takes the clip box, rotation 0 and no flip.
// False when the picture had to be hidden.
bool applyClipPaths(CKS_ImageInfo& record, PictureWriteFailures* failures = nullptr);

// Cuts off the part of an unrotated, unflipped picture that lies left of or above the page; the box
// then starts at 0. False when the picture had to be hidden.
bool cropOffPage(CKS_ImageInfo& record, PictureWriteFailures* failures = nullptr);

// Pairs each image flagged as soft-masked with the record after it (its mask): the image is
// unflagged and becomes one picture whose alpha is the mask's luminance, the mask stays flagged so
// the slide writer skips it. A mask of another pixel size is scaled to the image. With a cache,
// a pair whose two files match a pair merged before gets a copy of that merged file instead.
void mergeSoftMaskPairs(const std::vector<CKS_ImageInfo*>& records, MergedPictureCache* cache = nullptr,
                        PictureWriteFailures* failures = nullptr);

// Luminance used as alpha: trunc(0.299 R + 0.587 G + 0.114 B) with the weights as the nearest
// 32-bit floats, summed in double precision, at most 255.
int maskLuminance(int r, int g, int b);

}  // namespace tessaly
