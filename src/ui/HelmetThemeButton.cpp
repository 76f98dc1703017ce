/*
 * Tints a board button and switches its marks, and registers the component and its press method by
 * name.
 */
#include "ui/HelmetThemeButton.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "widgets/EventDelegate.h"
#include "widgets/UISprite.h"

ENGINE_REGISTER_COMPONENT(HelmetThemeButton);
WIDGETS_REGISTER_METHOD(HelmetThemeButton, ButtonPressed);

void HelmetThemeButton::describe(engine::Fields& f) {
    f("background", background)("icon", icon)("selectedSprite", selectedSprite)("ownedSprite", ownedSprite);
    f("index", index);
}

void HelmetThemeButton::InitButton(const std::string& iconName, engine::Color32 bgColor, engine::Color32 iconColor,
                                   int newIndex) {
    if (icon) {
        // An empty name keeps the present sprite, but the tint below is still applied.
        if (!iconName.empty()) icon->SetSpriteName(iconName);
        icon->SetColor(iconColor.ToColor());
    }
    if (background) background->SetColor(bgColor.ToColor());
    index = newIndex;
}

void HelmetThemeButton::SetButtonState(int newState) {
    if (newState < 0 || newState > 2) return;
    // The two marks exclude each other: 2 lights the first, 1 the second, and 0 hides both.
    if (selectedSprite) selectedSprite->SetActive(newState == 2);
    if (ownedSprite) ownedSprite->SetActive(newState == 1);
}
