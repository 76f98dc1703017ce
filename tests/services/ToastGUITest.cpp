/*
 * Checks the on-screen notice in two ways: through the GUI's record of what it drew, and through
 * the font and rectangles worked out when a notice is shown. There is one shared ToastGUI, so a
 * new notice takes the place of the old one and starts its own time. Its layout depends on the
 * screen width at the moment it is shown, so a test sets the size first.
 */
#include "QuorvelFixture.h"

#include "engine/Screen.h"
#include "widgets/GUI.h"

#include <algorithm>

using namespace quorveltest;
using Quorvel::ToastGUI;

namespace {

// The screen size is static, so TearDown restores 540x960 after the layout rows have changed it.
class ToastGUITest : public ServicesTest {
protected:
    void TearDown() override {
        engine::Screen::SetSize(540, 960);
        ServicesTest::TearDown();
    }
    // Finds the notice by its depth among the labels of the last pass. The result points into that
    // pass, so read it before running another frame.
    const widgets::GUIDrawnItem* DrawnLabel() {
        for (const auto& item : widgets::GUI::lastPass())
            if (item.kind == widgets::GUIDrawnItem::Kind::Label && item.depth == ToastGUI::kDepth) return &item;
        return nullptr;
    }
};

TEST_F(ToastGUITest, ANoticeReplacesTheLastOneAndLivesItsDurationInRealTime) {
    ToastGUI& toast = ToastGUI::Instance();
    const int first = Quorvel::SdkToast::Toast("first", false, 1.5f);
    const int second = Quorvel::SdkToast::Toast("second", false, 1.5f);
    EXPECT_EQ(second, first + 1);
    Frames(1);
    const auto* label = DrawnLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "second");
    int labels = 0;
    for (const auto& item : widgets::GUI::lastPass())
        labels += item.kind == widgets::GUIDrawnItem::Kind::Label;
    EXPECT_EQ(labels, 1);

    engine::Time::SetTimeScale(0); // a paused game does not stop the notice's clock
    // The notice lasts 1.5 s: at 1.4 s it still plays, and at 1.6 s it is gone.
    Seconds(1.4);
    EXPECT_TRUE(toast.IsPlaying());
    Seconds(0.2);
    EXPECT_FALSE(toast.IsPlaying());
    Frames(1);
    EXPECT_EQ(DrawnLabel(), nullptr);
}

TEST_F(ToastGUITest, TheTextTakesTheLargestFontThatFitsAndTheBackgroundIsClamped) {
    struct Case {
        const char* name;
        int width;
        std::string text;
        int fontSize;
        float bgWidth;
    };
    // The background is 0.8 of the screen width but at least 600: 1280 gives 1024, while 540 would
    // give 432 and takes 600, reaching 30 pixels past each side. A font size of 0 means that the
    // size is searched for below.
    const Case cases[] = {
        {"a short text gets the largest size", 1280, "Hi", 118, 1024},
        {"a narrow screen clamps the background to 600", 540, "Hi", 118, 600},
        {"a long text falls to the largest size that fits", 1280, "Ad not ready. Please try later", 0, 1024},
        {"a text that never fits takes the smallest", 540, std::string(300, 'W'), 24, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Screen::SetSize(c.width, 960);
        ToastGUI& toast = ToastGUI::Instance();
        toast.ShowToast(c.text, 1);
        if (c.fontSize) {
            EXPECT_EQ(toast.fontSize(), c.fontSize);
        } else {
            // Below the largest, and the size above it would not have fitted.
            const auto& sizes = ToastGUI::FontSizeOptions;
            const auto it = std::find(sizes.begin(), sizes.end(), toast.fontSize());
            ASSERT_NE(it, sizes.end());
            // The sizes run from largest to smallest. Not being first proves that the text was
            // reduced, and makes the step back to the larger size valid.
            ASSERT_NE(it, sizes.begin());
            widgets::GUIStyle larger;
            larger.fontSize = *(it - 1);
            larger.padding = 2;
            EXPECT_GE(widgets::GUI::CalcSize(c.text, larger).x, c.bgWidth * 0.8f);
        }
        EXPECT_FLOAT_EQ(toast.RectBg().width, c.bgWidth);
        EXPECT_FLOAT_EQ(toast.RectBg().height, toast.RectLabel().height + 44);
        EXPECT_FLOAT_EQ(toast.RectBg().x + toast.RectBg().width / 2, c.width / 2.0f); // centred
        // The text must stay under 0.8 of the background, 819.2 of 1024 or 480 of 600. The
        // smallest size is left out because it is taken even when the text does not fit.
        if (c.fontSize != 24) EXPECT_LT(toast.RectLabel().width, c.bgWidth * 0.8f);
    }
}

} // namespace
