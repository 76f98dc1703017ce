/*
 * Numbers the camera's follow modes and pairs each with its name as text. The values run from 0 to
 * 18 without gaps, and the enum and the name list hold the same set in the same order.
 */
#pragma once
// The run camera's follow modes.

#include "engine/EnumNames.h"

// Which follow the run camera performs this frame, and which blend runs on top of it.
enum class CameraFollowMode {
    // The values are written out, so moving a line does not renumber a mode; changing a number
    // alters the meaning of any number kept elsewhere.
    TunnelTransition = 0,
    TopMenu = 1,
    Normal = 2,
    FlyUp = 3,
    Flying = 4,
    FlyDown = 5,
    StairDown = 6,
    StairUp = 7,
    TransitionDown = 8,
    TransitionUp = 9,
    SpringUp = 10,
    SpringDown = 11,
    SpeedUp = 12,
    SpeedDown = 13,
    WallUp = 14,
    WallDown = 15,
    Fighting = 16,
    FinishLine = 17,
    Overdrive = 18
};

// A mode added to the enum needs its pair here too, as the list is written by hand.
ENGINE_ENUM_NAMES(CameraFollowMode, {CameraFollowMode::TunnelTransition, "TunnelTransition"},
                  {CameraFollowMode::TopMenu, "TopMenu"}, {CameraFollowMode::Normal, "Normal"},
                  {CameraFollowMode::FlyUp, "FlyUp"}, {CameraFollowMode::Flying, "Flying"},
                  {CameraFollowMode::FlyDown, "FlyDown"}, {CameraFollowMode::StairDown, "StairDown"},
                  {CameraFollowMode::StairUp, "StairUp"}, {CameraFollowMode::TransitionDown, "TransitionDown"},
                  {CameraFollowMode::TransitionUp, "TransitionUp"}, {CameraFollowMode::SpringUp, "SpringUp"},
                  {CameraFollowMode::SpringDown, "SpringDown"}, {CameraFollowMode::SpeedUp, "SpeedUp"},
                  {CameraFollowMode::SpeedDown, "SpeedDown"}, {CameraFollowMode::WallUp, "WallUp"},
                  {CameraFollowMode::WallDown, "WallDown"}, {CameraFollowMode::Fighting, "Fighting"},
                  {CameraFollowMode::FinishLine, "FinishLine"}, {CameraFollowMode::Overdrive, "Overdrive"})
