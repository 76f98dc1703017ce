#pragma once
// The cancel button of the revive offer.

#include "engine/Component.h"
#include "engine/Object.h"

class SaveMePopup;

// Scene component on the cancel button.
class SaveMeCancelButton : public engine::Behaviour {
public:
    engine::Ref<SaveMePopup> saveMePopup;

    void describe(engine::Fields& f) override;
    // Declines, from one second after the offer opened.
    void OnClick();
    static void CloseSaveMe();
};
