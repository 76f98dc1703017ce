#include "world/BoundJump.h"

#include "engine/Registry.h"
#include "run/Game.h"
#include "run/Running.h"
#include "run/SceneInstance.h"

ENGINE_REGISTER_COMPONENT(BoundJump);

BoundJump* BoundJump::Instance() {
    return SceneInstance<BoundJump>();
}

// Until the mode itself exists it hands straight back to running, so a run never stalls in it.
engine::StepRoutine BoundJump::Begin() {
    if (Game* game = Game::Instance()) game->ChangeState(game->running.get());
    co_return;
}

void BoundJump::HandleSwipe(SwipeDir) {}

void BoundJump::SetBoundJumpData(float height, float distance, float total, engine::Vector3 position) {
    jumpHeight = height;
    jumpDistance = distance;
    totalDistance = total;
    startPosition = position;
}

