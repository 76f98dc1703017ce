#include "ui/UIBaseScreen.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Screen.h"

ENGINE_REGISTER_COMPONENT(UIBaseScreen);

void UIBaseScreen::describe(engine::Fields& f) {
    f("screenName", screenName);
}

void UIBaseScreen::Show() {
    gameObject()->SetActive(true);
}

void UIBaseScreen::Hide() {
    hasFocus_ = false;
    gameObject()->SetActive(false);
}

bool UIBaseScreen::isShowing() const {
    return gameObject() && gameObject()->activeInHierarchy();
}

bool UIBaseScreen::IsOutOfProportion() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    return w > 0 && h / w > 1.7777778f;
}
