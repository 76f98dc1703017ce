/*
 * Sizes the launch picture once, in Start, from the root's active height, and keeps the picture's
 * own proportions in both branches. Code that changes the screen or the root later has to call Fit
 * again.
 */
#include "services/LaunchAdpter.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "ui/UIBaseScreen.h"
#include "widgets/UIRoot.h"
#include "widgets/UITexture.h"

ENGINE_REGISTER_COMPONENT_AS(Quorvel::LaunchAdpter, "LaunchAdpter");
ENGINE_REGISTER_COMPONENT_AS(Quorvel::CrossAdUI, "CrossAdUI");

namespace Quorvel {

void LaunchAdpter::describe(engine::Fields& f) {
    f("texture", texture)("root", root);
}

void LaunchAdpter::Start() {
    Fit();
}

void LaunchAdpter::Fit() {
    if (!texture || !root) return;
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    const float active = static_cast<float>(root->activeHeight());
    const float sw = static_cast<float>(engine::Screen::width()), sh = static_cast<float>(engine::Screen::height());
    // A picture or a screen without size would divide by zero.
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
    if (UIBaseScreen::IsOutOfProportion()) {
        // Full height, with the width following: a 720 by 1440 picture at an active height of 1280
        // becomes 640 by 1280.
        texture->SetDimensions(static_cast<int>(active / (h / w)), static_cast<int>(active));
    } else {
        // The screen's width in the root's units: an active height of 1000 on a 1000 by 2000
        // screen gives 500, and the same picture becomes 500 by 1000.
        const float width = active / sh * sw;
        texture->SetDimensions(static_cast<int>(width), static_cast<int>(h / w * width));
    }
}

} // namespace Quorvel
