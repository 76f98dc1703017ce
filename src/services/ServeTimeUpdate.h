#pragma once
// The server-time holder: the last known UTC time stamp and the real time at which it was taken.

#include "engine/Component.h"

#include <cstdint>
#include <string>

namespace Network {

class ServeTimeUpdate : public engine::Behaviour {
public:
    // Found in the loaded scenes, or made as the object "ServeTimeUpdate" on first use.
    static ServeTimeUpdate* Instance();

    // Seconds since 1970-01-01 UTC; until a server answers, the device's clock when the holder was made.
    int64_t ServerTime = 0;
    // Real time since application start (seconds) that belongs to ServerTime.
    float time = 0;

    void Awake() override;
    // Takes a new stamp (from a server answer), taken now.
    void SetServerTime(int64_t stamp);
    // The week key of ServerTime, or "2213_" + the current UTC year and two-digit month when that fails.
    std::string CalcLocalWeekRankString() const;
};

} // namespace Network
