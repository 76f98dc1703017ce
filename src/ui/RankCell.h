#pragma once
// The base of the ranking-list rows: each row shows one entry of a ranking.

#include "engine/Component.h"
#include "foundation/TopRun.h"

// A ranking-list row; the list calls RefreshUI with the entry the row now shows (none for none).
class RankCell : public engine::Behaviour {
public:
    virtual void RefreshUI(const TopRun* topRun) { (void)topRun; }
};
