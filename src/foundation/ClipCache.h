#pragma once
// Rendered clips kept in the user-data folder, so that a later start reads them instead of synthesising them again.

#include <cstdint>
#include <string>

// A cached clip is used only while its recipe is unchanged (the file holds the recipe's digest) and the file is
// whole; anything else is rendered again and the file rewritten. The cache can be deleted at any time.
class ClipCache {
public:
    // Registers every clip of a recipe catalogue that is not known yet: from the cache, or rendered now and
    // cached. Returns the number of clips registered.
    static int LoadCatalogue(const std::string& resourcePath);
    // "<user data>/cache/audio".
    static std::string Folder();
    // The most bytes the cache keeps (the oldest clips go first); negative: the default, 64 MB. Nothing is cached
    // while the disk has less than 256 MB free.
    static void SetSizeLimit(int64_t bytes);
    // Deletes every cached clip.
    static void Clear();
};
