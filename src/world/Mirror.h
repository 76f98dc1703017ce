#pragma once
// Flips the scenery of a piece left and right with chance one half each time the piece is laid.

#include "engine/Object.h"
#include "world/BaseO.h"

#include <vector>

// Its direct children, taken at creation, are mirrored in x.
class Mirror : public BaseO {
public:
    std::vector<engine::Ref<engine::Transform>> children;

    void Awake() override;
    void OnActivate() override;
};
