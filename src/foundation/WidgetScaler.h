#pragma once
// Fits the interface root's reference height to screens taller than 16:9, so the interface stays 720 units wide.

#include "engine/Component.h"

class WidgetScaler : public engine::Behaviour {
public:
    static constexpr int ReferenceHeight = 1280;

    // The manual height for a screen: 1280 up to 16:9; on taller screens the designed height when the screen is
    // 1280 pixels high or less, else the height at which the screen is 720 units wide.
    static int ManualHeightFor(int screenWidth, int screenHeight, int designedHeight);

    // Sets the manual height of the interface root on this object.
    void Awake() override;

    // The height chosen when this component woke.
    int manualHeight = ReferenceHeight;
};
