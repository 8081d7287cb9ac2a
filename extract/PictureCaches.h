#pragma once
// Picture files already worked on in the current document, found again by what they were made
// from. A document that shows the same picture on every page (a logo, often thousands of pixels
// wide and cut at the page edge or merged with a soft mask) then decodes, cuts, merges and encodes
// it once; later pages get a copy of the file, which is what doing the work again would give.
// Keys are SHA-256 digests of the input files' bytes and of every number the work depends on.

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "records/CKS_ImageInfo.h"

namespace tessaly {

// Images merged with their soft masks (mergeSoftMaskPairs).
class MergedPictureCache {
public:
    // Key of an image and its mask: both files' lengths and bytes. Empty when either file cannot
    // be read.
    static std::string keyOf(const std::string& imagePath, const std::string& maskPath);

    // The merged file remembered for `key`, or nullptr.
    const std::string* find(const std::string& key) const;
    // Remembers the merged file made for `key`; a later merge of the same files replaces it.
    void remember(const std::string& key, const std::string& mergedPath);
    // Forgets a merged file that could not be copied (removed since, for instance).
    void forget(const std::string& key);

private:
    std::unordered_map<std::string, std::string> merged_;
};

// Pictures cut to their clip shapes and at the page's top and left edges (computePlacement):
// the file and the box, rotation and flip it came out with. The cache keeps its own copy of each
// cut file, since the picture's file may still change afterwards (a soft-mask merge rewrites it).
// A copy is made the second time a picture is placed, so a picture shown once costs only its
// digest; from the third time on, the copy is used.
class PlacedPictureCache {
public:
    PlacedPictureCache() = default;
    ~PlacedPictureCache();  // removes its folder and the copies in it
    PlacedPictureCache(const PlacedPictureCache&) = delete;
    PlacedPictureCache& operator=(const PlacedPictureCache&) = delete;

    // The folder, the cache's alone, for its copies: made when first needed, removed with the
    // cache. Without a folder nothing is remembered.
    void setFolder(const std::string& folder);

    struct Placed {
        std::string filePath;  // a PNG file
        double x = 0, y = 0, width = 0, height = 0;
        float rotation = 0;
        int flipH = 0, flipV = 0;
    };

    // Key of a picture about to be placed: its file's bytes, its matrix, the page size, the clip
    // box and the recorded clip subpaths. Empty when the file cannot be read.
    static std::string keyOf(const CKS_ImageInfo& record);

    const Placed* find(const std::string& key) const;
    // Notes the key after placement and, when the key was noted before, remembers a copy of the
    // record's file and its box. Only a PNG file is remembered: a picture that was not rewritten
    // keeps its own file and is cheap to place again.
    void remember(const std::string& key, const CKS_ImageInfo& record);
    void forget(const std::string& key);

private:
    std::string folder_;
    int copies_ = 0;
    std::unordered_set<std::string> seen_;
    std::unordered_map<std::string, Placed> placed_;
};

}  // namespace tessaly
