// Every button kind sends its message; two play buttons in one frame start one transition.

#include "ScreenFixture.h"

#include "services/MySDKManager.h"
#include "ui/UIBasicButton.h"
#include "ui/UIButtonChangeScreen.h"
#include "ui/UIButtonGame.h"
#include "ui/UIButtonOverlayOff.h"
#include "ui/UIPlayGameButton.h"

#include <cmath>

using namespace uitest;

namespace {

// Presses each button through its handler methods and reads the result from the screen controller,
// the tracked events or a counting subclass. SetUp subscribes to the tracking event, so a press
// that tracks leaves its action name in the events list. Screens must be made before a button can
// open them, and most checks compare the controller's stack or popup queue after a press. The play
// buttons also share a static transition flag, which links one button to another and one test to
// the next.
class UIButtonsTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The flag is static and outlives a test; left set by an earlier one, it would make the
        // play buttons here ignore their clicks.
        UIPlayGameButton::s_IsTransitioningToGame = false;
        tracked = MySDKManager::OnTracked().Subscribe([this](const std::string&, const KVItems& kv) {
            // An event without a ui_action is still recorded, as "?", so an unexpected event shows
            // up in the comparisons.
            events.push_back(kv.count("ui_action") ? kv.at("ui_action") : "?");
        });
    }
    template <class T> T* Button(const char* name = "Button") {
        engine::GameObject* go = engine::GameObject::Create(name);
        return go->AddComponent<T>();
    }
    engine::Subscription tracked;
    std::vector<std::string> events;
};

// Records which Send overload ran and with what value, since a sender has one for plain triggers
// and one that carries the pressed state.
class CountingSender : public UIButtonSender {
public:
    std::vector<std::string> sent;
    void Send() override { sent.push_back("send"); }
    void Send(bool pressed) override { sent.push_back(pressed ? "pressed" : "released"); }
};

class CountingButton : public UIBasicButton {
public:
    int sent = 0;
    void Send() override { ++sent; }
};

TEST_F(UIButtonsTest, TheTriggerPicksTheHandlerThatSends) {
    using T = UIBasicButton::Trigger;
    // The two kinds differ on the press triggers. With OnPress a basic button sends once, on the
    // press, while a sender reports both press and release; with OnRelease the basic button sends
    // once and the sender stays silent.
    struct Case {
        T trigger;
        int basic;                       // sends of a basic button for click, over, out, press, release
        std::vector<std::string> sender; // what a sender sends for the same five calls
    } cases[] = {
        {T::OnClick, 1, {"send"}},    {T::OnMouseOver, 1, {"send"}},
        {T::OnMouseOut, 1, {"send"}}, {T::OnPress, 1, {"pressed", "released"}},
        {T::OnRelease, 1, {}},
    };
    for (const Case& c : cases) {
        auto* basic = Button<CountingButton>();
        auto* sender = Button<CountingSender>();
        basic->trigger = c.trigger;
        sender->trigger = c.trigger;
        // Both go through the handler interface and get the same five calls, so a difference in
        // the counts comes from the trigger alone.
        for (widgets::IUIEventHandler* h :
             {static_cast<widgets::IUIEventHandler*>(basic), static_cast<widgets::IUIEventHandler*>(sender)}) {
            h->OnClick();
            h->OnHover(true);
            h->OnHover(false);
            h->OnPress(true);
            h->OnPress(false);
        }
        EXPECT_EQ(basic->sent, c.basic) << static_cast<int>(c.trigger);
        EXPECT_EQ(sender->sent, c.sender) << static_cast<int>(c.trigger);
    }
}

TEST_F(UIButtonsTest, EveryChangeScreenKindSendsItsMessage) {
    using K = UIButtonChangeScreen::ScreenChangeType;
    Make("FrontUI");
    Make("CharacterScreen");
    Make("A");
    Make("B");
    screens->PushScreen("FrontUI");
    auto press = [&](K kind, const char* name) {
        auto* b = Button<UIButtonChangeScreen>();
        b->screenChangeType = kind;
        b->ScreenNameToOpen = name;
        b->OnClick();
    };
    press(K::PushScreen, "CharacterScreen");
    EXPECT_EQ(screens->screenStack(), (Stack{"FrontUI", "CharacterScreen"}));
    press(K::SwitchScreen, "FrontUI");
    EXPECT_EQ(screens->GetTopScreenName(), "FrontUI");
    press(K::QueuePopup, "A");
    EXPECT_EQ(screens->popupQueue(), Stack{"A"});
    press(K::PushPopup, "B");
    // A pushed popup goes in front of the queued one, so B stands before A. The close that follows
    // names A and takes it from behind B, leaving the front popup in place.
    EXPECT_EQ(screens->popupQueue(), (Stack{"B", "A"}));
    press(K::ClosePopup, "A"); // a popup's own close button names it
    EXPECT_EQ(screens->popupQueue(), Stack{"B"});
    press(K::None, "A");
    EXPECT_EQ(screens->popupQueue(), Stack{"B"});
    // Six presses leave one event although none of the buttons was given a trackUiAction.
    EXPECT_EQ(events, std::vector<std::string>{"click_character"});
    // An empty name is an error; the controller ignores it.
    press(K::PushScreen, "");
    EXPECT_EQ(NewErrors(), 1);
    EXPECT_EQ(screens->GetTopScreenName(), "FrontUI");
}

