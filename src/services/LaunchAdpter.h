#pragma once
// The launch picture fitted to the screen, and the inert cross-promotion component beside it.

#include "engine/Component.h"
#include "engine/Object.h"

namespace widgets {
class UIRoot;
class UITexture;
} // namespace widgets

namespace Quorvel {

class LaunchAdpter : public engine::Behaviour {
public:
    engine::Ref<widgets::UITexture> texture;
    engine::Ref<widgets::UIRoot> root;

    void describe(engine::Fields& f) override;
    void Start() override;
    // Taller screens than the design fill the height; the others keep the picture's proportions across the width.
    void Fit();
};

// Holds a place in the scene; it has no behaviour of its own.
class CrossAdUI : public engine::Behaviour {};

} // namespace Quorvel
