/*
 * Drives a clipped vertical list with simulated finger drags and checks where its content ends up.
 * The setup builds the rows and records the resting position, and each test then flings the list,
 * pushes its momentum or places it directly. Scrolling moves the list's panel, so the change in
 * that panel's local height is the distance scrolled. Callbacks on the view count drag starts,
 * drag ends and stops for the fling test.
 */
#include "WidgetFixture.h"

#include "widgets/Springs.h"
#include "widgets/UIDragScrollView.h"
#include "widgets/UIEventListener.h"
#include "widgets/UIGrid.h"
#include "widgets/UIScrollView.h"

using namespace widgets;

namespace {

// A vertical list of 20 rows of 50 units in a 300-unit window.
class UIScrollViewTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        listPanel = panel("List", 1);
        listPanel->SetClipping(UIClipping::SoftClip);
        listPanel->SetBaseClipRegion({0, 0, 200, 300});
        listPanel->SetClipSoftness({0, 0});
        view = listPanel->gameObject()->AddComponent<UIScrollView>();
        view->movement = UIScrollMovement::Vertical;
        view->onDragStarted.Add([this] { ++started; });
        view->onDragFinished.Add([this] { ++finished; });
        view->onStoppedMoving.Add([this] { ++stopped; });
        auto* gridGo = object("Grid", listPanel->transform(), 0, 125);
        auto* grid = gridGo->AddComponent<UIGrid>();
        grid->arrangement = UIGridArrangement::Vertical;
        grid->cellHeight = 50;
        for (int i = 0; i < 20; ++i) {
            auto* row = button("Row" + std::to_string(i), gridGo->transform(), 0, 0, 180, 40);
            row->gameObject()->AddComponent<UIDragScrollView>();
        }
        grid->Reposition();
        // Lines the content up with the window before the resting values are read below. The grid
        // centres the first row at 125, so its top edge would lie at 145, five units under the
        // window's top at 150.
        view->ResetPosition();
        top = listPanel->transform()->localPosition().y;
        offset0 = listPanel->clipOffset().y;
    }
    // Positive once the content has moved up to show later rows, negative when it is pulled below
    // its start.
    float scrolled() const { return listPanel->transform()->localPosition().y - top; }
    // A finger drag of dy pixels over n frames, then (optionally) the release.
    void fling(float dy, int n, bool release = true) {
        down(0, 0);
        step();
        for (int i = 1; i <= n; ++i) {
            // With dy 160 and n 4 the finger goes to 40, 80, 120 and 160, one frame each, so the
            // view sees a drag spread over time.
            move(0, dy * i / n);
            step();
        }
        if (release) {
            up(0, dy);
            step();
        }
    }

    UIPanel* listPanel = nullptr;
    UIScrollView* view = nullptr;
    float top = 0, offset0 = 0;
    int started = 0, finished = 0, stopped = 0;
};

TEST_F(UIScrollViewTest, ContentStartsAtTheTopAndFitsTheWindow) {
    engine::Bounds b = view->bounds();
    // Twenty rows have 19 steps of 50 between their centres, plus one row height of 40: 990 in
    // all.
    EXPECT_NEAR(b.size().y, 19 * 50 + 40, 0.01f);
    // Constrained already: nothing to correct.
    EXPECT_FALSE(view->RestrictWithinBounds(true));
    // The top row's top edge is at the window's top edge.
    EXPECT_NEAR(b.max().y - (listPanel->finalClipRegion().y + 150), 0.0f, 0.01f);
}

TEST_F(UIScrollViewTest, AFlingCoastsOnWithMomentumAndStops) {
    fling(160, 4);
    float atRelease = scrolled();
    EXPECT_GT(atRelease, 100.0f);
    EXPECT_GT(view->currentMomentum().y, 0.0f);
    step(5);
    EXPECT_GT(scrolled(), atRelease + 5) << "the content keeps moving after the release";
    step(300);
    float rest = scrolled();
    EXPECT_EQ(view->currentMomentum().y, 0.0f);
    step(10);
    EXPECT_EQ(scrolled(), rest) << "and comes to rest";
    // Read before the manual pushes below, so the three counts cover the finger gesture alone.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(stopped, 1);
    // Momentum is writable: a push starts a coast, zero stops it at once.
    view->SetCurrentMomentum({0, 5, 0});
    step();
    EXPECT_GT(scrolled(), rest);
    view->SetCurrentMomentum({});
    float now = scrolled();
    step(3);
    EXPECT_EQ(scrolled(), now);
}

TEST_F(UIScrollViewTest, PullingPastTheEdgeSpringsBack) {
    fling(-120, 4, false);
    // Past the top edge the content follows the finger half as far.
    EXPECT_LT(scrolled(), -20.0f);
    // Half of -120 would be about -60. The bounds -20 and -90 leave room around it but rule out
    // content that follows the finger fully.
    EXPECT_GT(scrolled(), -120.0f * 0.75f);
    up(0, -120);
    step();
    EXPECT_TRUE(view->GetComponent<SpringPanel>() && view->GetComponent<SpringPanel>()->enabled());
    step(120);
    EXPECT_NEAR(scrolled(), 0.0f, 0.05f);
    EXPECT_NEAR(listPanel->clipOffset().y, offset0, 0.05f) << "the window stays where it was";
    EXPECT_FALSE(view->RestrictWithinBounds(true));
}

TEST_F(UIScrollViewTest, DragAmountPlacesTheContent) {
    view->SetDragAmount(0, 1, true);
    // Content of 990 in a window of 300 leaves 690 to scroll.
    EXPECT_NEAR(scrolled(), 19 * 50 + 40 - 300, 0.05f); // the last row at the bottom edge
    EXPECT_FALSE(view->RestrictWithinBounds(true));
    view->SetDragAmount(0, 0, true);
    EXPECT_NEAR(scrolled(), 0.0f, 0.05f);
}

TEST_F(UIScrollViewTest, ADragOverARowCancelsItsClick) {
    int clicks = 0;
    auto* row = listPanel->transform()->Find("Grid/Row0")->gameObject();
    UIEventListener::Get(row)->onClick = [&](engine::GameObject*) { ++clicks; };
    fling(100, 4);
    EXPECT_EQ(clicks, 0);
    // Lets the coast from the fling end, so that nothing moves the list after it is put back at
    // the top. Row0 then covers 110 to 150, and the tap at 125 lands on it.
    step(200);
    view->SetDragAmount(0, 0, true);
    down(0, 125);
    step();
    up(0, 125);
    step();
    EXPECT_EQ(clicks, 1);
}

} // namespace
