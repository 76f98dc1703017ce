#pragma once
// Shows on the ranking screen how long the ranking week still runs, refreshed once a second.

#include "engine/Component.h"
#include "engine/Object.h"

namespace widgets {
class UILabel;
}

class TimeLeft : public engine::Behaviour {
public:
    engine::Ref<widgets::UILabel> frontLbl;
    engine::Ref<widgets::UILabel> timeLbl;
    // Seconds since the last refresh.
    float time = 0;

    void describe(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override { time = 0; }
    void Update() override;
    void Refresh();
};
