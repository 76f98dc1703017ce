#pragma once
// Read access to the designer data under the asset root, by path without extension and regardless of case.

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Static look-up of designer data: "Text/English_locale" finds <root>/text/english_locale.txt.
// Find and Exists are quiet; the Load functions log a warning for a missing or unreadable resource.
class Resources {
public:
    // The asset root: the one set by SetRoot, else $RUNNER_ASSETS, else <exe dir>/../assets or
    // <exe dir>/../../assets when present, else the folder the build was configured with.
    static std::string Root();
    // Changes the root and rebuilds the index on next use; empty text returns to the default.
    static void SetRoot(const std::string& dir);
    // Rebuilds the index (after files were added under the root).
    static void Refresh();

    // Full file path of a resource. When several files differ only by extension, .json wins over .txt,
    // .txt over .csv, and those over any other. A path with an extension matches that file only.
    static std::optional<std::string> Find(std::string_view path);
    static bool Exists(std::string_view path);
    // File contents (a leading UTF-8 byte-order mark removed).
    static std::optional<std::string> LoadText(std::string_view path);
    // Parsed JSON; a parse error is logged with the file and the byte position.
    static std::optional<nlohmann::json> LoadJson(std::string_view path);
    // Resource paths (as written on disk, without extension, '/'-separated, relative to the root) of every
    // resource under folder and its sub-folders, sorted; "" lists everything.
    static std::vector<std::string> List(std::string_view folder);

    // Lower-case, '/'-separated form of a resource path, without "./", leading or trailing '/'.
    static std::string NormalizePath(std::string_view path);
};

} // namespace engine
