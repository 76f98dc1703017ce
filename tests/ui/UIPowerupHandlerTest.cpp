// The power-up timers: slots laid out newest first, rows of two following the list index and sides following the
// slot; the closing phase hides the bar and pulses the icon; the double multiplier's pulse hands the multiplier
// label back to the booster colour when the booster is on.

#include "InRunFixture.h"

#include "ui/IngameScreen.h"
#include "ui/UIPowerupHelper.h"
#include "widgets/UIAnchor.h"
#include "widgets/UILabel.h"
#include "widgets/UIProgressBar.h"
#include "widgets/UISprite.h"

#include <vector>

namespace {

// Drives the power-up timers of a freshly built in-run screen: registers or clears power-ups in
// GameStats, steps frames, then reads what the slots show. GameStats holds the active power-ups
// and UIPowerupHandler turns them into slots during a step, so a check made before the step would
// see the old layout. SetUp gives the types used here a single duration of 10, which the slider
// checks count on.
class UIPowerupHandlerTest : public InRunFixture {
protected:
    void SetUp() override {
        InRunFixture::SetUp();
        for (PropType t : {PropType::coinmagnet, PropType::supershoes, PropType::doubleMultiplier}) {
            Upgrade u;
            u.durations = {10};
            Upgrades::upgrades[t] = u;
        }
        screenGo = Build("Prefabs/screens/IngameUI");
        ASSERT_NE(screenGo, nullptr);
        screen = screenGo->GetComponent<IngameScreen>();
        handler = Find<UIPowerupHandler>(screenGo, "PowerupTimers");
        ASSERT_NE(handler, nullptr);
    }
    // at() throws for a slot that does not exist, so a missing slot fails the test instead of
    // reading past the list.
    UIPowerupHelper* Slot(size_t i) { return handler->_powerupSlots.at(i).get(); }

    engine::GameObject* screenGo = nullptr;
    IngameScreen* screen = nullptr;
    UIPowerupHandler* handler = nullptr;
};

TEST_F(UIPowerupHandlerTest, SlotsFollowTheActivePowerupsNewestFirst) {
    using Side = widgets::UIAnchorSide;
    struct Expect {
        Side side;
        // On the left x is 26 + 90 / 2 = 71; on the right the bar's 160 comes on top, -(71 + 160)
        // = -231. With three active, the newest has list index 2 and so row 1 at y 107, while
        // indices 1 and 0 share row 0 at y 11.
        float x, y;
        PropType type;
    };
    // active is in order of registration and slots in order of slot index, so the two run in
    // opposite directions. The cases go from one to three and back to one; the way back is what
    // leaves slots to park.
    struct Case {
        std::vector<PropType> active;
        std::vector<Expect> slots;
    };
    // Icon background 90 high and 90 wide, bar background 160 wide, 26 from the edge, 5 from the bottom.
    const std::vector<Case> cases = {
        {{PropType::coinmagnet}, {{Side::BottomLeft, 71, 11, PropType::coinmagnet}}},
        {{PropType::coinmagnet, PropType::supershoes, PropType::doubleMultiplier},
         {{Side::BottomLeft, 71, 90 + 17, PropType::doubleMultiplier},
          {Side::BottomRight, -231, 11, PropType::supershoes},
          {Side::BottomLeft, 71, 11, PropType::coinmagnet}}},
        {{PropType::supershoes}, {{Side::BottomLeft, 71, 11, PropType::supershoes}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active.size());
        GameStats::Instance().ClearPowerups();
        for (PropType t : c.active)
            GameStats::Instance().RegisterPowerup(t);
        Step();
        for (size_t s = 0; s < c.slots.size(); ++s) {
            SCOPED_TRACE(s);
            UIPowerupHelper* slot = Slot(s);
            EXPECT_TRUE(slot->gameObject()->activeSelf());
            EXPECT_EQ(slot->anchor->side, c.slots[s].side);
            EXPECT_FLOAT_EQ(slot->container->localPosition().x, c.slots[s].x);
            EXPECT_FLOAT_EQ(slot->container->localPosition().y, c.slots[s].y);
            EXPECT_EQ(slot->icon->spriteName(), UIPowerupHelper::IconName(c.slots[s].type));
        }
        // Slots no longer needed are parked, not destroyed.
        for (size_t s = c.slots.size(); s < handler->_powerupSlots.size(); ++s)
            EXPECT_FALSE(Slot(s)->gameObject()->activeSelf());
    }
    // Four slots are made hidden before the run; three at once need no more.
    EXPECT_EQ(handler->_powerupSlots.size(), 4u);
}

TEST_F(UIPowerupHandlerTest, ClosingPhaseHidesTheBarAndPulsesTheIcon) {
    auto prop = GameStats::Instance().RegisterPowerup(PropType::coinmagnet);
    Step(2);
    UIPowerupHelper* slot = Slot(0);
    EXPECT_FLOAT_EQ(slot->slider->value(), 1);
    // A negative timeLeft is the closing phase. The grey falls to 0.5 at -0.25 and is back at 1 at
    // -0.5; halfway down, at -0.125, it is 1 - 2 * 0.125 = 0.75.
    struct Case {
        float timeLeft;
        bool bar;
        float grey;
    };
    const Case cases[] = {{5, true, 1}, {-0.125f, false, 0.75f}, {-0.25f, false, 0.5f}, {-0.5f, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeLeft);
        prop->timeLeft = c.timeLeft;
        Step();
        EXPECT_EQ(slot->slider->gameObject()->activeSelf(), c.bar);
        EXPECT_NEAR(slot->icon->color().r, c.grey, 1e-4f);
        EXPECT_NEAR(slot->iconBG->color().g, c.grey, 1e-4f);
        // 5 left of 10 fills half the bar. A hidden bar's value does not matter and is not
        // checked.
        if (c.bar) EXPECT_FLOAT_EQ(slot->slider->value(), 0.5f);
    }
}

TEST_F(UIPowerupHandlerTest, DoubleMultiplierPulseEndsInTheColourOfTheMoment) {
    for (bool booster : {false, true}) {
        SCOPED_TRACE(booster);
        GameStats::Instance().SetScoreBooster5Activated(booster);
        GameStats::Instance().RegisterPowerup(PropType::doubleMultiplier);
        StepSeconds(0.3f);
        const engine::Color pulsing = screen->multiplierLabel->color();
        // Shows that the pulse had begun. Otherwise the pass without the booster could end in the
        // original colour just because the label never changed.
        EXPECT_NE(pulsing, IngameScreen::MULTIPLIER_LABEL_ORIGINAL_COLOR);
        GameStats::Instance().ClearPowerups();
        Step();
        EXPECT_EQ(screen->multiplierLabel->color(),
                  booster ? IngameScreen::SCOREBOOSTER_ACTIVE_COLOR : IngameScreen::MULTIPLIER_LABEL_ORIGINAL_COLOR);
    }
}

} // namespace