TEST_F(UIButtonsTest, AChangeScreenButtonTracksAndAnUnusedOneDoesNothing) {
    Make("FrontUI");
    auto* b = Button<UIButtonChangeScreen>();
    b->ScreenNameToOpen = "FrontUI";
    b->trackUiAction = "click_home";
    // With useSend off the click is dropped before both effects: nothing is tracked and the stack
    // stays empty, which reads as an empty top name.
    b->useSend = false;
    b->OnClick();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(screens->GetTopScreenName(), "");
    b->useSend = true;
    b->OnClick();
    EXPECT_EQ(events, std::vector<std::string>{"click_home"});
    EXPECT_EQ(screens->GetTopScreenName(), "FrontUI");
}

TEST_F(UIButtonsTest, AGameButtonWithoutARunControllerFallsBackToTheGameOverScreen) {
    Make("FrontUI");
    Make("GameoverUI");
    // The derived game over button runs through the same steps as the plain one. Each pass
    // switches back to FrontUI first, or the second would start on the GameoverUI left by the
    // first.
    for (UIButtonGame* b : {Button<UIButtonGame>(), static_cast<UIButtonGame*>(Button<UIGameOverScreenButton>())}) {
        screens->SwitchScreen("FrontUI");
        b->messageType = UIButtonGame::GameMessage::RestartFromPause;
        b->OnClick();
        EXPECT_EQ(screens->GetTopScreenName(), "FrontUI");
        b->messageType = UIButtonGame::GameMessage::StartNewRun;
        b->OnClick();
        EXPECT_EQ(screens->GetTopScreenName(), "GameoverUI");
    }
    // Four presses in all, two for each button, log two errors.
    EXPECT_EQ(NewErrors(), 2);
}

TEST_F(UIButtonsTest, TwoPlayButtonsInOneFrameStartOneTransition) {
    Make("FrontUI", 0.5f);
    Probe* ingame = Make("IngameUI");
    screens->PushScreen("FrontUI");
    Seconds(0.6f);
    auto* first = Button<UIPlayGameButton>("First");
    auto* second = Button<UIPlayGameButton>("Second");
    first->sourceScreenName = second->sourceScreenName = "main_panel";
    // The first click sets the shared flag and tracks click_go. The second finds the flag set and
    // does neither, so there is one event now and one show of IngameUI after the wait.
    first->OnClick();
    second->OnClick();
    EXPECT_TRUE(UIPlayGameButton::s_IsTransitioningToGame);
    EXPECT_EQ(events, std::vector<std::string>{"click_go"});
    Seconds(0.6f);
    EXPECT_FALSE(UIPlayGameButton::s_IsTransitioningToGame);
    EXPECT_EQ(ingame->shows, 1);
    EXPECT_EQ(screens->screenStack(), (Stack{"FrontUI", "IngameUI"}));
}

TEST_F(UIButtonsTest, APlayButtonNeverGoesDeadAfterARefusedPush) {
    Make("PauseUI");
    Make("IngameUI");
    screens->SwitchScreen("PauseUI");
    auto* play = Button<UIPlayGameButton>();
    play->OnClick(); // "IngameUI" over "PauseUI" is refused
    // One frame is enough to clear the flag after the refusal. If it stayed set, every play button
    // would be blocked, as they all read the same static.
    Steps(1);
    EXPECT_FALSE(UIPlayGameButton::s_IsTransitioningToGame);
    EXPECT_EQ(screens->GetTopScreenName(), "PauseUI");
    // Locked: no transition and no event.
    play->sourceScreenName = "main_panel";
    play->SetLocked(true);
    play->OnClick();
    EXPECT_FALSE(UIPlayGameButton::s_IsTransitioningToGame);
    // The list covers the whole test, so it also shows that the earlier click, made without a
    // source name, tracked nothing.
    EXPECT_TRUE(events.empty());
}

TEST_F(UIButtonsTest, APressedFillIsThirtyDarkerInEachColour) {
    // Each colour channel loses 30 of 255 and stops at zero: 20 becomes 0, 100 becomes 70 and 255
    // becomes 225. Alpha stays at 200.
    const engine::Color c = UIButtonOverlayOff::Darkened(engine::Color::FromBytes(20, 100, 255, 200));
    // Rounds instead of truncating, because a channel stored as a float can come back slightly
    // under its byte value.
    auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    EXPECT_EQ((std::vector<int>{byte(c.r), byte(c.g), byte(c.b), byte(c.a)}), (std::vector<int>{0, 70, 225, 200}));
}

} // namespace
