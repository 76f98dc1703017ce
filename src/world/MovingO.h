#pragma once
// A track object that moves along the track (moving trains, buses, cars) once its piece switches it on.

#include "world/BaseO.h"

// Switched off (disabled) when something stops it, e.g. a kicked object flying away.
class MovingO : public BaseO {
public:
    void describe(engine::Fields& f) override;
};
