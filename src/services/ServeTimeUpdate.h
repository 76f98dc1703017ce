#pragma once
// The server time of the ranking boards: the device's UTC clock, and the week tag derived from it.

#include "engine/Clock.h"
#include "engine/Component.h"

#include <cstdint>
#include <string>

namespace Network {

class ServeTimeUpdate : public engine::Behaviour {
public:
    // The registered one; else one found in the loaded scenes; else the new object "ServeTimeUpdate".
    static ServeTimeUpdate* Instance();

    // The first instance is kept across scene loads; a later duplicate destroys its own object.
    void Awake() override;
    void OnDestroy() override;

    // Seconds since 1970-01-01 UTC, now.
    int64_t ServerTime() const;
    engine::DateTime ServerDateTime() const;
    // Real seconds since the application started.
    float time() const;
    bool IsActive() const { return true; }
    void SetIsActive(bool) {}
    bool ServerTimeValid() const { return _isInitialized; }
    bool ChechCanRequestDatas() const { return _isInitialized; }

    std::string RankWeekString() const { return CalcLocalWeekRankString(); }
    // The week tag of ServerTime, or "2213_" + the UTC year and two-digit month when that fails.
    std::string CalcLocalWeekRankString() const;
    // The same tag without an instance.
    static std::string CalcWeekTagNow();

    static inline bool _isInitialized = false;
};

} // namespace Network
