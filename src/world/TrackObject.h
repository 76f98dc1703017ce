#pragma once
// The switch of an interactive object on a track piece: its piece activates and deactivates it.

#include "engine/Component.h"
#include "engine/Event.h"

// Relays the piece's activation to the object's behaviours (BaseO subclasses subscribe at creation).
class TrackObject : public engine::Behaviour {
public:
    engine::Event<> OnActivate;
    engine::Event<> OnDeactivate;

    void Activate() { OnActivate.Raise(); }
    void Deactivate() { OnDeactivate.Raise(); }
};
