#pragma once
// One fuzz input as the profile's data block: sealed with the game's salt (so the seal passes and the entries
// reach the parser), loaded as the newest save copy, then saved again. The profile never raises.

#include "FuzzSupport.h"
#include "foundation/FileUtil.h"
#include "foundation/PlayerInfo.h"

#include <span>

namespace profile_fuzz {

inline void RunInput(const uint8_t* data, size_t size, const std::string& dir) {
    engine::Files::SetUserDataPath(dir);
    fuzzing::Clear(dir);
    Tarvo::Common::FileUtil::Save(dir + "/playerdata", std::span<const uint8_t>(data, size), PlayerInfo::Salt, 0, -1, 0,
                                  1);
    PlayerInfo::ResetInstance();
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.Save();
    PlayerInfo::ResetInstance();
}

} // namespace profile_fuzz
