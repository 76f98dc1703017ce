// The list is held on whole pixels.

#include "ui/ScrollPanelPixelPerfect.h"
#include "widgets/WidgetFixture.h"

#include "widgets/UIScrollView.h"

namespace {

class ScrollPanelPixelPerfectTest : public WidgetFixture {};

TEST_F(ScrollPanelPixelPerfectTest, SnapsToTheNearestPixelAndStaysThere) {
    auto* list = panel("List", 1);
    list->SetClipping(widgets::UIClipping::SoftClip);
    auto* view = list->gameObject()->AddComponent<widgets::UIScrollView>();
    view->movement = widgets::UIScrollMovement::Vertical;
    auto* snap = list->gameObject()->AddComponent<ScrollPanelPixelPerfect>();
    step();
    // The fixture's root maps one unit onto one pixel.
    EXPECT_FLOAT_EQ(snap->pixelFactor, 1);
    struct Case {
        float y, expected;
    };
    const Case cases[] = {{10.3f, 10}, {10.7f, 11}, {-3.4f, -3}, {2.5f, 2}, {3.5f, 4}, {7, 7}};
    for (const Case& c : cases) {
        view->MoveRelative({0, c.y - list->transform()->localPosition().y, 0});
        float clipBefore = list->clipOffset().y + list->transform()->localPosition().y;
        step();
        EXPECT_FLOAT_EQ(list->transform()->localPosition().y, c.expected) << c.y;
        step(3);
        EXPECT_FLOAT_EQ(list->transform()->localPosition().y, c.expected) << c.y << " stays";
        // Moved as a scroll: the clip offset follows, so the window stays where it was.
        EXPECT_NEAR(list->clipOffset().y + list->transform()->localPosition().y, clipBefore, 0.001f);
    }
}

} // namespace
