#pragma once
// The board designs and how each is unlocked; keys of the board catalogue and of the profile's board records.

#include "engine/EnumNames.h"

// Holder of the two board enumerations.
struct Helmets {
    enum class HelmType {
        notset = 0,
        normal = 1,
        bouncer = 2,
        snowhelm = 3,
        miami = 4,
        monster = 5,
        rome = 6,
        star = 7
    };
    enum class UnlockType { alwaysUnlocked = 0, free = 1, coins = 2, hiddenUntillUnlocked = 3, keys = 4 };
};

ENGINE_ENUM_NAMES(Helmets::HelmType, {Helmets::HelmType::notset, "notset"}, {Helmets::HelmType::normal, "normal"},
                  {Helmets::HelmType::bouncer, "bouncer"}, {Helmets::HelmType::snowhelm, "snowhelm"},
                  {Helmets::HelmType::miami, "miami"}, {Helmets::HelmType::monster, "monster"},
                  {Helmets::HelmType::rome, "rome"}, {Helmets::HelmType::star, "star"})
ENGINE_ENUM_NAMES(Helmets::UnlockType, {Helmets::UnlockType::alwaysUnlocked, "alwaysUnlocked"},
                  {Helmets::UnlockType::free, "free"}, {Helmets::UnlockType::coins, "coins"},
                  {Helmets::UnlockType::hiddenUntillUnlocked, "hiddenUntillUnlocked"},
                  {Helmets::UnlockType::keys, "keys"})
