#include "ui/UIScreenController.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "foundation/PlayerInfo.h"
#include "progression/CelebrationReward.h"

ENGINE_REGISTER_COMPONENT(UIScreenController);

namespace {
// A new identity within the queue: the clock's ticks plus a random number.
int64_t newUid() {
    static engine::RandomGenerator random;
    return engine::Clock::Now().ticks + random.Next();
}

void queueReward(CelebrationReward reward) {
    reward.Uid = newUid();
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.AddPendingReward(reward);
    profile.SaveIfDirty();
}
} // namespace

engine::Ref<UIScreenController>& UIScreenController::cached() {
    static engine::Ref<UIScreenController> ref;
    return ref;
}

UIScreenController* UIScreenController::Instance() {
    auto& ref = cached();
    // Outside a running engine (tools, tests, early start-up) no scene object exists.
    if (!engine::World::exists()) return nullptr;
    if (!ref) ref.reset(engine::FindObjectOfType<UIScreenController>(true));
    return ref.get();
}

void UIScreenController::QueuePopup(const std::string& name) {
    popupQueue_.push_back(name);
}

void UIScreenController::AddUnlockForCharacterToReward(const std::string& characterID, int themeIndex) {
    CelebrationReward reward;
    reward.CelebrationRewardOrigin = CelebrationRewardOrigin::CharacterUnlock;
    reward.rewardType = CelebrationRewardType::character;
    reward.characterType = characterID;
    reward.characterThemeIndex = themeIndex;
    queueReward(std::move(reward));
}

void UIScreenController::AddUnlockForHelmetToReward(Helmets::HelmType helmType) {
    CelebrationReward reward;
    reward.CelebrationRewardOrigin = CelebrationRewardOrigin::HelmetUnlock;
    reward.rewardType = CelebrationRewardType::specialHelm;
    reward.helmType = helmType;
    queueReward(std::move(reward));
}
