#pragma once
// Base of the behaviours that are switched on and off with their track piece.

#include "engine/Component.h"
#include "engine/Event.h"

// At creation it hooks OnActivate / OnDeactivate to the TrackObject on the same object.
class BaseO : public engine::Behaviour {
public:
    // The creation hook; subclasses that override it call this first.
    void Awake() override;
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}

private:
    engine::Subscriptions trackObjectHooks_;
};
