#pragma once
// A menu widget's red dots, each lit by the badge kinds of its mask.

#include "engine/Component.h"
#include "engine/Object.h"

#include <vector>

namespace widgets {
class UISprite;
}

// Dot k lights when any kind whose bit is set in ids[k] is waiting.
class Notification : public engine::Behaviour {
public:
    std::vector<engine::Ref<widgets::UISprite>> dots;
    std::vector<int> ids;

    void describe(engine::Fields& f) override;
    const std::vector<int>& GetIds() const { return ids; }
    // Shows or hides dot id; an index outside the dots is ignored.
    void SetNotification(int id, bool value);
};
