/*
 * Keeps typed settings in one in-memory map, read from a JSON file at first use and written back
 * on request. Public calls that touch the store take its recursive mutex and, where they need the
 * entries, go through loaded(), which triggers the load. Setters only change memory and mark the
 * store dirty; Save or SaveIfDirty carries the changes to disk. The text last read from or handed
 * to the main file is remembered, so that a save can keep it as the previous copy, which a load
 * falls back on when the main file is missing or unreadable.
 */
#include "engine/Preferences.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <variant>

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;

struct PrefsState {
    std::recursive_mutex mutex; // recursive: a log subscriber may read preferences while we log
    // The transparent std::less<> lets find take a string_view without building a std::string for
    // each lookup.
    std::map<std::string, Value, std::less<>> entries;
    bool loaded = false;
    bool dirty = false;
    // What the main file holds now, known to be readable: it becomes the previous copy at the next save.
    std::string onDisk;
};

// Built on the first call, so there is no dependence on the initialisation order of other statics.
PrefsState& state() {
    static PrefsState s;
    return s;
}

// Kept apart from PrefsState and atomic, so that a write callback can report a failure without
// taking the store's mutex.
std::atomic<bool>& backgroundFailed() {
    static std::atomic<bool> failed{false};
    return failed;
}

// The index follows the order of Value's alternatives, which Save and GetType rely on too. The
// names go into the file and must match those readFile accepts, so changing one makes existing
// entries unreadable.
const char* typeName(const Value& v) {
    switch (v.index()) {
    case 0:
        return "int";
    case 1:
        return "float";
    default:
        return "string";
    }
}

// JSON has no NaN or infinities; they are kept as text.
nlohmann::json floatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // Widening to double is exact, so the cast back in floatFromJson restores the same float.
    return static_cast<double>(f);
}

bool floatFromJson(const nlohmann::json& j, float& out) {
    // Whole numbers are accepted as well, so a float entry written as 3 loads as 3.0.
    if (j.is_number()) {
        out = static_cast<float>(j.get<double>());
        return true;
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "NaN")
            out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "Infinity")
            out = std::numeric_limits<float>::infinity();
        else if (s == "-Infinity")
            out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    return false;
}

enum class ReadResult { Missing, Read, Unreadable };

// Fills entries from one file; an unreadable file leaves them empty.
ReadResult readFile(const std::string& path, std::map<std::string, Value, std::less<>>& entries, std::string& text) {
    entries.clear();
    text.clear();
    if (!Files::Exists(path)) return ReadResult::Missing;
    if (!Files::ReadAll(path, text)) {
        Log::Error("Preferences: cannot read " + path);
        return ReadResult::Unreadable;
    }
    // With exceptions switched off, a syntax error yields a discarded value, tested next. An empty
    // file ends up there too and counts as unreadable, not missing.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Preferences: " + path + " is corrupt");
        return ReadResult::Unreadable;
    }
    int skipped = 0;
    for (auto& [key, entry] : doc.items()) {
        // A malformed entry costs only itself: it is counted and left out, and the file still
        // counts as read.
        if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") || !entry["type"].is_string()) {
            ++skipped;
            continue;
        }
        const std::string& type = entry["type"].get_ref<const std::string&>();
        const nlohmann::json& value = entry["value"];
        if (type == "int" && value.is_number_integer()) {
            // Read as 64 bits so that the range is checked before narrowing: 3000000000 is skipped
            // rather than wrapped into a negative int.
            auto i = value.get<int64_t>();
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
                ++skipped;
                continue;
            }
            entries[key] = static_cast<int>(i);
        } else if (type == "float") {
            float f;
            if (!floatFromJson(value, f)) {
                ++skipped;
                continue;
            }
            entries[key] = f;
        } else if (type == "string" && value.is_string()) {
            entries[key] = value.get<std::string>();
        } else {
            ++skipped;
        }
    }
    if (skipped > 0) Log::Warning("Preferences: skipped " + std::to_string(skipped) + " unreadable entries in " + path);
    return ReadResult::Read;
}

