#pragma once
// The direction of a swipe, read from touches in a run and from drags in the interface.

#include "engine/EnumNames.h"

enum class SwipeDir { Up = 0, Down = 1, Left = 2, Right = 3, None = 4 };

ENGINE_ENUM_NAMES(SwipeDir, {SwipeDir::Up, "Up"}, {SwipeDir::Down, "Down"}, {SwipeDir::Left, "Left"},
                  {SwipeDir::Right, "Right"}, {SwipeDir::None, "None"})
