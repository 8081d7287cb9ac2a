#pragma once
// Pictures already merged with their soft masks in the current document, found again by the
// contents of the two files they were made from. A document that shows the same soft-masked
// picture on every page (a logo with transparency, often thousands of pixels wide) then decodes,
// merges and encodes it once; later pages get a copy of the merged file, which is what merging
// the same two files would give.

#include <string>
#include <unordered_map>

namespace tessaly {

class MergedPictureCache {
public:
    // Key of an image and its mask: a SHA-256 digest over both files' lengths and bytes. Empty
    // when either file cannot be read.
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

}  // namespace tessaly
