#pragma once
// The look of the pickups, made by code: the spinning gold coin, the key, the magnet, the super shoes, the jetpack,
// the score-multiplier sign, the super chest, the spring and the bound-jump pad.

#include <string>
#include <vector>

// Registers the models under "pickup.<name>" when the program starts, so that every template can name them.
class PickupModels {
public:
    // Idempotent; the program's start does it, tests that cleared the mesh library may do it again.
    static void Register();
    static const std::vector<std::string>& Names();
};
