#include "ui/CharacterScreenManager.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "foundation/PlayerInfo.h"
#include "ui/UIModelController.h"
#include "ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(CharacterScreenManager);

CharacterScreenManager* CharacterScreenManager::Instance() {
    static engine::Ref<CharacterScreenManager> cached;
    if (!engine::World::exists()) return nullptr;
    if (!cached) cached.reset(engine::FindObjectOfType<CharacterScreenManager>(true));
    return cached.get();
}

void CharacterScreenManager::SelectCharacter(const std::string& characterID, int themeIndex) {
    UIModelController::SelectCharacterForPlay(characterID, themeIndex);
}

void CharacterScreenManager::CharacterPurchaseFailure() {}

void CharacterScreenManager::CharacterPurchaseSuccessful(const std::string& purchasedCharacter, int themeIndex) {
    SelectCharacter(purchasedCharacter, themeIndex);
    UIScreenController::AddUnlockForCharacterToReward(purchasedCharacter, themeIndex);
    PlayerInfo::Instance().SaveIfDirty();
}
