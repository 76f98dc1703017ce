#pragma once
// One fuzz input as the preferences file: loaded, read and saved again.

#include "FuzzSupport.h"
#include "engine/Preferences.h"

namespace prefs_fuzz {

inline void RunInput(const uint8_t* data, size_t size, const std::string& dir) {
    engine::Files::SetUserDataPath(dir);
    fuzzing::Clear(dir);
    engine::Files::WriteAtomic(dir + "/prefs.json", fuzzing::Text(data, size));
    engine::Preferences::Reset();
    for (const std::string& key : engine::Preferences::Keys()) {
        engine::Preferences::GetInt(key);
        engine::Preferences::GetFloat(key);
        engine::Preferences::GetString(key);
    }
    engine::Preferences::SetInt("fuzz", 1);
    engine::Preferences::Save();
    engine::Preferences::Reset();
}

} // namespace prefs_fuzz
