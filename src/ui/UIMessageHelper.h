#pragma once
// The floating hint label of the in-run display: shows one queued message for two seconds, shrinks it away and
// asks the slide-in controller for the next.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <string>

namespace widgets {
class UILabel;
}

class UIMessageHelper : public engine::Behaviour {
public:
    engine::Ref<widgets::UILabel> _label;
    bool _wasPermanentlyHidden = false;
    engine::Color shownColor = engine::Color::white();
    // Game-time seconds: on show, shrinking away, then the gap before the next message.
    float showTime = 2;
    float fadeOutTime = 0.2f;
    float gapTime = 0.5f;

    void describe(engine::Fields& f) override;
    void Awake() override;

    void ShowMessage(const std::string& message, bool bigText);
    void DisableShowLabel();
    void SetTemporaryHidden(bool hidden);

private:
    engine::Routine FadeOut();
    engine::RoutineHandle fadeOut_;
};
