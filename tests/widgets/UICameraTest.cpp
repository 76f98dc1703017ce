/*
 * Checks how UICamera turns pointer, touch and key input into events on interface objects. The
 * fixture places one button with a Recorder on it. Tests feed input through the fixture's helpers,
 * step the engine so the camera handles it, and then read the recorded events in order. The last
 * test instead checks the camera's pixel scale as an engine camera on the same object changes,
 * goes away and is replaced.
 */
#include "WidgetFixture.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "widgets/IUIEventHandler.h"
#include "widgets/UIButton.h"
#include "widgets/UICamera.h"

#include <vector>

using namespace widgets;

namespace {

// Records the events an object receives.
struct Recorder : engine::Behaviour, IUIEventHandler {
    std::vector<std::string> events;
    // Sums the movement of every drag event and stays out of the event list, whose length would
    // otherwise depend on the number of moves. Clearing the events does not reset it.
    engine::Vector2 dragged;
    void OnPress(bool p) override { events.push_back(p ? "press" : "release"); }
    void OnClick() override { events.push_back("click"); }
    void OnHover(bool o) override { events.push_back(o ? "hover" : "unhover"); }
    void OnDragStart() override { events.push_back("dragstart"); }
    void OnDrag(engine::Vector2 d) override { dragged += d; }
    void OnDragEnd() override { events.push_back("dragend"); }
    void OnDrop(engine::GameObject*) override { events.push_back("drop"); }
    void OnSelect(bool s) override { events.push_back(s ? "select" : "deselect"); }
};

class UICameraTest : public WidgetFixture {
protected:
    void SetUp() override {
        // The base goes first, since the lines below need the interface camera and the button
        // helper.
        WidgetFixture::SetUp();
        // Centred on the origin, so (-60, 0) lies on the button and (300, 300) well off it.
        engine::GameObject* go = button("Button", nullptr, 0, 0, 200, 100)->gameObject();
        rec = go->AddComponent<Recorder>();
        // Both limits are fixed here so the distances in the tests have a known meaning: a slide
        // of 30 stays a tap, one of 120 is a drag.
        UICamera::current()->touchDragThreshold = 40;
        UICamera::current()->touchClickThreshold = 40;
    }
    // Plays one straight gesture and returns only the events it caused. With zero steps there is
    // no move between press and release.
    std::vector<std::string> pressAndRelease(engine::Vector2 from, engine::Vector2 to, int steps) {
        rec->events.clear();
        down(from.x, from.y);
        step();
        for (int i = 1; i <= steps; ++i) {
            // Moves are evenly spaced with a frame each. From -60 to 60 in four steps the pointer
            // visits -30, 0, 30 and 60, passing the threshold of 40 at the second.
            move(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
            step();
        }
        up(to.x, to.y);
        step(2);
        std::vector<std::string> out;
        // Hover and selection depend on where the pointer and the selection were before, so they
        // are left out to keep the cases independent of their order.
        for (auto& e : rec->events)
            if (e != "select" && e != "deselect" && e != "hover" && e != "unhover") out.push_back(e);
        return out;
    }
    Recorder* rec = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(UICameraTest, TapsClickAndDragsBeyondTheThresholdCancelTheClick) {
    struct Case {
        const char* what;
        engine::Vector2 from, to;
        Events expected;
    } cases[] = {
        {"tap", {0, 0}, {0, 0}, {"press", "release", "click"}},
        {"small slide", {0, 0}, {30, 0}, {"press", "release", "click"}},
        {"drag", {-60, 0}, {60, 0}, {"press", "dragstart", "dragend", "release"}},
        {"drag out and back", {0, 0}, {0, 0}, {}}, // filled below
        {"release outside", {0, 0}, {300, 300}, {"press", "dragstart", "dragend", "release"}},
        {"miss", {400, 400}, {400, 400}, {}},
    };
    for (auto& c : cases) {
        // A straight line cannot describe a path that returns, so this gesture is played by hand
        // after the loop.
        if (std::string(c.what) == "drag out and back") continue;
        EXPECT_EQ(pressAndRelease(c.from, c.to, 4), c.expected) << c.what;
    }
    // A drag that returns to where it began is still a drag, not a click.
    rec->events.clear();
    down(0, 0);
    step();
    // Going 90 out passes the threshold. Coming back to the start must not turn the drag into a
    // click again.
    move(90, 0);
    step();
    move(0, 0);
    step();
    up(0, 0);
    step(2);
    EXPECT_EQ(std::count(rec->events.begin(), rec->events.end(), "click"), 0);
    EXPECT_GT(rec->dragged.x, 80.0f - 1);
}

TEST_F(UICameraTest, TouchesThatBeginOnTheInterfaceAreMarked) {
    // Two fingers go down in the same frame, so each touch has to be marked by its own starting
    // point.
    down(0, 0, 0);
    down(300, 500, 1); // empty space
    step();
    engine::Touch onUi, offUi;
    ASSERT_TRUE(engine::Input::TryGetTouch(0, onUi));
    ASSERT_TRUE(engine::Input::TryGetTouch(1, offUi));
    EXPECT_TRUE(onUi.overUI);
    EXPECT_FALSE(offUi.overUI);
    // Both fingers are lifted so that no touch stays open at the end.
    up(0, 0, 0);
    up(300, 500, 1);
    step(2);
}

TEST_F(UICameraTest, ButtonsRunTheirBindingsOnlyWhenEnabled) {
    auto* b = rec->gameObject()->AddComponent<UIButton>();
    int clicks = 0;
    EventDelegate::Add(b->onClick, [&] { ++clicks; });
    pressAndRelease({0, 0}, {0, 0}, 0);
    EXPECT_EQ(clicks, 1);
    b->SetIsEnabled(false);
    EXPECT_EQ(b->state(), UIButtonState::Disabled);
    pressAndRelease({0, 0}, {0, 0}, 0);
    EXPECT_EQ(clicks, 1);
    b->SetIsEnabled(true);
    // The binding survives being disabled: the same delegate runs again without being added anew.
    pressAndRelease({0, 0}, {0, 0}, 0);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UICameraTest, BackKeyAndMouseHover) {
    int backs = 0;
    auto sub = UICamera::onBackKey().Subscribe([&] { ++backs; });
    engine::InputEvent k;
    k.type = engine::InputEvent::Type::KeyDown;
    k.key = engine::KeyCode::Escape;
    engine::Input::Push(k);
    step();
    EXPECT_EQ(backs, 1);

    rec->events.clear();
    // Each position needs its own frame, or the pointer would never be seen resting on the button.
    // x = 500 is far beyond its right edge at 100.
    move(0, 0); // the mouse with no button down
    step();
    move(500, 0);
    step();
    EXPECT_EQ(rec->events, (Events{"hover", "unhover"}));
}

TEST_F(UICameraTest, TheScaleFollowsAnOrthographicCameraOnItsObjectAsCamerasComeAndGo) {
    UICamera* cam = UICamera::current();
    ASSERT_NE(cam, nullptr);
    auto* view = cam->gameObject()->GetComponent<engine::Camera>();
    ASSERT_NE(view, nullptr);
    // The scale the interface camera gives by its own size, expected whenever no orthographic
    // camera sits on its object.
    const float own = 640 / cam->orthographicSize; // half the 1280-pixel screen
    view->orthographic = true;
    view->orthographicSize = 320;
    // Half the screen height over the camera's size: 640 / 320 = 2, and likewise 1 at size 640 and
    // 4 at size 160.
    EXPECT_FLOAT_EQ(cam->pixelsPerWorldUnit(), 2);
    view->orthographicSize = 640;
    EXPECT_FLOAT_EQ(cam->pixelsPerWorldUnit(), 1);
    view->orthographic = false;
    EXPECT_FLOAT_EQ(cam->pixelsPerWorldUnit(), own);
    view->orthographic = true;
    // Destroyed while still orthographic, so the fallback must come from the camera being gone and
    // not from its setting. The pointer must not be used after this.
    engine::DestroyImmediate(view);
    EXPECT_FLOAT_EQ(cam->pixelsPerWorldUnit(), own);
    // Nothing tells the interface camera about the newcomer, so it has to notice the component by
    // itself.
    auto* another = cam->gameObject()->AddComponent<engine::Camera>();
    another->orthographic = true;
    another->orthographicSize = 160;
    EXPECT_FLOAT_EQ(cam->pixelsPerWorldUnit(), 4);
}

} // namespace
