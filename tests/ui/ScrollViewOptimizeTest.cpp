// The list that works only while dragged: no coasting once the finger is up, and a later drag still moves it.

#include "ui/ScrollViewOptimize.h"
#include "widgets/WidgetFixture.h"

#include "widgets/UIDragScrollView.h"

namespace {

// Plays whole drags on a tall piece of content inside a clipped list and watches the list's height
// position. A drag is a press, four even moves and a release, one per frame, after which the view
// must be idle. The second drag shows that idling does not deafen the view.
class ScrollViewOptimizeTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        list = panel("List", 1);
        list->SetClipping(widgets::UIClipping::SoftClip);
        list->SetBaseClipRegion({0, 0, 400, 300});
        view = list->gameObject()->AddComponent<ScrollViewOptimize>();
        view->movement = widgets::UIScrollMovement::Vertical;
        // Without the restriction no pull back into bounds can move the list after the release, so
        // any later movement would be coasting.
        view->restrictWithinPanel = false;
        auto* content = button("Content", list->transform(), 0, 0, 380, 2000);
        content->gameObject()->AddComponent<widgets::UIDragScrollView>();
        step();
    }
    void drag(float dy) {
        down(0, 0);
        step();
        for (int i = 1; i <= 4; ++i) {
            move(0, dy * i / 4);
            step();
        }
        up(0, dy);
        step();
    }
    float y() const { return list->transform()->localPosition().y; }
    widgets::UIPanel* list = nullptr;
    ScrollViewOptimize* view = nullptr;
};

TEST_F(ScrollViewOptimizeTest, StopsAtTheReleaseAndWakesForTheNextDrag) {
    drag(120);
    EXPECT_TRUE(view->idle());
    float atRelease = y();
    EXPECT_GT(atRelease, 60); // less the touch's drag threshold
    step(30);
    EXPECT_EQ(y(), atRelease) << "no coasting while idle";

    drag(-60);
    // The asked 60 units are again shortened by the drag threshold, so only a clear move of 20 is
    // required.
    EXPECT_LT(y(), atRelease - 20);
    EXPECT_TRUE(view->idle());
}

} // namespace
