#pragma once
// Outfit customisation hooks kept on some models; the outfits themselves are separate looks, so it does nothing.

#include "engine/Component.h"
#include "engine/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}
class CharacterModel;

// Designer data only: nothing reads the gradient.
class CharacterCustomization : public engine::Behaviour {
public:
    // A named set of customisation controls (the menus' pose holder on the model).
    struct CustomControl {
        std::string name;
        engine::Ref<engine::Behaviour> customSets;
        void describe(engine::Fields& f);
    };

    std::shared_ptr<engine::Texture2D> gradient;
    std::vector<CustomControl> controls;

    void describe(engine::Fields& f) override;
    void Customize(const std::string&, int, CharacterModel*) {}
};
