#include "world/TraversingCity.h"

#include "engine/Registry.h"
#include "run/Game.h"
#include "run/Running.h"
#include "run/SceneInstance.h"

ENGINE_REGISTER_COMPONENT(TraversingCity);

TraversingCity* TraversingCity::Instance() {
    return SceneInstance<TraversingCity>();
}

// Until the mode itself exists it hands straight back to running, so a run never stalls in it.
engine::StepRoutine TraversingCity::Begin() {
    if (Game* game = Game::Instance()) game->ChangeState(game->running.get());
    co_return;
}

