#include "ui/UIModelController.h"

#include "foundation/PlayerInfo.h"

void UIModelController::SelectCharacterForPlay(const std::string& characterID, int themeIndex) {
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.SetCurrentCharacter(characterID);
    profile.SetCurrentThemeIndex(themeIndex);
}
