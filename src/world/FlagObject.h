#pragma once
// Marks an obstacle that the track may hide ahead of the runner after a revive.

#include "engine/Component.h"

// A marker without fields.
class FlagObject : public engine::Component {};
