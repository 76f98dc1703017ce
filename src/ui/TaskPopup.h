#pragma once
// The mission popup "Task_popup" with its list, and the main menu's mission button that opens it.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "ui/UIBaseScreen.h"

namespace engine {
class Animation;
}
namespace widgets {
class UILabel;
}
class TaskList;

// The popup over the main menu (rewards claimable) or over the pause screen (progress only).
class TaskPopup : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "Task_popup";

    engine::Ref<TaskList> taskList;
    engine::Ref<widgets::UILabel> titleLabel;

    void describe(engine::Fields& f) override;
    void OnEnable() override;
    void Show() override;
    void Hide() override;
};

// On the main menu's mission button: draws attention when the level changes and opens the popup.
class TaskHelper : public engine::Behaviour {
public:
    engine::Ref<engine::Animation> anim;

    void describe(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnClick();
    void Play();

private:
    engine::Subscription levelChanged_;
};
