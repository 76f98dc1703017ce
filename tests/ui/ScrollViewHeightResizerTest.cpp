// A list fitted to what the fixed widgets leave of the screen, with touch blockers above and below it.

#include "ui/ScrollViewHeightResizer.h"
#include "UIFixture.h"

#include "engine/Log.h"
#include "ui/UIScreenController.h"
#include "widgets/UIPanel.h"
#include "widgets/UIRoot.h"
#include "widgets/UIScrollBar.h"
#include "widgets/UISprite.h"

namespace {

// Builds a list with a clipped panel, grid, drag area and scroll bar, lets the resizer fit them in
// one frame, and compares sizes and positions with values worked out from the root's height. A
// second fit is then requested through the rearrange flag. The last test leaves the parts and the
// root out and checks the log counters.
class ScrollViewHeightResizerTest : public uitest::UIFixture {};

TEST_F(ScrollViewHeightResizerTest, FitsPanelDragAreaAndBarToTheRemainingHeight) {
    auto* screens = object("Screens")->AddComponent<UIScreenController>();
    screens->root.reset(root->GetComponent<widgets::UIRoot>());
    const int H = screens->root->manualHeight;

    engine::GameObject* host = object("List");
    // The host stays inactive until its parts and settings are assigned, so the component does not
    // start half configured.
    host->SetActive(false);
    auto* panelGo = object("Panel", host->transform());
    auto* p = panelGo->AddComponent<widgets::UIPanel>();
    p->SetClipping(widgets::UIClipping::SoftClip);
    p->SetBaseClipRegion({5, 7, 600, 100});
    p->SetClipOffset({0, 40});
    auto* gridGo = object("Grid", panelGo->transform());
    gridGo->transform()->SetLocalPosition({0, 33, 0});
    auto* area = object("DragArea", host->transform());
    auto* barGo = object("Bar", host->transform());
    auto* bar = barGo->AddComponent<widgets::UIScrollBar>();
    auto* fg = object("Fg", barGo->transform())->AddComponent<widgets::UISprite>();
    auto* bg = object("Bg", barGo->transform())->AddComponent<widgets::UISprite>();
    bar->foregroundWidget = fg;
    bar->backgroundWidget = bg;

    auto* fit = host->AddComponent<ScrollViewHeightResizer>();
    fit->scrollBar = barGo;
    fit->scrollCollider = area;
    fit->scrollPanel = p;
    fit->grid = gridGo;
    fit->staticObjectsHeight = 380.5f;
    fit->centerOffset = -10;
    fit->addTopCollider = fit->addBottomcollider = true;
    host->SetActive(true);
    step();

    const float h = H - 380.5f;
    // Only the height of the clip region changes: with H = 1280 it becomes 1280 - 380.5 = 899.5,
    // while centre and width keep 5, 7 and 600.
    EXPECT_EQ(p->baseClipRegion(), (engine::Vector4{5, 7, 600, h}));
    // The panel moves opposite to its clip offset of 40, so the two cancel out and the window is
    // back at its unscrolled place.
    EXPECT_FLOAT_EQ(panelGo->transform()->localPosition().y, -40);
    EXPECT_FLOAT_EQ(gridGo->transform()->localPosition().y, 0);
    EXPECT_FLOAT_EQ(area->transform()->localPosition().y, -10 + H / 2);
    EXPECT_FLOAT_EQ(area->transform()->localScale().y, h);
    // 899.5 rounds to the even 900.
    EXPECT_EQ(fg->height(), 900);
    EXPECT_EQ(bg->height(), 900);
    // Half of the bar's 900.
    EXPECT_FLOAT_EQ(barGo->transform()->localPosition().y, 450);
    EXPECT_TRUE(fit->isCalculated);

    engine::Transform* top = host->transform()->Find("TopScrollBlocker");
    engine::Transform* bottom = host->transform()->Find("BottomScrollBlocker");
    ASSERT_TRUE(top && bottom);
    // The drag area is centred at 630 and reaches from 180.25 to 1079.75. That leaves 200.25 above
    // it up to 1280 and 180.25 below it down to 0, and each blocker is centred in its gap.
    const float cy = -10 + H / 2, S = 1280;
    const float t = S - (cy + h * 0.5f), b = cy - h * 0.5f;
    EXPECT_FLOAT_EQ(top->localScale().y, t);
    EXPECT_FLOAT_EQ(top->localPosition().y, S - t * 0.5f);
    EXPECT_FLOAT_EQ(bottom->localScale().y, b);
    EXPECT_FLOAT_EQ(bottom->localPosition().y, b * 0.5f);
    EXPECT_FLOAT_EQ(bottom->localScale().x, 720);

    // A new fit on request; the blockers are made once.
    fit->SetHeight(280);
    fit->rearrange = true;
    step();
    EXPECT_FALSE(fit->rearrange);
    EXPECT_FLOAT_EQ(fit->clipping().w, H - 280.0f);
    // Panel, drag area, bar and two blockers; the grid hangs under the panel. A second pair of
    // blockers would make seven.
    EXPECT_EQ(host->transform()->childCount(), 5);
}

TEST_F(ScrollViewHeightResizerTest, MissingPartsAreLoggedAndNoRootFitsNothing) {
    // The counters run on across tests, so only the difference counts. Four parts are unassigned
    // here: bar, collider, panel and grid.
    int errors = engine::Log::ErrorCount(), warnings = engine::Log::WarningCount();
    auto* fit = object("List")->AddComponent<ScrollViewHeightResizer>();
    step();
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 4);
    EXPECT_GT(engine::Log::WarningCount(), warnings);
    EXPECT_FALSE(fit->isCalculated);
}

} // namespace
