/*
 * Registers the behaviour as a component and lists, by string key, its fields and those of its
 * nested controls.
 */
#include "run/CharacterCustomization.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "engine/render/AssetCodecs.h"

ENGINE_REGISTER_COMPONENT(CharacterCustomization);

void CharacterCustomization::CustomControl::describe(engine::Fields& f) {
    f("name", name)("customSets", customSets);
}

void CharacterCustomization::describe(engine::Fields& f) {
    f("gradient", gradient)("controls", controls);
}
