// The floating "+1": where it is and how opaque it is along its way, and how it ends.

#include "ui/ScrollingTextLabel.h"
#include "widgets/WidgetFixture.h"

namespace {

// Drives a label's float by hand-stepped frames and checks position, colour and end state. The
// fixture hangs the label under a holder that also carries the floater, and the tests call
// StartScrolling and then step to chosen frames. A single label serves the whole case table, so
// each start must also undo the faded, hidden state the previous float left behind.
class ScrollingTextLabelTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        holder = object("Counter");
        // The holder stays inactive until the label is assigned, so the floater first becomes
        // active with its label already set.
        holder->SetActive(false);
        text = object("Plus", holder->transform())->AddComponent<widgets::UILabel>();
        text->SetColor({1, 0.5f, 0, 0.8f});
        floater = holder->AddComponent<ScrollingTextLabel>();
        floater->label = text;
        holder->SetActive(true);
    }
    engine::GameObject* holder = nullptr;
    widgets::UILabel* text = nullptr;
    ScrollingTextLabel* floater = nullptr;
};

TEST_F(ScrollingTextLabelTest, FloatsAndFadesOverItsLastPart) {
    struct Case {
        float fadeOut;
        int frame; // at 60 frames a second, of a one-second float
        float alpha;
        float y;
    };
    // Alpha is 0.8 times the share of the fade still left: with a fade of 0.5, frame 45 leaves
    // 0.25 s, so 0.8 * 0.5 = 0.4. A fade of 2 counts as the whole one-second float, giving 0.4 at
    // frame 30 and not 0.2.
    const Case cases[] = {
        {0.5f, 15, 0.8f, 25}, {0.5f, 30, 0.8f, 50}, {0.5f, 45, 0.4f, 75},     {0.5f, 60, 0.0f, 100},
        {1.0f, 15, 0.6f, 25}, {2.0f, 30, 0.4f, 50}, {0.0f, 59, 0.8f, 98.33f},
    };
    for (const Case& c : cases) {
        floater->StartScrolling("+1", {0, 0, 5}, {0, 100, 5}, 1, c.fadeOut, false);
        EXPECT_TRUE(text->enabled());
        EXPECT_EQ(text->text(), "+1");
        step(c.frame);
        EXPECT_NEAR(text->color().a, c.alpha, 0.01f) << c.fadeOut << " at " << c.frame;
        EXPECT_NEAR(text->transform()->localPosition().y, c.y, 0.05f);
        // Both end points have z 5, yet the label is expected at -1: the depth does not come from
        // the arguments.
        EXPECT_EQ(text->transform()->localPosition().z, -1);
        EXPECT_FLOAT_EQ(text->color().r, 1);
        // Even the earliest case, at frame 15, is past frame 60 after this.
        step(80);
        EXPECT_FALSE(text->enabled()) << "hidden at the end";
        EXPECT_FALSE(floater->isScrolling);
    }
}

TEST_F(ScrollingTextLabelTest, RefusesBadDurationsAndSecondStartsAndCanRemoveItself) {
    int errors = engine::Log::ErrorCount();
    floater->StartScrolling("+1", {}, {0, 100, 0}, 0, 0, false);
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 1);
    EXPECT_FALSE(floater->isScrolling);

    floater->StartScrolling("+1", {}, {0, 100, 0}, 1, 0.5f, true);
    step(30);
    floater->StartScrolling("+2", {}, {0, -100, 0}, 1, 0.5f, false);
    EXPECT_EQ(text->text(), "+1");
    // Forty frames in, the first float stands near 67; had the second start been taken, the label
    // would be heading below zero.
    step(10);
    EXPECT_GT(text->transform()->localPosition().y, 60);

    engine::Ref<engine::GameObject> alive(holder);
    step(40);
    EXPECT_FALSE(alive) << "a float that was to remove its object does";
}

} // namespace
