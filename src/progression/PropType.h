/*
 * Gives power-ups, chests, boosts and mission skips one shared set of keys, together with the
 * table that turns them into text and back. The purchase and reward code switches on these values
 * to decide what a key grants.
 */
#pragma once
// The power-ups, consumables and boosts; keys of the upgrade table, the profile's stocks and tiers, and the timers.

#include "engine/EnumNames.h"

// Stored by member name in the save file, so the names are part of its format.
enum class PropType {
    _notset = 0,
    helmet = 1,
    headstart500 = 2,
    headstart2000 = 3,
    // A daily award of the Gold chest type is queued as superchest, any other chest type as chest.
    chest = 4,
    superchest = 5,
    flypack = 6,
    supershoes = 7,
    coinmagnet = 8,
    letters = 9,
    doubleMultiplier = 10,
    // The three skips must stay consecutive and in this order: PurchaseHandler subtracts skiptask1
    // to get the mission index, so skiptask3 gives 15 - 13... that is 13 - 11 = 2.
    skiptask1 = 11,
    skiptask2 = 12,
    skiptask3 = 13,
    doubleCoins = 14,
    scorebooster = 15,
    easteregg = 16,
    gem = 17,
    springJump = 18,
    boundJump = 19,
    headstartLong = 20,
    headstart = 21,
    mysteryPowerup = 22,
    doubleCoinsMysteryPowerup = 23,
    plusMultiplier = 24,
    characterLetter = 25,
};

// A new member needs its pair here as well, since names are converted through this table.
ENGINE_ENUM_NAMES(PropType, {PropType::_notset, "_notset"}, {PropType::helmet, "helmet"},
                  {PropType::headstart500, "headstart500"}, {PropType::headstart2000, "headstart2000"},
                  {PropType::chest, "chest"}, {PropType::superchest, "superchest"}, {PropType::flypack, "flypack"},
                  {PropType::supershoes, "supershoes"}, {PropType::coinmagnet, "coinmagnet"},
                  {PropType::letters, "letters"}, {PropType::doubleMultiplier, "doubleMultiplier"},
                  {PropType::skiptask1, "skiptask1"}, {PropType::skiptask2, "skiptask2"},
                  {PropType::skiptask3, "skiptask3"}, {PropType::doubleCoins, "doubleCoins"},
                  {PropType::scorebooster, "scorebooster"}, {PropType::easteregg, "easteregg"}, {PropType::gem, "gem"},
                  {PropType::springJump, "springJump"}, {PropType::boundJump, "boundJump"},
                  {PropType::headstartLong, "headstartLong"}, {PropType::headstart, "headstart"},
                  {PropType::mysteryPowerup, "mysteryPowerup"},
                  {PropType::doubleCoinsMysteryPowerup, "doubleCoinsMysteryPowerup"},
                  {PropType::plusMultiplier, "plusMultiplier"}, {PropType::characterLetter, "characterLetter"})
