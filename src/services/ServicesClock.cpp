/*
 * Reads the engine's unscaled time and supplies an identifier that is generated once and then read
 * from the preferences.
 */
#include "services/ServicesClock.h"

#include "engine/Preferences.h"
#include "engine/Time.h"

#include <cstdio>
#include <random>

namespace Quorvel {

double ServicesClock::unscaledNow() {
    return engine::detail::g_time.unscaledTime;
}

std::string ServicesClock::DeviceUniqueIdentifier() {
    static constexpr const char* kKey = "QuorvelDeviceUniqueId";
    std::string id = engine::Preferences::GetString(kKey);
    if (!id.empty()) return id;
    std::random_device rd;
    char buf[33];
    // Four 32-bit values give 32 hex digits; each terminator is overwritten by the next write, and
    // the last lands in buf[32].
    for (int i = 0; i < 4; ++i)
        std::snprintf(buf + i * 8, 9, "%08x", static_cast<unsigned>(rd()));
    id = buf;
    engine::Preferences::SetString(kKey, id);
    engine::Preferences::Save();
    return id;
}

} // namespace Quorvel
