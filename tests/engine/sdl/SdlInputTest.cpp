/*
 * Feeds hand-built SDL events to SdlInput and checks what the engine's Input then reports. Most
 * checks follow one path: a helper fills an event, Handle takes it, eng.Step() advances the frame,
 * and Input's static queries are read. Since Input's state is static, it is reset both before and
 * after a test. The key table is the exception, as MapKey is called directly without a frame.
 */
#include "engine/sdl/SdlInput.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The state is cleared here as well as in TearDown, so a test does not depend on what ran
        // before it in the same process.
        Input::Reset();
        // A 540x960 window whose drawable is twice as dense.
        in.SetSizes(270, 480, 540, 960);
    }
    void TearDown() override { Input::Reset(); }
    // Motion and button data are separate members of the SDL_Event union, so only the one matching
    // the type is filled. Zeroing the event leaves `which` at 0, which is not SDL_TOUCH_MOUSEID,
    // so the event counts as a real mouse.
    static SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window measured from the top left, not as
    // pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    Engine eng;
    SdlInput in;
};

TEST_F(SdlInputTest, MouseIsFingerZeroInDrawablePixelsFromTheBottom) {
    in.Handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    eng.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 20, 1e-3f);
    // The drawable is twice the window size, so y 20 becomes 40 from the top, and the flip gives
    // 960 - 1 - 40 = 919 from the bottom.
    EXPECT_NEAR(Input::GetTouch(0).position.y, 960 - 1 - 40, 1e-3f);
    in.Handle(mouse(SDL_MOUSEMOTION, 15, 20));
    eng.Step();
    EXPECT_NEAR(Input::GetTouch(0).position.x, 30, 1e-3f);
    in.Handle(mouse(SDL_MOUSEBUTTONUP, 15, 20));
    eng.Step();
    // The count is read only after a second step, so the touch need not vanish in the very step
    // that takes the release.
    eng.Step();
    EXPECT_EQ(Input::touchCount(), 0);

    // SDL's mouse copies of touches are dropped (the finger events carry them).
    SDL_Event synthetic = mouse(SDL_MOUSEBUTTONDOWN, 1, 1);
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    in.Handle(synthetic);
    eng.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, FingersTakeTheLowestFreeIds) {
    in.Handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    in.Handle(finger(SDL_FINGERDOWN, 91, 0.1f, 0.9f));
    eng.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    // The order of the touches is not part of the contract, so the pair is sorted by id before the
    // checks.
    if (a.fingerId != 0) std::swap(a, b);
    EXPECT_EQ(a.fingerId, 0);
    EXPECT_EQ(b.fingerId, 1);
    EXPECT_NEAR(a.position.x, 270, 1e-3f);
    // 0.25 of 960 is 240 from the top, hence 720 from the bottom; unlike the mouse, no extra pixel
    // is taken off.
    EXPECT_NEAR(a.position.y, 720, 1e-3f);
    in.Handle(finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
    eng.Step();
    // Finger 91 still holds id 1, so the new finger must get the freed 0 although its SDL id is 5.
    in.Handle(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    eng.Step();
    bool zeroAgain = false;
    for (const Touch& t : Input::touches())
        if (t.fingerId == 0 && t.phase == TouchPhase::Began) zeroAgain = true;
    EXPECT_TRUE(zeroAgain);
}

TEST_F(SdlInputTest, KeysMapToKeyCodes) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    for (Case c : {Case{SDLK_LEFT, KeyCode::Left}, Case{SDLK_d, KeyCode::D}, Case{SDLK_w, KeyCode::W},
                   Case{SDLK_SPACE, KeyCode::Space}, Case{SDLK_ESCAPE, KeyCode::Escape},
                   Case{SDLK_AC_BACK, KeyCode::Escape}, Case{SDLK_7, KeyCode::Alpha7}, Case{SDLK_F5, KeyCode::F5},
                   Case{SDLK_KP_ENTER, KeyCode::Return}, Case{SDLK_CAPSLOCK, KeyCode::None}})
        EXPECT_EQ(SdlInput::MapKey(c.sdl), c.key) << c.sdl;

    // This switch is static, so it is turned back on at the end for the tests that follow.
    Input::SetVirtualFingerEnabled(false);
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_j;
    in.Handle(down);
    eng.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::J));
    // No key-up was sent, so J must still read as held while GetKeyDown goes back to false.
    down.key.repeat = 1; // held-key repeats are not new presses
    in.Handle(down);
    eng.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::J));
    EXPECT_TRUE(Input::GetKey(KeyCode::J));
    Input::SetVirtualFingerEnabled(true);
}

} // namespace
