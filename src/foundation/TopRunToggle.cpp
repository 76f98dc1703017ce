/*
 * Lights a tab by showing its two sprites and giving the title its own colour; an unlit tab has a
 * white title. Awake must read that colour before Toggle first overwrites it.
 */
#include "foundation/TopRunToggle.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

ENGINE_REGISTER_COMPONENT(TopRunToggle);

void TopRunToggle::describe(engine::Fields& f) {
    f("on_bg", on_bg)("on_icon", on_icon)("titleLbl", titleLbl);
}

void TopRunToggle::Awake() {
    if (titleLbl) titleLblColor = titleLbl->color();
}

void TopRunToggle::Toggle(bool on) {
    if (on_bg) on_bg->gameObject()->SetActive(on);
    if (on_icon) on_icon->gameObject()->SetActive(on);
    if (titleLbl) titleLbl->SetColor(on ? titleLblColor : engine::Color(1, 1, 1, 1));
}
