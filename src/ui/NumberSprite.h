#pragma once
// A number of up to three digits drawn with the digit sprites "A_sz0".."A_sz9" after a leading sprite.

#include "engine/Component.h"
#include "engine/Object.h"

namespace widgets {
class UISprite;
}

class NumberSprite : public engine::Behaviour {
public:
    engine::Ref<widgets::UISprite> x, num1, num2, num3;

    void describe(engine::Fields& f) override;
    // Three digits overlap each other by 10 more units than the one before; one or two do not overlap.
    void SetLevelNumber(int number);
};
