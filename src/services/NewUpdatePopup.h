#pragma once
// The new-version popup: the update offer, or (always here) the thank-you gift of two update rewards of the
// designer's cycle, paid once by its button.

#include "engine/Object.h"
#include "progression/UpdateRewardManager.h"
#include "ui/UIBaseScreen.h"

namespace engine {
class GameObject;
}
namespace widgets {
class UILabel;
}
class UIRewardHelper;

class NewUpdatePopup : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "NewUpdatePopup";
    // Nothing sets it: the gift is shown.
    static inline bool ShowUpdate = false;

    engine::Ref<widgets::UILabel> titleLbl, contentLbl, updateLbl, rewardLbl;
    engine::Ref<UIRewardHelper> uiReward1, uiReward2;
    engine::Ref<engine::GameObject> updateGo, getRewardGo;
    int index = -1;
    UpdateReward updateReward1, updateReward2;
    bool paid = false;

    void describe(engine::Fields& f) override;
    void Init() override;
    void Show() override;
    void RefreshLabel();
    void GetApp() {}
    // Pays both rewards once and moves the cycle on.
    void GetReward();

private:
    bool Fill();
};
