#pragma once
// Hands every renderer below its object to the theme assets once, so that they draw with the clones.

#include "engine/Component.h"

class InitMaterials : public engine::Behaviour {
public:
    void Start() override;
};
