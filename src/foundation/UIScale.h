#pragma once
// Enlarges an interface object on large tablets.

#include "engine/Component.h"
#include "engine/Math.h"

class UIScale : public engine::Behaviour {
public:
    engine::Vector2 iPadSize{390, 520};

    void describe(engine::Fields& f) override;
    void Start() override;
};
