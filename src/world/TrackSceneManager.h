#pragma once
// Loads and unloads a scene in the background, reporting progress each frame.

#include "engine/Routine.h"
#include "engine/Scene.h"

#include <functional>
#include <memory>
#include <string>

// Routines for a host to start; the first check happens in the frame they start.
class TrackSceneManager {
public:
    using Progress = std::function<void(float)>;
    using Done = std::function<void()>;

    static engine::Routine LoadSceneAsync(std::string sceneName, engine::LoadSceneMode mode, Progress update,
                                          Done finish);
    engine::Routine UnloadSceneAsync(std::string sceneName, Progress update, Done finish);
};
