/*
 * Starts the model's idle animations when the point becomes current and stops them when the walker
 * leaves it normally.
 */
#include "run/PlayerAvatarAnimation.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "run/Character.h"
#include "run/CharacterModel.h"

ENGINE_REGISTER_COMPONENT(PlayerAvatarAnimation);

void PlayerAvatarAnimation::describe(engine::Fields& f) {
    Point::describe(f);
    f("characterModel", characterModel);
}

// Looked up on first need and then kept; null while there is no runner, and both callers then do
// nothing.
CharacterModel* PlayerAvatarAnimation::model() {
    if (!characterModel)
        if (Character* runner = Character::Instance()) characterModel = runner->characterModel;
    return characterModel.get();
}

void PlayerAvatarAnimation::OnStart(PointsManager&) {
    if (CharacterModel* m = model()) m->StartIdleAnimations();
}

void PlayerAvatarAnimation::OnEnd(PointsManager&) {
    if (CharacterModel* m = model()) m->StopIdleAnimations();
}
