#pragma once
// Small shared pieces of the services layer: its unscaled clock and the device's identifier.

#include <string>

namespace Quorvel {

struct ServicesClock {
    // Seconds of unscaled time since the engine started (a paused game does not stop it).
    static double unscaledNow();
    // A stable identifier of this installation, made once and kept in the preferences.
    static std::string DeviceUniqueIdentifier();
};

} // namespace Quorvel
