#pragma once
// Rendered clips kept in the user-data folder, so that a later start reads them instead of synthesising them again.

#include <cstdint>
#include <string>

// A cached clip is used only while its recipe is unchanged (the file holds the recipe's digest) and the file is
// whole; anything else is rendered again and the file rewritten. The cache can be deleted at any time.
class ClipCache {
public:
    enum class Mode {
        // Everything read, rendered and written before LoadCatalogue returns.
        Now,
        // The clips stand at once with their lengths; a worker thread then writes the cache for those without a
        // whole file, in the catalogue's order, and reads a clip's samples when the mixer first plays it (silent
        // until then). A clip holds no samples before that; one read by anyone else is made by the reader (or
        // waited for), with the same samples.
        InBackground,
    };

    // Registers every clip of a recipe catalogue that is not known yet: from the cache, or rendered and cached.
    // Returns the number of clips registered.
    static int LoadCatalogue(const std::string& resourcePath, Mode mode = Mode::Now);
    // Waits until the worker has done all it was given, then reports as ReportFailures does.
    static void Finish();
    // Logs the clips the worker could not cache so far (once per catalogue), on the calling thread.
    static void ReportFailures();
    // "<user data>/cache/audio".
    static std::string Folder();
    // The most bytes the cache keeps (the oldest clips go first); negative: the default, 64 MB. Nothing is cached
    // while the disk has less than 256 MB free.
    static void SetSizeLimit(int64_t bytes);
    // Deletes every cached clip (after the worker's writes).
    static void Clear();
};
