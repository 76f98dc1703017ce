#include "world/WallWalking.h"

#include "engine/Registry.h"
#include "run/Game.h"
#include "run/Running.h"
#include "run/SceneInstance.h"

ENGINE_REGISTER_COMPONENT(WallWalking);

WallWalking* WallWalking::Instance() {
    return SceneInstance<WallWalking>();
}

// Until the mode itself exists it hands straight back to running, so a run never stalls in it.
engine::StepRoutine WallWalking::Begin() {
    if (Game* game = Game::Instance()) game->ChangeState(game->running.get());
    co_return;
}

void WallWalking::HandleSwipe(SwipeDir) {}

void WallWalking::SetData(SwipeDir direction, float height, float endZ) {
    dir = direction;
    wallHeight = height;
    wallEndZ = endZ;
}

