#pragma once
// A frame of an animation clip at which something happens.

#include "engine/Fields.h"

#include <string>

struct KeyFrameBase {
    std::string clip;
    int KeyFrame = 0;
    bool state = false;

    void describe(engine::Fields& f) { f("clip", clip)("KeyFrame", KeyFrame)("state", state); }
};