// A name beside the file that no load picks up and no other file has.
std::string asideName(const std::string& path) {
    const std::string stamp = Clock::UtcNow().ToString("yyyyMMddHHmmss");
    std::string target = path + ".unreadable-" + stamp;
    // Files set aside within the same second would share a stamp, so the suffix runs -2, -3 and on
    // until the name is free.
    for (int k = 2; Files::Exists(target); ++k)
        target = path + ".unreadable-" + stamp + "-" + std::to_string(k);
    return target;
}

// The main file, else the previous good copy; an unreadable main file is kept aside so no save overwrites it.
void loadLocked(PrefsState& s) {
    s.loaded = true;
    s.dirty = false;
    s.onDisk.clear();
    Files::Flush(); // a queued save first (after loaded is set: what it logs may read the store)
    const std::string path = Preferences::FilePath();
    std::string text;
    const ReadResult main = readFile(path, s.entries, text);
    if (main == ReadResult::Read) {
        s.onDisk = std::move(text);
        return;
    }
    if (main == ReadResult::Unreadable) {
        const std::string target = asideName(path);
        if (Files::Rename(path, target)) Log::Warning("Preferences: the unreadable " + path + " was kept as " + target);
    }
    const std::string previous = Preferences::PreviousFilePath();
    // onDisk stays empty on this path, so the next Save writes only the main file and leaves the
    // previous copy, the sole good one, untouched.
    if (readFile(previous, s.entries, text) == ReadResult::Read) {
        Log::Warning("Preferences: using the previous copy " + previous);
        s.dirty = true; // the main file is written again at the next save point
        return;
    }
    if (main == ReadResult::Unreadable) Log::Error("Preferences: no readable copy; starting empty");
}

// Call with the mutex held. loadLocked sets the flag even when no file was readable, so a failed
// load is not repeated at each access.
PrefsState& loaded() {
    PrefsState& s = state();
    if (!s.loaded) loadLocked(s);
    return s;
}

template <class T> T getAs(std::string_view key, T def) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    auto& entries = loaded().entries;
    auto it = entries.find(key);
    if (it == entries.end()) return def;
    // No conversion between types: a key stored as int 3 gives GetFloat its default, not 3.0.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return def;
}

void set(std::string_view key, Value v) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    auto& entries = loaded().entries;
    auto it = entries.find(key);
    if (it == entries.end())
        entries.emplace(std::string(key), std::move(v));
    else
        it->second = std::move(v);
    // Set even if the value is the same as before, so the next save writes the files again.
    s.dirty = true;
}

} // namespace

void Preferences::SetInt(std::string_view key, int value) {
    set(key, value);
}
int Preferences::GetInt(std::string_view key, int defaultValue) {
    return getAs<int>(key, defaultValue);
}
void Preferences::SetFloat(std::string_view key, float value) {
    set(key, value);
}
float Preferences::GetFloat(std::string_view key, float defaultValue) {
    return getAs<float>(key, defaultValue);
}
// The text is copied into the store, so the caller's buffer need not outlive the call.
void Preferences::SetString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    return getAs<std::string>(key, std::string(defaultValue));
}

bool Preferences::HasKey(std::string_view key) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    auto& entries = loaded().entries;
    return entries.find(key) != entries.end();
}

PreferenceType Preferences::GetType(std::string_view key) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    auto& entries = loaded().entries;
    auto it = entries.find(key);
    if (it == entries.end()) return PreferenceType::None;
    // Relies on PreferenceType numbering int, float and string as 1, 2 and 3, in the order of
    // Value's alternatives.
    return static_cast<PreferenceType>(it->second.index() + 1);
}

