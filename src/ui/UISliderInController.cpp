#include "ui/UISliderInController.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/World.h"

ENGINE_REGISTER_COMPONENT(UISliderInController);

UISliderInController* UISliderInController::Instance() {
    static engine::Ref<UISliderInController> cached;
    if (!engine::World::exists()) return nullptr;
    if (!cached) cached.reset(engine::FindObjectOfType<UISliderInController>(true));
    return cached.get();
}

void UISliderInController::QueueMessage(const std::string& text) {
    if (current.empty())
        current = text;
    else
        queued.push_back(text);
}
