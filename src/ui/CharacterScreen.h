#pragma once
// "CharacterScreen": a snapping carousel of character portraits over the 3-D model of the one in the middle,
// with one button to select, buy or find it.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/SwipeDir.h"
#include "ui/UIBaseScreen.h"
#include "ui/UIScrollClick.h"
#include "widgets/IUIEventHandler.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
class Template;
class Transform;
} // namespace engine
namespace widgets {
class UIGrid;
class UILabel;
class UIPanel;
class UISprite;
} // namespace widgets
class CenterOnChild;
class CharacterData;
class CharacterScreen;
class CharacterScreenManager;
class CharacterScreenSelectButton;
class OverlayIndex;
class UIDrag;
class UIPlayGameButton;

// One portrait of the carousel.
class CharacterScrollItemView : public engine::Behaviour, public widgets::IUIEventHandler {
public:
    engine::Ref<widgets::UISprite> m_PortraitSprite;
    engine::Ref<widgets::UISprite> m_BackgroundSprite;
    engine::Ref<engine::GameObject> m_SelectedIndicator;
    std::string m_UnlockedBgSpriteName = "but_bg_4";
    std::string m_LockedBgSpriteName = "but_bg_locked";
    engine::Ref<CharacterScreen> m_OwnerScreen;

    void describe(engine::Fields& f) override;
    void SetCharacter(CharacterScreen* screen, const CharacterData* data, bool isUnlocked);
    void SetSelected(bool selected);
    // A tap on the portrait goes to the screen with the touch position.
    void OnClick() override;
};

class CharacterScreen : public UIBaseScreen, public IScrollClick {
public:
    static constexpr const char* ScreenName = "CharacterScreen";
    // When set, the next Show centres on the played character.
    static inline bool forceCenterOnCurrentlySelectedCharacter = false;

    engine::Ref<engine::GameObject> characterAnchor;
    engine::Ref<engine::GameObject> saveMeSkillGo;
    engine::Ref<widgets::UILabel> skillLbl, skillContentLbl;
    // The screen's fixed texts, filled from the language table.
    engine::Ref<widgets::UILabel> titleLbl, playLbl;
    engine::Ref<widgets::UIGrid> characterGrid;
    engine::Ref<widgets::UIPanel> scrollPanel;
    std::shared_ptr<engine::AudioClip> selectSound;
    engine::Ref<CharacterScreenSelectButton> characterSelectButton;
    engine::Ref<UIPlayGameButton> m_PlayGameButton;
    std::shared_ptr<engine::Template> m_CharacterUISpritePrefab;
    engine::Ref<UIDrag> drag;
    float minScale = 0.8f;
    float maxScale = 1.2f;

    void describe(engine::Fields& f) override;
    void Init() override;
    void Show() override;
    void Hide() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void ScrollClicked(engine::Vector2 pos) override;
    // The handler of the manager's selection notification: remembers the shown outfit as the character's last.
    void UpdateSelectedCharacter();
    void OnCharacterUnlocked(const std::string& character, int themeIndex);
    void ChangeCurrentCharacterShow(const std::string& charType, int index);
    void CenterScrollOnCharacterType(const std::string& charType);
    void RefreshCharacterModelInScrollList(const std::string& ctype, int themeIndex);
    void OnHandleDir(SwipeDir dir);
    void ScaleScrollModels();

    // Read by tests and tools.
    const std::vector<engine::Ref<engine::GameObject>>& portraits() const { return characterModels; }
    CenterOnChild* centeringHelper() const { return centerer.get(); }
    bool isPopupActive() const { return popupActive; }

private:
    void InitScrollWithCharacterModels();
    void UpdateUIElements();
    void MoveToPortrait(int index);
    // The list position of a character among the portraits, or -1.
    int PortraitIndexOf(const std::string& charType) const;

    float cellWidth = 0;
    engine::Ref<CenterOnChild> centerer;
    CharacterScreenManager* manager = nullptr;
    std::map<std::string, engine::Ref<CharacterScrollItemView>> m_ItemViewCacheDict;
    std::vector<engine::Ref<OverlayIndex>> characterIndices;
    std::vector<engine::Ref<engine::GameObject>> characterModels;
    std::vector<engine::Ref<engine::Transform>> characterModelsTransforms;
    engine::Vector3 m_LastScrollPos{3.4028235e38f, 0, 0};
    engine::Ref<engine::GameObject> m_LastCenteredObj;
    bool hasInited = false, hasShownModel = false, charactersEnabled = true;
    bool popupActive = false, hasPrePopupState = false;
    std::string prePopupCharType;
    int prePopupThemeIndex = 0;
    engine::Subscription swipe_;
};

// Stops its animation when the A key goes down.
class CharacterPopup : public engine::Behaviour {
public:
    engine::Ref<engine::Component> anim;
    void describe(engine::Fields& f) override;
    void Update() override;
};

// The offer to try a character; its texts are set by its template.
class TryCharacterPopup : public UIBaseScreen {
public:
    engine::Ref<widgets::UILabel> titleLbl, descripeLbl, freeLbl;
    void describe(engine::Fields& f) override;
    void RefreshLable() {}
    void OnFreeViewClick() {}
};
