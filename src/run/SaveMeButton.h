#pragma once
// The keys and free-revive buttons of the revive offer.

#include "engine/Component.h"
#include "engine/Object.h"

class SaveMePopup;

namespace engine {
class BoxCollider;
}
namespace widgets {
class UILabel;
}

// Scene component on the keys button and on the free button.
class SaveMeButton : public engine::Behaviour {
public:
    engine::Ref<widgets::UILabel> freeLbl;
    engine::Ref<widgets::UILabel> watchLbl;
    engine::Ref<widgets::UILabel> saveMePrice;
    engine::Ref<SaveMePopup> saveMePopup;
    engine::Ref<engine::BoxCollider> cancleCollider;

    void describe(engine::Fields& f) override;
    void OnEnable() override;

    // The keys button: pays the price, or asks for the missing keys.
    void OnClick();
    void OnFreeReviveClick();
    // The paid revive (the keys are already taken).
    static void ReviveGameSuc();
};
