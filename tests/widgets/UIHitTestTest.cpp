#include "WidgetFixture.h"

#include "widgets/UICamera.h"
#include "widgets/UITexture.h"

using namespace widgets;

namespace {

class UIHitTestTest : public WidgetFixture {
protected:
    std::string hitAt(float x, float y) {
        engine::GameObject* go = UICamera::Raycast(screen(x, y));
        return go ? go->name() : "";
    }
};

TEST_F(UIHitTestTest, TopmostColliderInDrawOrderWins) {
    auto* p = panel("Panel", 0);
    auto* a = button("A", p->transform(), 0, 0, 200, 200, 1);
    auto* b = button("B", p->transform(), 50, 0, 200, 200, 2);
    EXPECT_EQ(hitAt(0, 0), "B");
    EXPECT_EQ(hitAt(-80, 0), "A"); // only A is there
    a->SetDepth(3);
    EXPECT_EQ(hitAt(0, 0), "A");
    // Disabled colliders and inactive objects are skipped.
    a->GetComponent<UICollider>()->SetEnabled(false);
    EXPECT_EQ(hitAt(0, 0), "B");
    b->gameObject()->SetActive(false);
    EXPECT_EQ(hitAt(0, 0), "");
}

TEST_F(UIHitTestTest, PanelDepthOrdersScreensBeforeWidgetDepth) {
    auto* screenPanel = panel("Screen", 1);
    auto* popupPanel = panel("Popup", 5);
    button("ScreenButton", screenPanel->transform(), 0, 0, 200, 200, 100);
    button("PopupButton", popupPanel->transform(), 0, 0, 200, 200, 0);
    EXPECT_EQ(hitAt(0, 0), "PopupButton");
    popupPanel->SetDepth(0);
    EXPECT_EQ(hitAt(0, 0), "ScreenButton");
    EXPECT_EQ(UICamera::RaycastAll(screen(0, 0)).size(), 2u);
}

TEST_F(UIHitTestTest, ClippedCollidersAreNotHit) {
    auto* list = panel("List", 2);
    list->SetClipping(UIClipping::SoftClip);
    list->SetBaseClipRegion({0, 0, 200, 100});
    button("Inside", list->transform(), 0, 0, 80, 40);
    button("Outside", list->transform(), 0, 150, 80, 40);
    auto* nested = panel("Nested", 3, list->transform());
    nested->SetClipping(UIClipping::SoftClip);
    nested->SetBaseClipRegion({80, 0, 100, 100}); // overlaps only the right part of the list
    button("NestedItem", nested->transform(), 60, 0, 80, 40);
    EXPECT_EQ(hitAt(0, 0), "Inside");
    EXPECT_EQ(hitAt(0, 150), "");
    EXPECT_EQ(hitAt(90, 0), "NestedItem");
    // Inside the nested panel's region but outside the list's: clipped by the outer panel.
    EXPECT_EQ(hitAt(105, 0), "");
    // Scrolling the clip region over the item uncovers it.
    list->SetClipOffset({0, 150});
    EXPECT_EQ(hitAt(0, 150), "Outside");
}

TEST_F(UIHitTestTest, DrawOrderFollowsPanelDepthAcrossScreens) {
    auto* back = panel("Back", 1);
    auto* front = panel("Front", 2);
    auto* top = sprite("Top", front->transform(), 0, 0, 100, 100, 0);
    auto* below = sprite("Below", back->transform(), 0, 0, 100, 100, 50);
    step();
    ASSERT_TRUE(top->isVisible());
    ASSERT_TRUE(below->isVisible());
    EXPECT_GT(top->drawCallRenderQueue(), below->drawCallRenderQueue());
    back->SetDepth(3);
    step();
    EXPECT_LT(top->drawCallRenderQueue(), below->drawCallRenderQueue());
    // Within a panel, widget depth decides, not the place in the hierarchy (a texture widget draws in its own call).
    auto* over = object("Over", back->transform())->AddComponent<UITexture>();
    over->SetDimensions(100, 100);
    over->SetDepth(60);
    over->transform()->SetSiblingIndex(0);
    step();
    ASSERT_TRUE(over->isVisible());
    EXPECT_GT(over->drawCallRenderQueue(), below->drawCallRenderQueue());
    over->SetDepth(40);
    step();
    EXPECT_LT(over->drawCallRenderQueue(), below->drawCallRenderQueue());
}

TEST_F(UIHitTestTest, SoftClippingFadesEdgesAndCutsGeometry) {
    auto* list = panel("List", 0);
    list->SetClipping(UIClipping::SoftClip);
    list->SetBaseClipRegion({0, 0, 200, 100});
    list->SetClipSoftness({20, 0});
    auto* s = sprite("Wide", list->transform(), 0, 0, 400, 40);
    step();
    const auto& l = ws().drawList();
    float minX = 1e9f, maxX = -1e9f, minA = 1, maxA = 0;
    for (auto& v : l.verts) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minA = std::min(minA, v.color.a);
        maxA = std::max(maxA, v.color.a);
    }
    EXPECT_NEAR(minX, screen(-100, 0).x, 0.01f);
    EXPECT_NEAR(maxX, screen(100, 0).x, 0.01f);
    EXPECT_NEAR(minA, 0.0f, 0.01f); // the very edge is transparent
    EXPECT_NEAR(maxA, 1.0f, 0.01f); // the middle is opaque
    EXPECT_TRUE(s->isVisible());
    // Wholly outside: not drawn at all.
    s->transform()->SetLocalPosition({0, 300, 0});
    step();
    EXPECT_FALSE(s->isVisible());
}

} // namespace
