/*
 * Gives each sound loop a fixed number and registers its name with the enum. The value none is 9,
 * not 0, so a zero-initialised LoopType means flypack.
 */
#pragma once
// The kinds of sound loop the sound manager can make current.

#include "engine/EnumNames.h"

enum class LoopType {
    flypack = 0,
    magnet = 1,
    revive = 2,
    unlock = 3,
    start = 4,
    chestopen = 5,
    chestshow = 6,
    ingame = 7,
    topmenu = 8,
    none = 9,
};

// A new loop needs an entry here as well as in the enum.
ENGINE_ENUM_NAMES(LoopType, {LoopType::flypack, "flypack"}, {LoopType::magnet, "magnet"}, {LoopType::revive, "revive"},
                  {LoopType::unlock, "unlock"}, {LoopType::start, "start"}, {LoopType::chestopen, "chestopen"},
                  {LoopType::chestshow, "chestshow"}, {LoopType::ingame, "ingame"}, {LoopType::topmenu, "topmenu"},
                  {LoopType::none, "none"})
