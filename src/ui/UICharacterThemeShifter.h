#pragma once
// A small vertical picker of a character's looks: the base look and up to three outfits, with a marker on the one
// shown, a lock on those not owned and an animated mark on the one played.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "widgets/IUIEventHandler.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Animation;
class GameObject;
class Transform;
} // namespace engine
namespace widgets {
class UISprite;
}
class CharacterTheme;

class CharacterThemeButton : public engine::Behaviour, public widgets::IUIEventHandler {
public:
    engine::Ref<widgets::UISprite> background, icon, locked, select;
    engine::Ref<engine::Animation> anim;
    bool isSelected = false;
    int index = 0;
    engine::Event<int> onPress;

    void describe(engine::Fields& f) override;
    void SetColors(const std::string& bgColor, const std::string& iconColor, int newIndex, bool unlock, bool selected);
    void SetIndex(int i) { index = i; }
    // Only ever adds the selected mark; taking it away is UnSelect's.
    void Refresh(bool unlock, bool selected);
    void OnSelected();
    void UnSelect();
    void ButtonPressed() { onPress.Raise(index); }
    void OnClick() override { ButtonPressed(); }
    uint64_t AddOnPressListener(std::function<void(int)> handler);
    void RemoveOnPressListener(uint64_t id) { onPress.Remove(id); }
};

class UICharacterThemeShifter : public engine::Behaviour {
public:
    static constexpr int MAX_NUMBER_OF_CUSTOM_THEMES = 3;

    engine::Ref<CharacterThemeButton> defaultCharacterThemeButton;
    // The first outfit button, and the template of the others.
    engine::Ref<CharacterThemeButton> customCharacterThemeButton;
    engine::Ref<engine::Transform> selectedMarker;
    engine::Ref<widgets::UISprite> bg;
    int activeTheme = 0;
    std::string cachedCharacter;
    std::vector<engine::Ref<CharacterThemeButton>> customButtons;
    engine::Vector3 distanceBetweenButtons;
    engine::Event<int> onThemeButtonPressed;
    std::vector<CharacterTheme> sortedThemes;

    void describe(engine::Fields& f) override;
    void Awake() override;

    void MakeCustomThemesAvailable(const std::string& charType, const std::vector<CharacterTheme>& themes);
    void InitValues(const std::string& charType, int index) {
        cachedCharacter = charType;
        activeTheme = index;
    }
    void UpdateUIForCharacter(const std::string& charType, int outfitIndex);
    void SelectButton(int index);
    void UpdateUIForSelectCharacter(int outfitIndex);
    void Refresh();
    void ThemeButtonPressed(int index) { onThemeButtonPressed.Raise(index); }
    uint64_t AddOnChangeThemeListener(std::function<void(int)> handler);
    void RemoveOnChangeThemeListener(uint64_t id) { onThemeButtonPressed.Remove(id); }
    engine::GameObject* Instantiate();

private:
    void SelectedCharacter(int outfitIndex);
    void listen(CharacterThemeButton* button);
    std::vector<engine::Subscription> presses_;
};
