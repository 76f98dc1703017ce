#pragma once
// The board screen: a snapping carousel of the boards the player can see, the played character standing on the
// shown board, its name and skills, and the button that selects or buys it.

#include "engine/Assets.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/SwipeDir.h"
#include "ui/UIBaseScreen.h"
#include "ui/UIScrollClick.h"
#include "widgets/IUIEventHandler.h"
#include "world/Helmets.h"

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
namespace widgets {
class UIGrid;
class UILabel;
class UIPanel;
class UISprite;
} // namespace widgets
namespace RailvaneBase::Data {
class HelmetData;
}
class CenterOnChild;
class HelmetSelectButton;
class HelmScreen;
class UIDrag;
class UIPlayGameButton;

// One board icon of the carousel; a tap on it goes to the screen with the touch position.
class HelmetScrollItemView : public engine::Behaviour, public widgets::IUIEventHandler {
public:
    engine::Ref<widgets::UISprite> m_PortraitSprite, m_BackgroundSprite;
    engine::Ref<engine::GameObject> m_SelectedIndicator;
    std::string m_UnlockedBgSpriteName = "but_bg_4";
    std::string m_LockedBgSpriteName = "but_bg_locked";
    engine::Ref<HelmScreen> m_OwnerScreen;

    void describe(engine::Fields& f) override;
    void SetHelmet(HelmScreen* screen, Helmets::HelmType type, const std::string& iconName, bool isUnlocked);
    void SetSelected(bool selected);
    void OnClick() override;
    Helmets::HelmType HelmType() const { return helmType_; }

private:
    Helmets::HelmType helmType_ = Helmets::HelmType::notset;
};

// "HelmScreen", opened from the menu's side menu.
class HelmScreen : public UIBaseScreen, public IScrollClick {
public:
    static constexpr const char* ScreenName = "HelmScreen";

    engine::Ref<widgets::UIGrid> scrollGrid;
    engine::Ref<widgets::UIPanel> scrollPanel;
    std::shared_ptr<engine::Template> m_HelmUISpritePrefab;
    engine::Ref<engine::GameObject> skill1Go, skill2Go;
    engine::Ref<widgets::UILabel> skill1Title, skill2Title, skill1Label, skill2Label, nameLabel;
    std::string selectSound;
    engine::Ref<HelmetSelectButton> selectBtn;
    float minScale = 0.7f, maxScale = 1.0f;
    engine::Ref<UIDrag> drag;
    engine::Ref<UIPlayGameButton> m_PlayGameButton;

    float cellWidth = 0;
    engine::Ref<CenterOnChild> centerer;
    Helmets::HelmType currentHelmShown = Helmets::HelmType::notset;
    bool hasInited = false, modelsEnabled = false, popupActive = false, hasPrePopupState = false;
    Helmets::HelmType prePopupHelmType = Helmets::HelmType::notset;
    engine::Vector3 m_LastScrollPos{std::numeric_limits<float>::max(), 0, 0};
    engine::Ref<engine::GameObject> m_LastCenteredObj;
    std::vector<std::pair<Helmets::HelmType, RailvaneBase::Data::HelmetData*>> helmList;
    std::vector<engine::Ref<HelmetScrollItemView>> m_OrderedItemViews;
    std::map<Helmets::HelmType, engine::Ref<HelmetScrollItemView>> m_ItemViewCacheDict;
    std::vector<engine::Ref<engine::Transform>> uiHelmsTransforms;

    void describe(engine::Fields& f) override;
    void Init() override;
    void Show() override;
    void Hide() override;
    void GainFocus() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void ScrollClicked(engine::Vector2 pos) override;

    void ShowHelmetInMenu(bool updateAnimation);
    void UpdateNamesAndButtons();
    void SelectCurrentHelmShown();
    void RefreshScrollItemsUnlockedState();
    void OnHandleDir(SwipeDir dir);
    // The icon scale for a panel at x for the icon at index: largest in the middle, minScale a cell and a half off.
    float ScaleFor(float panelX, int index) const;

    template <class T> T ElementToCenterOn(const std::vector<T>& elements, Helmets::HelmType helm) const {
        size_t at = helmList.size();
        for (size_t i = 0; i < helmList.size(); ++i)
            if (helmList[i].first == helm) {
                at = i;
                break;
            }
        return at < elements.size() ? elements[at] : T{};
    }

private:
    void InitHelms();
    void CenterOnShownHelm();
    void RefreshCurrentHelmAndUI();
    void UpdateNames();
    void UpdateButtons();
    void Rescale(engine::Vector3 panelPos);
    int IndexOf(Helmets::HelmType type) const;
    engine::Subscription swipe_;
    bool centerOnShow_ = false;
};
