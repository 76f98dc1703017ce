#pragma once
// Moves a track object to one of its enabled lanes each time its piece is laid.

#include "engine/Component.h"

// The lateral offsets a track object may take: left -20, mid 0, right 20.
class SelectorOffset : public engine::Behaviour {
public:
    struct RandomOffsets {
        bool left = false;
        bool mid = false;
        bool right = false;
        void describe(engine::Fields& f);
    };
    RandomOffsets randomOffsets;

    // Sets the local x to one of the enabled offsets, chosen uniformly; nothing when none is enabled.
    void ChooseRandomOffset();

    void describe(engine::Fields& f) override;
};
