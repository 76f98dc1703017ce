#pragma once
// How an attachment is asked to end.

#include "engine/EnumNames.h"

// DONT_STOP keeps it running; STOP ends it with its ending effects; STOP_NO_ENDING ends it without them.
enum class StopFlag { DONT_STOP = 0, STOP = 1, STOP_NO_ENDING = 2 };

ENGINE_ENUM_NAMES(StopFlag, {StopFlag::DONT_STOP, "DONT_STOP"}, {StopFlag::STOP, "STOP"},
                  {StopFlag::STOP_NO_ENDING, "STOP_NO_ENDING"})