void Preferences::DeleteKey(std::string_view key) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    auto& entries = loaded().entries;
    auto it = entries.find(key);
    // Removing a key that is not there leaves the store clean and causes no later write.
    if (it == entries.end()) return;
    entries.erase(it);
    s.dirty = true;
}

void Preferences::DeleteAll() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    auto& entries = loaded().entries;
    // Checked before clearing, since afterwards the map is empty in either case.
    if (!entries.empty()) s.dirty = true;
    entries.clear();
}

// Returns copies in the map's sorted order, so the caller may set or delete keys while walking the
// list.
std::vector<std::string> Preferences::Keys() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> keys;
    for (auto& [k, v] : loaded().entries)
        keys.push_back(k);
    return keys;
}

bool Preferences::Save() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : loaded().entries) {
        nlohmann::json v;
        switch (value.index()) {
        case 0:
            v = std::get<int>(value);
            break;
        case 1:
            v = floatToJson(std::get<float>(value));
            break;
        default:
            v = std::get<std::string>(value);
            break;
        }
        // Each entry becomes an object such as {"type": "float", "value": 0.5}; the type is needed
        // because JSON alone does not tell an int from a whole float.
        doc[key] = {{"type", typeName(value)}, {"value", std::move(v)}};
    }
    // Invalid UTF-8 in a text is replaced rather than failing the whole save.
    const std::string text = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    // A clean store can still differ from the file, for instance when the load skipped entries:
    // saving then drops them from the main file while the previous copy keeps the old text. With
    // no file at all, onDisk is empty and "{}" gets written.
    if (!s.dirty && text == s.onDisk) return true;
    // The file being replaced is kept whole as the previous copy first, so that a damaged main file (a disk
    // fault, a cut write on a file system without ordered renames) still has a readable copy beside it.
    if (Files::BackgroundWrites()) {
        // Queued after the profile's copies, in the same order; a failure makes the store dirty again.
        auto failed = [](bool ok) {
            if (!ok) backgroundFailed().store(true);
        };
        if (!s.onDisk.empty()) Files::WriteInOrder(PreviousFilePath(), s.onDisk, std::nullopt, failed);
        Files::WriteInOrder(FilePath(), text, std::nullopt, failed);
        // Set as soon as the write is queued, so the next save queues this text as its previous
        // copy. Returning true here means queued, not yet written.
        s.onDisk = text;
        s.dirty = false;
        return true;
    }
    // If this step fails, the main file has not been touched and onDisk still describes it.
    if (!s.onDisk.empty() && !Files::WriteAtomic(PreviousFilePath(), s.onDisk)) {
        Log::Error("Preferences: saving failed (the previous copy could not be kept); changes are kept in memory");
        return false;
    }
    if (!Files::WriteAtomic(FilePath(), text)) {
        Log::Error("Preferences: saving failed; changes are kept in memory");
        return false;
    }
    s.onDisk = text;
    s.dirty = false;
    return true;
}

bool Preferences::SaveIfDirty() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    // exchange reads and clears the flag in one step, so a failure reported just afterwards stays
    // set for the next call.
    if (backgroundFailed().exchange(false)) s.dirty = true; // a queued save did not land
    // A clean store returns at once, without loading or serialising anything.
    return s.dirty ? Save() : true;
}

bool Preferences::IsDirty() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    // Does not load, so a store nobody has used yet reports clean.
    return s.dirty;
}

void Preferences::Load() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    // Reads again even if already loaded; changes not yet saved are lost.
    loadLocked(s);
}

// Forgets everything in memory, unsaved changes included, and leaves the files alone. Unlike Load
// it reads nothing now: the next access does.
void Preferences::Reset() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    s.entries.clear();
    s.onDisk.clear();
    s.loaded = false;
    s.dirty = false;
}

std::string Preferences::FilePath() {
    return Files::UserDataFile("prefs.json");
}

std::string Preferences::PreviousFilePath() {
    return Files::UserDataFile("prefs.json.bak");
}

} // namespace engine
