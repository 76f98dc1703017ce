#pragma once
// The look of what the celebration and open-box popups show, made by code: the chest, the super chest and the mini
// chest, the coin pile, the key, the two characters' tokens and the two power-up boxes.

#include <string>
#include <vector>

// Registers the models under "celebration.<name>" when the program starts, so that templates can name them.
class CelebrationModels {
public:
    // Idempotent; tests that cleared the mesh library may call it again.
    static void Register();
    static const std::vector<std::string>& Names();
};
