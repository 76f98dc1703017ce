#pragma once
// Tells listeners when its object's renderer becomes visible to a camera or invisible to all of them.

#include "engine/Component.h"
#include "engine/Event.h"

class VisibleObject : public engine::Behaviour {
public:
    engine::Event<bool> OnVisibleChange;

    void Awake() override;

private:
    engine::Subscription visibility_;
};
