#include "world/SpringJump.h"

#include "engine/Registry.h"
#include "run/Game.h"
#include "run/Running.h"
#include "run/SceneInstance.h"

ENGINE_REGISTER_COMPONENT(SpringJump);

SpringJump* SpringJump::Instance() {
    return SceneInstance<SpringJump>();
}

// Until the mode itself exists it hands straight back to running, so a run never stalls in it.
engine::StepRoutine SpringJump::Begin() {
    if (Game* game = Game::Instance()) game->ChangeState(game->running.get());
    co_return;
}

void SpringJump::HandleSwipe(SwipeDir) {}

