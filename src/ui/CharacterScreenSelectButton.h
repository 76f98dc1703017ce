#pragma once
// The one action button under the character model: its face follows what the shown character (or outfit)
// needs - select it, buy it, collect its tokens, reach its level - and it carries the try button.

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "progression/Characters.h"
#include "widgets/IUIEventHandler.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}
namespace widgets {
class UICollider;
class UILabel;
class UISprite;
} // namespace widgets
class CharacterScreenManager;
class CharacterTheme;

class CharacterScreenSelectButton : public engine::Behaviour, public widgets::IUIEventHandler {
public:
    enum class ButtonStates : int32_t {
        buy = 0,
        select = 1,
        lockedTheme = 2,
        lockedSymbol = 3,
        unselect = 4,
        level = 6
    };

    engine::Ref<widgets::UISprite> fill;
    engine::Ref<widgets::UILabel> selectedLabel, buyPriceLabel;
    engine::Ref<widgets::UISprite> buyKeySprite, buyCoinSprite, lockedThemeCoin, lockedThemeKey;
    engine::Ref<widgets::UILabel> lockedThemeAmount, lockedThemeFeedback;
    engine::Ref<widgets::UISprite> lockedSymbolToken;
    engine::Ref<widgets::UILabel> lockedSymbolProgress, watchLbl, tryLbl, findLbl, inLbl, levelLbl;
    // The faces, one object per state.
    engine::Ref<engine::GameObject> buy, select, lockedTheme, lockedSymbol, Level;
    engine::Ref<engine::GameObject> tryButton;
    engine::Color selectOutlineColor{0.45f, 0.25f, 0, 1};
    engine::Color selectedOutlineColor{0, 0.3f, 0, 1};
    std::vector<engine::Ref<widgets::UISprite>> freeTrySprs;
    engine::Ref<widgets::UICollider> col;

    void describe(engine::Fields& f) override;
    void InitButton();
    // Chooses and fills the face for the manager's shown character and outfit (nothing before InitButton).
    void ReloadButton();
    void OnClick() override;
    void OnTry(engine::GameObject* sender);
    void PurchaseCharacter();
    void OnFreeReward() {}

    ButtonStates activeState() const { return activeState_; }
    int tryState() const { return tryState_; }
    // The sprite name of a fill colour: "yellow", "green" and "gray" have their own.
    static std::string FillSpriteName(const std::string& colorName);

private:
    void SetButtonState(ButtonStates state);
    void UpdateTryButton();

    ButtonStates activeState_ = ButtonStates::select;
    bool hasInited = false;
    CharacterScreenManager* managerInstance = nullptr;
    std::string currentlyShownModelType;
    int currentlyShownThemeIndex = 0;
    bool isCharacterOwned = false, isThemeOwned = false;
    const CharacterData* modelData = nullptr;
    const CharacterTheme* modelTheme = nullptr;
    int unlockPrice = 0;
    Characters::UnlockType unlockType = Characters::UnlockType::free;
    engine::Color tryLblColor = engine::Color::white();
    int tryState_ = 0;
};

ENGINE_ENUM_NAMES(CharacterScreenSelectButton::ButtonStates, {CharacterScreenSelectButton::ButtonStates::buy, "buy"},
                  {CharacterScreenSelectButton::ButtonStates::select, "select"},
                  {CharacterScreenSelectButton::ButtonStates::lockedTheme, "lockedTheme"},
                  {CharacterScreenSelectButton::ButtonStates::lockedSymbol, "lockedSymbol"},
                  {CharacterScreenSelectButton::ButtonStates::unselect, "unselect"},
                  {CharacterScreenSelectButton::ButtonStates::level, "level"})
