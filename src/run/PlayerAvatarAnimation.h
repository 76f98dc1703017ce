#pragma once
// A menu-stage point that shows the runner's idle animations while it is current.

#include "engine/Object.h"
#include "run/Point.h"

class CharacterModel;

// Takes the runner's model when none is set.
class PlayerAvatarAnimation : public Point {
public:
    engine::Ref<CharacterModel> characterModel;

    void describe(engine::Fields& f) override;
    void OnStart(PointsManager& m) override;
    void OnEnd(PointsManager& m) override;
    bool OnUpdate(PointsManager&) override { return false; }

private:
    CharacterModel* model();
};
