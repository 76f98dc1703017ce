/*
 * Measures once how many interface units one screen pixel covers, then on each update shifts the
 * scroll view by the small remainder that keeps it off the pixel grid.
 */
#include "ui/ScrollPanelPixelPerfect.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "widgets/UIRoot.h"
#include "widgets/UIScrollView.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(ScrollPanelPixelPerfect);

void ScrollPanelPixelPerfect::Start() {
    widgets::UIRoot* root = widgets::UIRoot::Find(gameObject());
    if (!root) root = engine::FindObjectOfType<widgets::UIRoot>();
    if (root) pixelFactor = static_cast<float>(root->activeHeight()) / std::max(engine::Screen::height(), 1);
    dragPanel.reset(GetComponent<widgets::UIScrollView>());
}

void ScrollPanelPixelPerfect::Update() {
    if (!dragPanel || pixelFactor <= 0) return;
    // Towards the nearest whole pixel (half-way to the even one); at rest on a pixel nothing moves.
    const float y = transform()->localPosition().y;
    // With 1280 units over 1920 pixels the factor is about 0.667: y = 10.5 is pixel 15.75, snaps
    // to 16 and moves by about 0.167.
    const float snapped = static_cast<float>(engine::Mathf::RoundToInt(y / pixelFactor)) * pixelFactor;
    if (snapped != y) dragPanel->MoveRelative({0, snapped - y, 0});
}
