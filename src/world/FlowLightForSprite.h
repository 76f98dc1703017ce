#pragma once
// Tells a sprite's glitter material where the sprite sits on its atlas, so a sweep spans the sprite alone.

#include "engine/Component.h"

// Once before the first frame: the sprite's atlas rectangle as fractions of the atlas, and the atlas as main texture.
class FlowLightForSprite : public engine::Behaviour {
public:
    void Start() override;
};
