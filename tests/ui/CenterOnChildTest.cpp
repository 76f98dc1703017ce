// The carousel centring: taps, instant moves and flicks land one child exactly in the middle of the window.

#include "ui/CenterOnChild.h"
#include "widgets/WidgetFixture.h"

#include "widgets/Springs.h"
#include "widgets/UIDragScrollView.h"
#include "widgets/UIScrollView.h"

using namespace widgets;

namespace {

// Eight items 200 units apart in a 720-unit window; item k sits at x = 200k in the grid.
class CenterOnChildTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        carousel = panel("Carousel", 1);
        carousel->SetClipping(UIClipping::SoftClip);
        carousel->SetBaseClipRegion({0, 0, 720, 400});
        view = carousel->gameObject()->AddComponent<UIScrollView>();
        view->movement = UIScrollMovement::Horizontal;
        view->restrictWithinPanel = false;
        grid = object("Grid", carousel->transform());
        for (int k = 0; k < 8; ++k) {
            auto* item = button("Item" + std::to_string(k), grid->transform(), 200.0f * k, 0, 150, 300);
            item->gameObject()->AddComponent<UIDragScrollView>();
            items.push_back(item->gameObject());
        }
        center = grid->AddComponent<CenterOnChild>();
        step();
    }
    // Where item k stands from the window's middle, in interface units.
    float fromMiddle(int k) const {
        return items[static_cast<size_t>(k)]->transform()->localPosition().x +
               carousel->transform()->localPosition().x -
               (carousel->finalClipRegion().x + carousel->transform()->localPosition().x);
    }
    float panelX() const { return carousel->transform()->localPosition().x; }
    bool springing() const {
        auto* s = carousel->GetComponent<SpringPanel>();
        return s && s->enabled();
    }
    bool tap(int screenX) { return center->CenterOnClosestChildAtPosition({static_cast<float>(screenX), 640}); }

    UIPanel* carousel = nullptr;
    UIScrollView* view = nullptr;
    engine::GameObject* grid = nullptr;
    CenterOnChild* center = nullptr;
    std::vector<engine::GameObject*> items;
};

TEST_F(CenterOnChildTest, InstantCentringMovesAtOnceAndLeavesTheArrivedChild) {
    center->CenterOnTransform(items[3]->transform(), true);
    EXPECT_NEAR(fromMiddle(3), 0, 0.01f);
    EXPECT_NEAR(panelX(), -600, 0.01f);
    EXPECT_EQ(center->centeredObject(), items[3]);
    EXPECT_EQ(center->arrivedObject(), items[0]) << "the spring of the first recentring arrived at item 0";
    EXPECT_FALSE(springing());

    // Not one of the children: nothing happens.
    engine::GameObject* stranger = object("Stranger");
    center->CenterOnTransform(stranger->transform(), true);
    EXPECT_EQ(center->centeredObject(), items[3]);
    EXPECT_NEAR(panelX(), -600, 0.01f);
}

TEST_F(CenterOnChildTest, TapsSelectThenConfirmTheChildUnderThem) {
    center->CenterOnTransform(items[3]->transform(), true);
    center->OnStringFinished();

    // The centred, selected item: a confirmation, and nothing moves.
    EXPECT_TRUE(tap(360 + 40));
    step();
    EXPECT_FALSE(springing());
    EXPECT_NEAR(panelX(), -600, 0.01f);

    // The next item: selected and on its way, not yet confirmed.
    EXPECT_FALSE(tap(360 + 190));
    EXPECT_EQ(center->centeredObject(), items[4]);
    EXPECT_TRUE(center->characterWasClicked);
    EXPECT_EQ(center->arrivedObject(), nullptr);
    step(3);
    EXPECT_TRUE(springing());
    // Tapped again while still moving: a confirmation, and the spring goes on.
    EXPECT_TRUE(tap(360 + 800 + static_cast<int>(panelX())));
    step(300);
    EXPECT_FALSE(springing());
    EXPECT_NEAR(fromMiddle(4), 0, 0.05f);
    EXPECT_EQ(center->arrivedObject(), items[4]);
    center->CharacterFocusedFromClick();
    EXPECT_FALSE(center->characterWasClicked);
}

TEST_F(CenterOnChildTest, RecentringPicksWhereTheMomentumWouldStop) {
    struct Case {
        float momentum;
        int expected;
    };
    // The window's middle is 450 units into the row: item 2 is nearest (50 short), item 3 is 150 beyond.
    const Case cases[] = {{0, 2}, {-30, 3}, {60, 1}, {-1000, 7}, {1000, 0}};
    for (const Case& c : cases) {
        center->CenterOnTransform(items[0]->transform(), true);
        view->MoveRelative({-450, 0, 0});
        view->SetCurrentMomentum({c.momentum, 0, 0});
        center->Recenter();
        EXPECT_EQ(center->centeredObject(), items[static_cast<size_t>(c.expected)]) << c.momentum;
        EXPECT_EQ(view->currentMomentum().x, 0.0f);
        step(300);
        EXPECT_NEAR(fromMiddle(c.expected), 0, 0.05f) << c.momentum;
    }
}

TEST_F(CenterOnChildTest, AFlickThroughTouchesSettlesBeyondTheNearestChild) {
    // Drag left 250 units fast: at the release the middle is nearest to item 1, the flick carries it further.
    down(0, 0);
    step();
    for (int i = 1; i <= 5; ++i) {
        move(-50.0f * i, 0);
        step();
    }
    up(-250, 0);
    step();
    EXPECT_NE(center->centeredObject(), items[1]);
    EXPECT_NE(center->centeredObject(), items[0]);
    step(300);
    for (int k = 0; k < 8; ++k) {
        if (center->centeredObject() == items[static_cast<size_t>(k)]) EXPECT_NEAR(fromMiddle(k), 0, 0.05f) << k;
    }
    EXPECT_EQ(center->arrivedObject(), center->centeredObject());
}

TEST_F(CenterOnChildTest, NothingToCentreGivesNoSelection) {
    for (engine::GameObject* item : items)
        item->SetActive(false);
    center->Recenter();
    EXPECT_EQ(center->centeredObject(), nullptr);
    EXPECT_FALSE(tap(360));

    // Without a scroll view above it the helper warns once and switches off.
    auto* loose = object("Loose")->AddComponent<CenterOnChild>();
    object("Child", loose->transform());
    EXPECT_FALSE(loose->enabled());
    EXPECT_FALSE(loose->CenterOnClosestChildAtPosition({360, 640}));
}

} // namespace
