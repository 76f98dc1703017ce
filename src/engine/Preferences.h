#pragma once
// The player's key-value preference store: typed entries kept in one file in the user-data folder.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PreferenceType { None, Int, Float, String };

// Static store of int, float and string entries saved to "<UserDataPath>/prefs.json" with each entry's type.
// Loaded on first access. Each save first keeps the file it replaces as "prefs.json.bak"; loading falls back to
// that copy when the main file is missing or unreadable, and an unreadable main file is kept aside under a new
// name. With neither readable the store starts empty. Writes only happen on Save.
class Preferences {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    static bool HasKey(std::string_view key);
    static PreferenceType GetType(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Keys in sorted order.
    static std::vector<std::string> Keys();

    // Writes the file atomically; false (logged) when it could not be written, and the store stays dirty.
    static bool Save();
    static bool SaveIfDirty();
    static bool IsDirty();
    // Replaces the memory state with the file's contents.
    static void Load();
    // Tests: forget the memory state; the next access loads from the current user-data folder.
    static void Reset();
    static std::string FilePath();
    // The copy kept from before the last save.
    static std::string PreviousFilePath();
};

} // namespace engine
