/*
 * Resolves resource paths through an index made by walking the asset root once, on first use. A
 * lookup normalises the path, searches the index under the mutex and copies out the file name; the
 * Load functions then read the file from disk on each call, so contents are not cached. Files
 * added later stay unknown until Refresh, or until SetRoot discards both root and index. The
 * helpers ending in Locked, and buildIndex, expect the caller to hold the mutex.
 */
#include "engine/Resources.h"

#include "engine/Log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

namespace {

struct IndexEntry {
    std::string file;     // full path on disk
    std::string resource; // relative path without extension, as written on disk
    std::string ext;      // lower-case extension with the dot, or empty
};

struct ResourcesState {
    std::recursive_mutex mutex;
    std::string rootOverride;
    std::string root; // resolved, empty until first use
    bool indexed = false;
    // The order matters to List, which scans a range of keys. A key exists only once a file was
    // added, so its vector is never empty and front() can be used.
    std::map<std::string, std::vector<IndexEntry>> index; // normalized path without extension -> files
};

ResourcesState& state() {
    static ResourcesState s;
    return s;
}

char lower(char c) {
    // Only ASCII letters change, so the bytes of multi-byte UTF-8 characters pass through intact
    // and the locale has no effect.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string toLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = lower(c);
    return out;
}

// The lowest rank wins when a path has no extension; other extensions tie at 3 and are then
// ordered alphabetically.
int extensionRank(const std::string& ext) {
    if (ext == ".json") return 0;
    if (ext == ".txt") return 1;
    if (ext == ".csv") return 2;
    return 3;
}

std::string exeDir() {
    std::error_code ec;
    // Relies on Linux's /proc; on failure the empty result makes defaultRoot skip the folders
    // beside the executable.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string defaultRoot() {
    if (const char* env = std::getenv("RUNNER_ASSETS"); env && env[0] != '\0') return env;
    std::error_code ec;
    const std::string dir = exeDir();
    if (!dir.empty()) {
        // For /opt/game/bin/runner this tries /opt/game/assets, then /opt/assets.
        for (const char* rel : {"../assets", "../../assets"}) {
            fs::path p = fs::path(dir) / rel;
            if (fs::is_directory(p, ec)) return fs::weakly_canonical(p, ec).string();
        }
    }
#ifdef RUNNER_ASSET_DIR
    return RUNNER_ASSET_DIR;
#else
    return "assets";
#endif
}

const std::string& rootLocked(ResourcesState& s) {
    // Resolved once and kept, so a later change to the environment variable has no effect until
    // SetRoot clears it.
    if (s.root.empty()) s.root = s.rootOverride.empty() ? defaultRoot() : s.rootOverride;
    return s.root;
}

void buildIndex(ResourcesState& s) {
    s.index.clear();
    // Set before the folder check, so a missing root is warned about once per build and not on
    // every lookup.
    s.indexed = true;
    const fs::path root = rootLocked(s);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        Log::Warning("Resources: the asset folder " + root.string() + " does not exist");
        return;
    }
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string name = p.filename().string();
        if (!name.empty() && name[0] == '.') { // hidden files and folders, editor leftovers
            // Skipping the entry alone would still descend into a hidden folder.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        // A separate error code lets an entry whose type cannot be read be skipped without ending
        // the walk.
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        std::string rel = p.lexically_relative(root).generic_string();
        std::string ext = p.extension().string();
        // "Text/Menu.JSON" gives resource "Text/Menu", key "text/menu" and extension ".json". Only
        // the last extension is cut, so "a.b.txt" becomes "a.b".
        std::string resource = rel.substr(0, rel.size() - ext.size());
        s.index[toLower(resource)].push_back({p.string(), resource, toLower(ext)});
    }
    if (ec) Log::Warning("Resources: listing " + root.string() + " stopped early: " + ec.message());
    for (auto& [key, files] : s.index) {
        std::sort(files.begin(), files.end(), [](const IndexEntry& a, const IndexEntry& b) {
            int ra = extensionRank(a.ext), rb = extensionRank(b.ext);
            return ra != rb ? ra < rb : a.ext < b.ext;
        });
    }
}

