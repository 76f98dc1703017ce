#include "WidgetFixture.h"

#include "widgets/UIBatchBackend.h"
#include "widgets/UIRoot.h"

using namespace widgets;

namespace {

// A backend that only counts: a draw list that goes somewhere is built every frame.
struct CountingBackend : UIRenderBackend {
    int* lists;
    explicit CountingBackend(int* n) : lists(n) {}
    void Submit(const UIDrawList&) override { ++*lists; }
};

class WidgetSystemTest : public WidgetFixture {};

TEST_F(WidgetSystemTest, HeadlessTheDrawListIsBuiltOnlyWhenRead) {
    auto* s = sprite("S", root->transform(), 0, 0, 40, 40);
    int fills = 0;
    s->onRender = [&](engine::Material*) { ++fills; };
    step(3);
    EXPECT_EQ(fills, 0);
    // Any reader builds it, once per frame however often it reads.
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(ws().stats().drawn, 1);
    EXPECT_EQ(ws().drawList().calls.size(), 1u);
    EXPECT_EQ(fills, 1);
    step();
    EXPECT_NE(s->drawCall(), nullptr);
    EXPECT_EQ(fills, 2);
    // An explicit build builds at once, and readers after it use that list.
    (void)ws().BuildDrawList();
    EXPECT_EQ(fills, 3);
    EXPECT_EQ(ws().stats().drawn, 1);
    EXPECT_EQ(fills, 3);

    // A backend that takes the list gets one every frame.
    int lists = 0;
    ws().SetBackend(std::make_unique<CountingBackend>(&lists));
    step(2);
    EXPECT_EQ(lists, 2);
    EXPECT_EQ(fills, 5);
    ws().SetBackend(std::make_unique<UIBatchBackend>());
    step(2);
    EXPECT_EQ(fills, 5);
}

// Labels that size themselves to their text are laid out when the list would draw them, built or not: their size
// after a frame is the same either way.
TEST_F(WidgetSystemTest, LabelsThatFollowTheirTextSizeAsIfDrawn) {
    struct Case {
        const char* name;
        UILabelOverflow overflow;
        float panelAlpha, labelAlpha;
        bool panelEnabled, labelActive, underRoot, rootEnabled, nestedRoot;
    };
    const Case cases[] = {
        {"shown", UILabelOverflow::ResizeFreely, 1, 1, true, true, true, true, false},
        {"height only", UILabelOverflow::ResizeHeight, 1, 1, true, true, true, true, false},
        {"transparent panel", UILabelOverflow::ResizeFreely, 0, 1, true, true, true, true, false},
        {"disabled transparent panel", UILabelOverflow::ResizeFreely, 0, 1, false, true, true, true, false},
        {"transparent label", UILabelOverflow::ResizeFreely, 1, 0, true, true, true, true, false},
        {"inactive", UILabelOverflow::ResizeFreely, 1, 1, true, false, true, true, false},
        {"outside any root", UILabelOverflow::ResizeFreely, 1, 1, true, true, false, true, false},
        {"root disabled", UILabelOverflow::ResizeFreely, 1, 1, true, true, true, false, false},
        {"in a root of its own under a transparent panel", UILabelOverflow::ResizeFreely, 0, 1, true, true, true, true,
         true},
        {"clamped", UILabelOverflow::ClampContent, 1, 1, true, true, true, true, false},
    };
    for (const Case& c : cases) {
        struct Sizes {
            int w1, h1, w2, h2;
        };
        auto run = [&](bool built) {
            int lists = 0;
            if (built) ws().SetBackend(std::make_unique<CountingBackend>(&lists));
            auto* p = panel(std::string(c.name) + " panel", 1);
            p->SetAlpha(c.panelAlpha);
            p->SetEnabled(c.panelEnabled);
            engine::Transform* parent = p->transform();
            if (c.nestedRoot) {
                parent = CreateUIRoot("Inner")->transform();
                parent->SetParent(p->transform(), false);
            }
            if (!c.underRoot) parent = engine::GameObject::Create("Loose")->transform();
            if (!c.rootEnabled) root->GetComponent<UIRoot>()->SetEnabled(false);
            auto* l = object("Label", parent)->AddComponent<UILabel>();
            l->SetOverflowMethod(c.overflow);
            l->SetDimensions(10, 10);
            l->SetAlpha(c.labelAlpha);
            l->SetText("Some text");
            l->gameObject()->SetActive(c.labelActive);
            step();
            Sizes s{l->width(), l->height(), 0, 0};
            // A second change, to a label laid out once already.
            l->SetText("Some text\non two lines, longer");
            step();
            s.w2 = l->width();
            s.h2 = l->height();
            EXPECT_EQ(lists, built ? 2 : 0) << c.name;
            engine::DestroyImmediate(p->gameObject());
            if (!c.underRoot) engine::DestroyImmediate(parent->gameObject());
            root->GetComponent<UIRoot>()->SetEnabled(true);
            ws().SetBackend(std::make_unique<UIBatchBackend>());
            return s;
        };
        const Sizes drawn = run(true), skipped = run(false);
        if (std::string(c.name) == "shown") EXPECT_GT(drawn.w1, 10);
        EXPECT_EQ(skipped.w1, drawn.w1) << c.name;
        EXPECT_EQ(skipped.h1, drawn.h1) << c.name;
        EXPECT_EQ(skipped.w2, drawn.w2) << c.name;
        EXPECT_EQ(skipped.h2, drawn.h2) << c.name;
    }
}

} // namespace
