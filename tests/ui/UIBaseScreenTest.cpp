// The screen base: colliders switched off while covered, the order of a hide, handlers kept while shown.

#include "ScreenFixture.h"

#include "engine/Event.h"
#include "widgets/UIButton.h"
#include "widgets/UICollider.h"

using namespace uitest;

namespace {

// Checks the screen base on screens built by hand, through the focus calls, the hide path and the
// handlers tied to being shown. The first test creates its child objects before Init, because the
// collider list it counts is ready after that call. The other screen tests use a Probe and read
// the fixture's journal or a local counter, so they see the order and number of callbacks as well
// as the final state. The last test needs no screen, since the proportion check is static.
class UIBaseScreenTest : public ScreenFixture {};

TEST_F(UIBaseScreenTest, FocusLostTwiceAndGainedOnceRestoresTheCollidersAsTheyWere) {
    engine::GameObject* go = engine::GameObject::Create("Screen");
    auto* screen = go->AddComponent<UIBaseScreen>();
    engine::GameObject* on = engine::GameObject::Create("On", go->transform());
    auto* onArea = on->AddComponent<widgets::UICollider>();
    auto* onButton = on->AddComponent<widgets::UIButton>();
    engine::GameObject* off = engine::GameObject::Create("Off", go->transform());
    auto* offArea = off->AddComponent<widgets::UICollider>();
    auto* offButton = off->AddComponent<widgets::UIButton>();
    offArea->SetEnabled(false);
    // A hidden part is left alone.
    engine::GameObject* hidden = engine::GameObject::Create("Hidden", go->transform());
    hidden->AddComponent<widgets::UICollider>();
    hidden->SetActive(false);
    screen->Init();
    // On and Off count even though Off's collider is disabled; only the inactive object is left
    // out, which makes two of three.
    ASSERT_EQ(screen->colliders.size(), 2u);
    screen->Show();

    onButton->SetState(widgets::UIButtonState::Pressed, true);
    offButton->SetState(widgets::UIButtonState::Pressed, true);
    screen->LooseFocus();
    EXPECT_FALSE(onArea->enabled());
    // The second loss arrives when both colliders are already off. Recording their states again
    // here would remember On as disabled, and the single GainFocus would then leave it dead.
    screen->LooseFocus();
    screen->GainFocus();
    EXPECT_TRUE(onArea->enabled());
    EXPECT_FALSE(offArea->enabled());
    EXPECT_EQ(onButton->state(), widgets::UIButtonState::Normal);
    EXPECT_EQ(offButton->state(), widgets::UIButtonState::Pressed) << "a collider that was off keeps its button";
}

TEST_F(UIBaseScreenTest, AHideWithoutAnimationRunsPrepareHideHideAndClosedInThatOrder) {
    Probe* p = Make("Plain");
    p->Show();
    journal.clear();
    p->Closed = [this] { journal.push_back("Closed"); };
    p->TryHide();
    EXPECT_EQ(journal, (std::vector<std::string>{"Plain PrepareHide", "Plain Hide", "Closed"}));
    EXPECT_FALSE(p->isActive());
    // Closed runs once: a later Hide without it runs nothing more.
    journal.clear();
    p->Hide();
    EXPECT_EQ(journal, std::vector<std::string>{"Plain Hide"});
}

TEST_F(UIBaseScreenTest, AClosedSetWhileInactiveRunsAtTheNextHide) {
    Probe* p = Make("Later");
    int closed = 0;
    p->Closed = [&] { ++closed; };
    // Setting the callback on an inactive screen does not fire it; it waits for the next Hide.
    EXPECT_EQ(closed, 0);
    p->Hide();
    EXPECT_EQ(closed, 1);
}

TEST_F(UIBaseScreenTest, HandlersKeptWhileShownGoWhenTheScreenHidesOrIsDestroyed) {
    engine::Event<> profileChanged;
    int calls = 0;
    Probe* p = Make("Listening");
    p->Show();
    p->KeepWhileShown(profileChanged.Subscribe([&] { ++calls; }));
    profileChanged.Raise();
    p->TryHide();
    profileChanged.Raise();
    EXPECT_EQ(calls, 1);

    p->Show();
    p->KeepWhileShown(profileChanged.Subscribe([&] { ++calls; }));
    // Destroys the screen while it is still shown, so no hide can drop the handler first. The
    // raise that follows must leave the count at 1.
    engine::DestroyImmediate(p->gameObject());
    profileChanged.Raise();
    EXPECT_EQ(calls, 1);
}

TEST_F(UIBaseScreenTest, OutOfProportionMeansTallerThanSixteenByNine) {
    // The limit itself is not tall: 1920 / 1080 is 1.78, exactly 16:9, and gives false, while 2340
    // / 1080 is 2.17 and gives true. A zero in either dimension gives false.
    struct Case {
        int w, h;
        bool tall;
    } cases[] = {{1080, 1920, false}, {1080, 2340, true}, {1536, 2048, false}, {1080, 0, false}, {0, 1920, false}};
    for (const Case& c : cases)
        EXPECT_EQ(UIBaseScreen::IsOutOfProportion(c.w, c.h), c.tall) << c.w << "x" << c.h;
}

} // namespace
