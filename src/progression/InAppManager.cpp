#include "progression/InAppManager.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/World.h"

ENGINE_REGISTER_COMPONENT(InAppManager);

InAppManager* InAppManager::Instance() {
    return engine::World::exists() ? engine::FindObjectOfType<InAppManager>(true) : nullptr;
}

void InAppManager::Init() {
    if (Instance()) return;
    engine::GameObject* go = engine::GameObject::Create(ObjectName);
    go->AddComponent<InAppManager>();
    engine::GameObject::DontDestroyOnLoad(go);
}
