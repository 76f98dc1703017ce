// In the window: the stand-in's rewarded video is a full-screen simulated advert with a countdown and a close
// button; a press on the close button ends it without a reward.
#include "engine/Files.h"
#include "engine/Preferences.h"
#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "services/DesktopServicesLibrary.h"
#include "services/MySDKManager.h"
#include "services/ToastGUI.h"
#include "widgets/GUI.h"
#include "widgets/UIFont.h"

#include <gtest/gtest.h>

#include "support/Pictures.h"
#include "support/WindowEngine.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace {

// Pixels near a colour inside a rectangle (top-left origin, as the GUI lays out).
int Count(const Picture& pic, engine::Color c, int x0, int x1, int y0, int y1, float tol) {
    // Nearness is the sum of the red, green and blue differences, with alpha left out. The right
    // and bottom bounds are exclusive, so 0 to 540 covers a 540-pixel row exactly.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const engine::Color p = pic.At(x, y);
            n += std::fabs(p.r - c.r) + std::fabs(p.g - c.g) + std::fabs(p.b - c.b) < tol;
        }
    return n;
}

TEST(SimulatedAdvertWindowTest, TheVideoIsDrawnFullScreenAndClosingItEarlyPaysNothing) {
    // A machine without a display skips the test, but a missing font fails it, because the drawn
    // text is checked below.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the window test needs an X server (Xvfb)";
    ASSERT_TRUE(widgets::UIFont::Get()->valid()) << "the system font is missing (fonts-dejavu-core)";
    // mkdtemp fills in the X characters in place, so the array then holds the real folder name
    // used for the data path and for the removal at the end.
    char pattern[] = "/tmp/services_window_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    engine::Files::SetUserDataPath(pattern);
    engine::Preferences::Reset();
    engine::Input::Reset();
    engine::Input::SetVirtualFingerEnabled(false);
    engine::EngineOptions opt;
    opt.width = 540;
    opt.height = 960;
    WindowEngine w = OpenWindowEngine(opt);
    if (!w.eng) GTEST_SKIP() << w.failure;
    auto* rs = w.eng->GetSystem<engine::RenderSystem>();

    int successes = 0, failures = 0;
    // Counting both callbacks shows that exactly one of them runs, and that it runs once.
    MySDKManager::ShowVideo(
        "double_coins", [&] { ++successes; }, [&] { ++failures; });
    w.eng->Run(30);
    // The process id in the name keeps test runs at the same time from overwriting each other's
    // picture.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("runner-simulated-advert-" + std::to_string(::getpid()) + ".png"))
            .string();
    // The request is only noted here. The picture is taken during the next step, so it must be
    // loaded after that.
    rs->RequestScreenshot(path);
    w.eng->Step();
    Picture pic = LoadPicture(path);
    ASSERT_EQ(pic.w, 540);
    const engine::Color panel(0.08f, 0.1f, 0.18f);
    // More than half of the 518400 pixels must be near the panel colour, which leaves room for the
    // text and the button.
    EXPECT_GT(Count(pic, panel, 0, 540, 0, 960, 0.08f), 540 * 960 / 2) << "the advert covers the screen";
    EXPECT_GT(Count(pic, engine::Color(1, 1, 1), 0, 540, 400, 480, 0.2f), 50) << "the countdown is written";
    // The close button, top right.
    bool closeDrawn = false;
    // The button is looked up in the GUI's record of its last pass, which gives its kind and text
    // without reading pixels.
    for (const auto& item : widgets::GUI::lastPass())
        closeDrawn |= item.kind == widgets::GUIDrawnItem::Kind::Button && item.text == "Close";
    EXPECT_TRUE(closeDrawn);

    // The player presses it (input comes bottom-left based).
    const engine::Vector2 at(540 - 75, 960 - 45);
    // The point (465, 915) lies 75 pixels from the right edge and 45 from the top, on the close
    // button. Press and release go into separate frames so that the GUI sees both.
    engine::Input::Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, 0, at));
    w.eng->Step();
    engine::Input::Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerUp, 0, at));
    w.eng->Run(5);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 1);
    // After the early close no advert is left open, the failure callback has run once, and the
    // notice says that the advert is not ready.
    EXPECT_FALSE(Quorvel::DesktopServicesLibrary::Instance().openAd().has_value());
    EXPECT_EQ(Quorvel::ToastGUI::Instance().TxtContent(), MySDKManager::kAdNotReady);
    // The notice is drawn in the middle of the screen, white on its dark panel.
    const std::string notice =
        (std::filesystem::temp_directory_path() / ("runner-services-toast-" + std::to_string(::getpid()) + ".png"))
            .string();
    rs->RequestScreenshot(notice);
    w.eng->Step();
    Picture toast = LoadPicture(notice);
    ASSERT_EQ(toast.w, 540);
    const engine::Rect bg = Quorvel::ToastGUI::Instance().RectBg();
    // Only the notice's own background is searched, so white elsewhere on the screen cannot
    // satisfy the check.
    EXPECT_GT(Count(toast, engine::Color(1, 1, 1), static_cast<int>(bg.x), static_cast<int>(bg.x + bg.width),
                    static_cast<int>(bg.y), static_cast<int>(bg.y + bg.height), 0.3f),
              100);

    // The engine goes first, while the input, preferences and data folder it may use still exist.
    w.eng.reset();
    engine::Input::Reset();
    engine::Preferences::Reset();
    engine::Files::SetUserDataPath("");
    std::filesystem::remove_all(pattern);
}

} // namespace
