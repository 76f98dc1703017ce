/*
 * On waking, computes a manual height from the screen size and the root's designed height, then
 * writes it back to the root if there is one.
 */
#include "foundation/WidgetScaler.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "widgets/UIRoot.h"

ENGINE_REGISTER_COMPONENT(WidgetScaler);

int WidgetScaler::ManualHeightFor(int screenWidth, int screenHeight, int designedHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return designedHeight;
    const float aspect = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    if (aspect <= 1.7777778f) return ReferenceHeight;
    if (screenHeight <= ReferenceHeight) return designedHeight;
    // A 1080x2340 screen is 1.5 times 720 wide, so the height becomes 2340 / 1.5 = 1560.
    return static_cast<int>(static_cast<float>(screenHeight) / (static_cast<float>(screenWidth) / 720.0f));
}

void WidgetScaler::Awake() {
    widgets::UIRoot* root = GetComponent<widgets::UIRoot>();
    // Read before the root's height is overwritten below, since it is the designed height.
    const int designed = root ? root->manualHeight : ReferenceHeight;
    manualHeight = ManualHeightFor(engine::Screen::width(), engine::Screen::height(), designed);
    if (root) root->manualHeight = manualHeight;
}
