#pragma once
// The small pieces around the celebration: the new-high-score panel, the popup that asks before bragging and the
// holder of the celebration stage.

#include "engine/Component.h"
#include "engine/Object.h"
#include "ui/UIBaseScreen.h"

namespace widgets {
class UILabel;
}

// The panel the celebration shows over a new high score: its title and the profile's best score.
class NewHighScoreHandler : public engine::Behaviour {
public:
    engine::Ref<widgets::UILabel> _Title;
    engine::Ref<widgets::UILabel> _highScoreLbl;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void SetUI();
};

// The popup that asks before the brag popup comes up.
class UIPreBragPopupHelper : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "PreBragPopup";
    static constexpr const char* BragPopupName = "BragPopup";

    engine::Ref<widgets::UILabel> description, bragLabel, closeLabel;

    void describe(engine::Fields& f) override;
    void Init() override;
    void BragClicked();
    void CloseClicked();
};

// The brag popup ("BragPopup"): the best score to show off.
class UIBragPopup : public UIBaseScreen {
public:
    engine::Ref<widgets::UILabel> titleLabel, scoreLabel, closeLabel;

    void describe(engine::Fields& f) override;
    void Init() override;
    void Show() override;
};

// Holds the celebration stage; the first one made is the instance.
class UICelebrateController : public engine::Behaviour {
public:
    static UICelebrateController* Instance() { return instance().get(); }
    void Awake() override;

private:
    static engine::Ref<UICelebrateController>& instance();
};
