#pragma once
// Fits the interface's reference height to screens taller than 16:9, so the interface stays 720 units wide.

#include "engine/Component.h"

class WidgetScaler : public engine::Behaviour {
public:
    static constexpr int ReferenceHeight = 1280;

    // The manual height for a screen; designedHeight when the screen is 16:9 or wider, or 1280 pixels high or less.
    static int ManualHeightFor(int screenWidth, int screenHeight, int designedHeight);

    void Awake() override;
    void describe(engine::Fields& f) override;

    // The height the interface root uses; the root reads it once this component has woken.
    int manualHeight = ReferenceHeight;
};
