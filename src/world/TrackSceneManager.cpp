#include "world/TrackSceneManager.h"

engine::Routine TrackSceneManager::LoadSceneAsync(std::string sceneName, engine::LoadSceneMode mode, Progress update,
                                                  Done finish) {
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync(sceneName, mode);
    for (;;) {
        if (!op || op->isDone()) {
            if (finish) finish();
            co_return;
        }
        if (update) update(op->progress());
        co_await engine::NextFrame{};
    }
}

engine::Routine TrackSceneManager::UnloadSceneAsync(std::string sceneName, Progress update, Done finish) {
    // The engine unloads at once; the routine reports like a load so callers need not care.
    if (engine::Scene* s = engine::SceneManager::GetSceneByName(sceneName)) engine::SceneManager::UnloadScene(s);
    (void)update;
    if (finish) finish();
    co_return;
}
