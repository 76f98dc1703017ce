#pragma once
// Scenes: named sets of root objects, loaded at once or asynchronously with held activation, additively or alone.

#include "engine/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name, bool persistent = false) : name_(std::move(name)), persistent_(persistent) {}
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    // The scene that keeps objects across scene loads.
    bool persistent() const { return persistent_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class SceneManager;
    friend class World;
    std::string name_;
    bool persistent_;
    bool loaded_ = true;
};

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load. While activation is held, progress stops at 0.9.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    Scene* scene() const { return scene_; }
    Event<> completed;

private:
    friend class SceneManager;
    std::string name_;
    LoadSceneMode mode_ = LoadSceneMode::Additive;
    float progress_ = 0;
    bool done_ = false;
    bool parsed_ = false;
    int framesWaited_ = 0;
    std::shared_ptr<void> data_; // the parsed scene file
    Scene* scene_ = nullptr;
};

class SceneManager {
public:
    static Scene* GetActiveScene();
    static void SetActiveScene(Scene* s);
    static Scene* GetSceneByName(const std::string& name);
    static int sceneCount();
    static Scene* GetSceneAt(int i);
    // An empty scene made by code.
    static Scene* CreateScene(const std::string& name);
    // Loads "scenes/<name>" from the resources; null (and a logged error) when missing or unreadable.
    static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static void UnloadScene(Scene* s);
    static Event<Scene*>& sceneLoaded();

    // Engine use: advances pending asynchronous loads once per frame; Clear drops them at shutdown.
    static void ProcessAsync();
    static void Clear();
};

} // namespace engine