// The result points into the index and is valid only until the next rebuild, so callers copy what
// they need before unlocking.
const IndexEntry* findLocked(ResourcesState& s, std::string_view path) {
    if (!s.indexed) buildIndex(s);
    const std::string key = Resources::NormalizePath(path);
    if (key.empty()) return nullptr;
    // The whole key is tried first, so "levels/v1.2" finds v1.2.json before ".2" can be taken for
    // an extension.
    if (auto it = s.index.find(key); it != s.index.end()) return &it->second.front();
    // An explicit extension picks that file.
    size_t slash = key.rfind('/');
    size_t dot = key.rfind('.');
    // A dot before the last slash belongs to a folder name, as in "pack.1/map".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
    auto it = s.index.find(key.substr(0, dot));
    if (it == s.index.end()) return nullptr;
    const std::string ext = key.substr(dot);
    for (const IndexEntry& e : it->second)
        if (e.ext == ext) return &e;
    return nullptr;
}

bool readFile(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets the fail bit on ss, not on in, so it still counts as read and yields
    // empty text.
    if (in.bad()) return false;
    out = std::move(ss).str();
    return true;
}

} // namespace

std::string Resources::NormalizePath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        c = c == '\\' ? '/' : lower(c);
        // Drops leading and repeated slashes, including one that follows a removed "./". So
        // ".\Text//Menu/" ends as "text/menu", while ".." segments stay as they are.
        if (c == '/' && (out.empty() || out.back() == '/')) continue;
        out.push_back(c);
        // Drop "./" segments.
        if (c == '/' && out.size() >= 2 && out[out.size() - 2] == '.' &&
            (out.size() == 2 || out[out.size() - 3] == '/'))
            out.resize(out.size() - 2);
    }
    while (!out.empty() && out.back() == '/')
        out.pop_back();
    return out;
}

std::string Resources::Root() {
    ResourcesState& s = state();
    std::lock_guard lock(s.mutex);
    return rootLocked(s);
}

void Resources::SetRoot(const std::string& dir) {
    ResourcesState& s = state();
    std::lock_guard lock(s.mutex);
    s.rootOverride = dir;
    // Clearing the resolved root makes the next use choose again between the override and the
    // default.
    s.root.clear();
    s.index.clear();
    s.indexed = false;
}

void Resources::Refresh() {
    ResourcesState& s = state();
    std::lock_guard lock(s.mutex);
    // Rebuilds at once, keeping a root that is already resolved.
    buildIndex(s);
}

std::optional<std::string> Resources::Find(std::string_view path) {
    ResourcesState& s = state();
    std::lock_guard lock(s.mutex);
    const IndexEntry* e = findLocked(s, path);
    if (!e) return std::nullopt;
    return e->file;
}

bool Resources::Exists(std::string_view path) {
    return Find(path).has_value();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Find(path);
    if (!file) {
        Log::Warning("Resources: no resource \"" + std::string(path) + "\" under " + Root());
        return std::nullopt;
    }
    std::string text;
    if (!readFile(*file, text)) {
        Log::Warning("Resources: cannot read " + *file);
        return std::nullopt;
    }
    // Removed before parsing, so the byte positions LoadJson logs count from after the mark.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return text;
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view path) {
    auto text = LoadText(path);
    // LoadText has already logged the reason, so nothing is added here.
    if (!text) return std::nullopt;
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        Log::Warning("Resources: " + Find(path).value_or(std::string(path)) + ": JSON error at byte " +
                     std::to_string(e.byte) + ": " + e.what());
    } catch (const std::exception& e) {
        Log::Warning("Resources: " + Find(path).value_or(std::string(path)) + ": " + e.what());
    }
    return std::nullopt;
}

std::vector<std::string> Resources::List(std::string_view folder) {
    ResourcesState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.indexed) buildIndex(s);
    std::string prefix = NormalizePath(folder);
    // The slash keeps "text" from also matching "textures/wall".
    if (!prefix.empty()) prefix += '/';
    std::vector<std::string> out;
    for (auto it = s.index.lower_bound(prefix); it != s.index.end(); ++it) {
        // Keys sharing a prefix are adjacent in the sorted map, so the first mismatch ends the
        // scan. Files differing only by extension share a key and give one result.
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.push_back(it->second.front().resource);
    }
    return out;
}

} // namespace engine
