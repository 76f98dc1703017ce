/*
 * Drives the immediate-mode GUI through a real engine. Each test registers a handler that issues
 * the controls, pushes input events, and steps the engine so the handler runs against them.
 * Results come back through variables the handler captures and through the list of controls from
 * the last pass. GUI and Input keep static state, so the fixture resets input around each test and
 * removes the handler afterwards. Layout counts from the top-left while pointer events count from
 * the bottom, so heights are flipped on the way in.
 */
#include "widgets/GUI.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <memory>

using widgets::GUI;
using widgets::GUILayout;

namespace {

class GUITest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::Reset();
        engine::Input::SetVirtualFingerEnabled(false);
        eng = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        // The handler captures locals of the test body, which are gone by now, so it must be
        // removed before anything can run it again. Zero means none was registered.
        if (handler) GUI::RemoveOnGUI(handler);
        eng.reset();
        engine::Input::Reset();
        engine::Input::SetVirtualFingerEnabled(true);
    }
    // A press and release at a point given from the top-left, as the GUI lays out.
    void Tap(engine::Vector2 topLeft) {
        // Only y is flipped: a point 90 below the top becomes height - 90.
        const engine::Vector2 p(topLeft.x, engine::Screen::height() - topLeft.y);
        engine::Input::Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, 0, p));
        // Press and release get a frame each, so the GUI sees the button held before it is let go.
        eng->Step();
        engine::Input::Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerUp, 0, p));
        eng->Step();
    }
    std::unique_ptr<engine::Engine> eng;
    int handler = 0;
};

TEST_F(GUITest, AButtonAnswersTheReleaseOfAPressThatBeganOnItUnderTheScalingMatrix) {
    int clicks = 0;
    handler = GUI::AddOnGUI([&] {
        // Doubles, then moves by (10, 20), so the 100 by 40 button covers 200 by 80 pixels on
        // screen.
        GUI::matrix = engine::Matrix4x4::TRS({10, 20, 0}, engine::Quaternion::identity(), {2, 2, 1});
        if (GUI::Button(engine::Rect(0, 0, 100, 40), "Go")) ++clicks;
    });
    eng->Step();
    ASSERT_EQ(GUI::lastPass().size(), 1u);
    EXPECT_EQ(GUI::lastPass()[0].rect, engine::Rect(10, 20, 200, 80)); // on screen: scaled and moved
    // Maps back to ((150 - 10) / 2, (90 - 20) / 2) = (70, 35), inside the button. Without the
    // matrix, x = 150 would miss it.
    Tap({150, 90});
    EXPECT_EQ(clicks, 1);
    // Inside the unscaled rectangle but left of and above the drawn one, so a hit test that
    // ignored the matrix would count it.
    Tap({5, 5}); // outside
    EXPECT_EQ(clicks, 1);
    // Pressed on it, released elsewhere: no click.
    engine::Input::Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, 0, {50, 900}));
    eng->Step();
    engine::Input::Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerUp, 0, {500, 100}));
    eng->Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(GUITest, AWindowFollowsAPressHeldInItsDragAreaOnly) {
    engine::Rect window(50, 40, 300, 200);
    handler = GUI::AddOnGUI([&] {
        GUI::matrix = engine::Matrix4x4::TRS({0, 0, 0}, engine::Quaternion::identity(), {2, 2, 1});
        // The caller owns the window's rectangle: the returned one must be stored and passed in
        // again next pass, or the drag would be lost.
        window = GUI::Window(
            7, window, [](int) { GUI::DragWindow(engine::Rect(0, 0, 300, 30)); }, "W");
    });
    eng->Step();
    auto pointer = [&](engine::InputEvent::Type type, engine::Vector2 topLeft) {
        engine::Input::Push(engine::InputEvent::Pointer(type, 0, {topLeft.x, engine::Screen::height() - topLeft.y}));
        eng->Step();
    };
    using T = engine::InputEvent::Type;
    // Held in the top 30 units (60 pixels on screen): the window follows, in its own units.
    pointer(T::PointerDown, {200, 100});
    // The press at (200, 100) is (100, 50) in GUI units, or (50, 10) within the window, so it
    // falls in the drag strip.
    pointer(T::PointerMove, {240, 160});
    pointer(T::PointerMove, {260, 180});
    // The pointer went 60 right and 80 down in pixels, which is 30 and 40 units: 50 + 30 and 40 +
    // 40.
    EXPECT_EQ(window, engine::Rect(80, 80, 300, 200));
    pointer(T::PointerUp, {260, 180});
    pointer(T::PointerMove, {400, 400}); // released: no more following
    EXPECT_EQ(window, engine::Rect(80, 80, 300, 200));
    // A press lower in the window moves nothing.
    pointer(T::PointerDown, {300, 300});
    // This press is at (150, 150) in units, 70 below the moved window's top and so under the
    // 30-unit strip.
    pointer(T::PointerMove, {350, 380});
    pointer(T::PointerUp, {350, 380});
    EXPECT_EQ(window, engine::Rect(80, 80, 300, 200));
}

TEST_F(GUITest, LayoutStacksControlsAndATextFieldTakesTypedTextOnceFocused) {
    std::string name = "ab";
    handler = GUI::AddOnGUI([&] {
        GUILayout::BeginArea(engine::Rect(20, 30, 300, 400));
        GUILayout::Label("Name");
        // The edited text is returned, not changed in place, so it is stored for the next pass.
        name = GUILayout::TextField(name, 4);
        GUILayout::BeginHorizontal();
        GUILayout::Button("One");
        GUILayout::Button("Two");
        GUILayout::EndHorizontal();
        GUILayout::EndArea();
    });
    eng->Step();
    const auto& items = GUI::lastPass();
    // Controls are listed in call order: label, field, then the two buttons. The area and the
    // horizontal group add no entries.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].rect.x, 20);
    EXPECT_EQ(items[0].rect.y, 30);
    EXPECT_GT(items[1].rect.y, items[0].rect.y + items[0].rect.height - 1); // below the label
    EXPECT_EQ(items[2].rect.y, items[3].rect.y);                            // side by side
    EXPECT_GT(items[3].rect.x, items[2].rect.x + items[2].rect.width - 1);
    // Copied, because the steps below run further passes.
    const engine::Rect field = items[1].rect;

    engine::Input::Push(engine::InputEvent::Typed("zz"));
    eng->Step();
    EXPECT_EQ(name, "ab"); // no focus yet
    Tap({field.x + 5, field.y + 5});
    engine::Input::Push(engine::InputEvent::Typed("cde"));
    eng->Step();
    // "ab" and "cde" would make five characters, so the last is dropped.
    EXPECT_EQ(name, "abcd"); // the length cap
}

} // namespace
