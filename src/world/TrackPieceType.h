/*
 * Defines the roles that decide which list a piece is drawn from and when it may join the
 * candidate window, and pairs each role with its name.
 */
#pragma once
// The roles a track piece plays when the track is laid.

#include "engine/EnumNames.h"

enum class TrackPieceType {
    Normal = 0,
    Tutorial = 1,
    Jetpack = 2,
    Jetpacklanding = 3,
    SubsceneTransition = 4,
    CityTransition = 5,
    Transition = 6,
    TransitionEnd = 7,
    Chest = 8
};

// The table repeats the enum, so a new role must be entered here too.
ENGINE_ENUM_NAMES(TrackPieceType, {TrackPieceType::Normal, "Normal"}, {TrackPieceType::Tutorial, "Tutorial"},
                  {TrackPieceType::Jetpack, "Jetpack"}, {TrackPieceType::Jetpacklanding, "Jetpacklanding"},
                  {TrackPieceType::SubsceneTransition, "SubsceneTransition"},
                  {TrackPieceType::CityTransition, "CityTransition"}, {TrackPieceType::Transition, "Transition"},
                  {TrackPieceType::TransitionEnd, "TransitionEnd"}, {TrackPieceType::Chest, "Chest"})
