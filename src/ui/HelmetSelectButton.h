/*
 * Declares a button with three faces, buy, select and level, and keeps the current one in
 * activeState. It also implements the purchase handler interface, so a purchase can report back to
 * the same object through PurchaseSuccessful or PurchaseFailure. The fields about the shown board,
 * its unlock type and its price start at neutral defaults and stay so until a board is set.
 */
#pragma once
// The board screen's action button: select the shown board, buy it, or see the level it needs.

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "progression/PurchaseHandler.h"
#include "world/Helmets.h"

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
namespace RailvaneBase::Data {
class HelmetData;
}
class HelmScreen;

class HelmetSelectButton : public engine::Behaviour, public IPurchaseHandler {
public:
    enum class State : int32_t { buy = 0, select = 1, level = 2 };

    engine::Ref<widgets::UISprite> fillSprite, buycoinSprite, buykeySprite;
    engine::Ref<widgets::UILabel> watchLbl, tryLbl, buypriceSprite, selectLabel, levelLabel;
    engine::Ref<engine::GameObject> buyGo, select, level, tryGo;
    // The green and blue names start out equal, so those two look alike unless one is changed; the
    // gray one differs.
    std::string greenBtnSpriteName = "but_2";
    std::string blueBtnSpriteName = "but_2";
    std::string grayBtnSpriteName = "but_1";
    std::vector<engine::Ref<widgets::UISprite>> freeTrySprs;
    engine::Color selectOutlineColor = engine::Color::black();
    engine::Color selectedOutlineColor = engine::Color::black();
    engine::Ref<widgets::UICollider> col;

    // Raw pointer, unlike the Ref members around it, and null at first: test it before use.
    RailvaneBase::Data::HelmetData* currentHelm = nullptr;
    Helmets::HelmType currentHelmtype = Helmets::HelmType::notset;
    bool helmunlocked = false;
    Helmets::UnlockType unlocktype = Helmets::UnlockType::alwaysUnlocked;
    int price = 0;
    State activeState = State::buy;
    bool isInited = false;
    // -1 at start, 1 while the select face can be pressed, 0 when the shown board is the played one.
    int selectInt = -1;
    bool purchaseInProgress = false;
    engine::Color tryLblColor = engine::Color::white();
    int tryState = 0;

    void describe(engine::Fields& f) override;
    void InitButton(HelmScreen* screen);
    void UpdateSelectState(Helmets::HelmType type);
    void OnClick();
    void OnTryClick() {}
    void PurchaseHelmetTheme();
    void PurchaseSuccessful() override;
    void PurchaseFailure() override;

private:
    void SetState(State state);
    void SelectFace();
    void LevelFace();
    void BuyFace();
    engine::Ref<HelmScreen> screen_;
};

// Ties each state to its text; a state added to the enum needs a pair here too.
ENGINE_ENUM_NAMES(HelmetSelectButton::State, {HelmetSelectButton::State::buy, "buy"},
                  {HelmetSelectButton::State::select, "select"}, {HelmetSelectButton::State::level, "level"})
