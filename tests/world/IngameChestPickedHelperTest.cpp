/*
 * Drives the chest notice by hand and checks its label, its visibility and the moment its static
 * event fires. The fixture builds a panel with two half-second animations and a 0.8 second delay,
 * and its subscription records how often and when the event came. Show reads the chest bits from
 * GameStats, so a test sets them first and then lets engine time run.
 */
#include "WorldFixture.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "widgets/UILabel.h"
#include "world/IngameChestPickedHelper.h"

using namespace worldtest;

namespace {

class IngameChestPickedHelperTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto* screen = engine::GameObject::Create("IngameUI");
        helper = screen->AddComponent<IngameChestPickedHelper>();
        panel = engine::GameObject::Create("ChestNotice", screen->transform());
        auto* icon = engine::GameObject::Create("Icon", panel->transform());
        helper->iconAnim = icon->AddComponent<engine::Animation>();
        helper->iconAnim->clip = clip("icon", 0.5f);
        auto* bg = engine::GameObject::Create("Bg", panel->transform());
        helper->bgAnim = bg->AddComponent<engine::Animation>();
        helper->bgAnim->clip = clip("bg", 0.5f);
        auto* label = engine::GameObject::Create("Number", panel->transform());
        helper->numberLbl = label->AddComponent<widgets::UILabel>();
        helper->parent = panel;
        helper->delay = 0.8f;
        // Called once the panel, label and animations are wired. The first test relies on the
        // panel being hidden from here on.
        helper->Awake();
        raised = IngameChestPickedHelper::OnPickedChest().Subscribe([this] {
            ++events;
            eventAt = engine::Time::time();
        });
    }
    // A clip with a name and a length but no curves, since the tests depend only on how long it
    // lasts.
    static std::shared_ptr<engine::AnimationClip> clip(const char* name, float seconds) {
        auto c = std::make_shared<engine::AnimationClip>();
        c->name = name;
        c->SetLength(seconds);
        return c;
    }
    IngameChestPickedHelper* helper = nullptr;
    engine::GameObject* panel = nullptr;
    engine::Subscription raised;
    int events = 0;
    float eventAt = 0;
};

TEST_F(IngameChestPickedHelperTest, ChestCountsFromTheBitSet) {
    struct Case {
        int bits, chests;
    };
    // Each set bit is one chest, so 3 (binary 11) gives 2 and 0x7fffffff gives 31. A negative
    // value counts as none, although -1 has every bit set.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{3, 2}, Case{0x7fffffff, 31}, Case{-1, 0}, Case{1 << 30, 1}})
        EXPECT_EQ(IngameChestPickedHelper::CountChests(c.bits), c.chests) << c.bits;
}

TEST_F(IngameChestPickedHelperTest, TheFirstChestCountsUpFromZeroAndTheEventComesOnceAfterTheDelay) {
    EXPECT_FALSE(panel->activeSelf());
    GameStats::Instance().SetChestPickups(1);
    const float shownAt = engine::Time::time();
    helper->Show();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(helper->numberLbl->text(), "x0");
    eng.RunSeconds(0.6);
    // 0.6 seconds is past the 0.5 second icon clip but short of the 0.8 second delay, so the
    // number has changed and the event is still due.
    EXPECT_EQ(helper->numberLbl->text(), "x1"); // after the icon's clip
    EXPECT_EQ(events, 0);
    eng.RunSeconds(0.3);
    EXPECT_EQ(events, 1);
    // Two frames of slack at 60 frames a second, because the event can only fire on a frame.
    EXPECT_NEAR(eventAt - shownAt, 0.8f, 2.0f / 60);
    eng.RunSeconds(1.0);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(events, 1);
}

TEST_F(IngameChestPickedHelperTest, ADelayLongerThanTheAnimationsStillRaisesOnce) {
    helper->delay = 2.5f;
    GameStats::Instance().SetChestPickups(3);
    helper->Show();
    // Bits 3 mean two chests, so the label starts one lower at x1 and moves on to x2.
    EXPECT_EQ(helper->numberLbl->text(), "x1");
    eng.RunSeconds(1.2);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(helper->numberLbl->text(), "x2");
    // At 1.2 seconds the panel is already hidden and the 2.5 second delay still runs, so hiding
    // the panel must not cancel the event. It has come by 2.7 seconds.
    EXPECT_EQ(events, 0);
    eng.RunSeconds(1.5);
    EXPECT_EQ(events, 1);
    eng.RunSeconds(1.0);
    EXPECT_EQ(events, 1);
}

} // namespace
