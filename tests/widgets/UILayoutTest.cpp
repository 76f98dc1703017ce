/*
 * Checks the parts that place and size widgets: the root's scale, grids and tables, anchors, and
 * the quads that sprites and progress bars draw. Layout results are compared with positions worked
 * out by hand, while the anchor tests compare with a camera's view corner or a newly made anchor.
 * Anchors are updated by stepping a frame; grids, tables and the root are told to update directly.
 * Screen size and the fixture's camera are shared between cases, so they are restored after use.
 */
#include "WidgetFixture.h"

#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "widgets/UIAnchor.h"
#include "widgets/UICamera.h"
#include "widgets/UIGrid.h"
#include "widgets/UIProgressBar.h"
#include "widgets/UIRoot.h"
#include "widgets/UITable.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace widgets;
using engine::Vector3;

namespace {

class UILayoutTest : public WidgetFixture {};

TEST_F(UILayoutTest, RootHeightFollowsTheScalingStyle) {
    // The expected heights follow from a 720x1280 design. Fitting the width of 1080x2340 gives 720
    // * 2340 / 1080 = 1560. With both fits on, the larger height wins: 1536x2048 would need 960
    // for its width, so 1280 stays.
    struct Case {
        int w, h;
        UIScaling style;
        bool fitWidth, fitHeight;
        int active;
    } cases[] = {
        {720, 1280, UIScaling::Constrained, false, true, 1280},
        {1080, 2340, UIScaling::Constrained, false, true, 1280},
        {1080, 2340, UIScaling::Constrained, true, false, 1560},
        {1536, 2048, UIScaling::Constrained, true, true, 1280}, // wider than the design: the height decides
        {1080, 2340, UIScaling::Constrained, true, true, 1560}, // taller: the width decides
        {540, 960, UIScaling::Flexible, false, true, 960},
        {400, 200, UIScaling::Flexible, false, true, 320}, // clamped to the minimum
    };
    auto* r = root->GetComponent<UIRoot>();
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.w, c.h);
        r->scalingStyle = c.style;
        r->fitWidth = c.fitWidth;
        r->fitHeight = c.fitHeight;
        EXPECT_EQ(r->activeHeight(), c.active) << c.w << "x" << c.h;
        r->UpdateScale();
        // The root scales its active height to 2 world units, the height seen by a camera of
        // orthographic size 1.
        EXPECT_FLOAT_EQ(root->transform()->localScale().y, 2.0f / c.active);
    }
    // The screen size is global, so the usual one is put back for later tests.
    engine::Screen::SetSize(720, 1280);
}

TEST_F(UILayoutTest, GridAndTableReposition) {
    auto* g = object("Grid")->AddComponent<UIGrid>();
    g->cellWidth = 100;
    g->cellHeight = 50;
    g->maxPerLine = 3;
    for (int i = 0; i < 5; ++i)
        sprite("Cell" + std::to_string(i), g->transform(), 0, 0, 80, 40);
    g->GetChild(1)->gameObject()->SetActive(false); // hidden cells leave no gap
    g->Reposition();
    EXPECT_EQ(g->GetChild(0)->localPosition(), (Vector3{0, 0, 0}));
    // After hiding Cell1, the indices count visible children only: GetChild(2) is Cell3, third in
    // the first row at 2 * 100. GetChild(3) is Cell4, which starts the second row because a line
    // holds 3.
    EXPECT_EQ(g->GetChild(2)->localPosition(), (Vector3{200, 0, 0}));
    EXPECT_EQ(g->GetChild(3)->localPosition(), (Vector3{0, -50, 0}));
    g->pivot = UIPivot::Center;
    g->Reposition();
    // The 3 columns and 2 rows span 200 by 50 between cell origins, so centring shifts the cells
    // by half of that, -100 and +25.
    EXPECT_EQ(g->GetChild(0)->localPosition(), (Vector3{-100, 25, 0}));

    auto* t = object("Table")->AddComponent<UITable>();
    t->columns = 2;
    sprite("Wide", t->transform(), 0, 0, 200, 40);
    sprite("Small", t->transform(), 0, 0, 50, 50);
    sprite("Tall", t->transform(), 0, 0, 60, 100);
    t->Reposition();
    // Column widths and row heights follow the largest content; each child's top-left sits at its cell's.
    EXPECT_EQ(t->transform()->Find("Wide")->localPosition(), (Vector3{100, -20, 0}));
    // The first column is 200 wide (Wide) and the first row 50 high (Small). Small's centre is
    // therefore at 200 + 25 and -25, and Tall's at 60 / 2 = 30 and -50 - 50 = -100.
    EXPECT_EQ(t->transform()->Find("Small")->localPosition(), (Vector3{225, -25, 0}));
    EXPECT_EQ(t->transform()->Find("Tall")->localPosition(), (Vector3{30, -100, 0}));
}

// Both layouts take their children in one sorted order; the sort is stable, so ties keep the hierarchy order.
TEST_F(UILayoutTest, GridAndTableSortTheirChildrenAlike) {
    struct Child {
        const char* name;
        float x, y;
        bool active;
    };
    // Ties: the two "b", x 30 (0 and 2), y 10 (0 and 1) and y 50 (2 and 3).
    const Child children[] = {
        {"b", 30, 10, true}, {"a", 10, 10, true}, {"c", 30, 50, true}, {"b", 20, 50, true}, {"d", 0, 0, false},
    };
    // customSort tells whether a comparison is installed, separately from the sorting mode, so
    // that Custom can also be tried without one.
    struct Case {
        const char* label;
        UIGridSorting sorting;
        bool customSort;
        bool hideInactive;
        std::vector<int> order; // indices into children
    };
    const Case cases[] = {
        {"none", UIGridSorting::None, false, true, {0, 1, 2, 3}},
        {"none with the inactive", UIGridSorting::None, false, false, {0, 1, 2, 3, 4}},
        {"alphabetic", UIGridSorting::Alphabetic, false, true, {1, 0, 3, 2}},
        {"alphabetic with the inactive", UIGridSorting::Alphabetic, false, false, {1, 0, 3, 2, 4}},
        {"horizontal: x rising", UIGridSorting::Horizontal, false, true, {1, 3, 0, 2}},
        {"vertical: y falling", UIGridSorting::Vertical, false, true, {2, 3, 0, 1}},
        {"custom: x falling", UIGridSorting::Custom, true, true, {0, 2, 3, 1}},
        {"custom without a comparison", UIGridSorting::Custom, false, true, {0, 1, 2, 3}},
    };
    // Strictly greater, so that equal x values order neither child before the other, as a sort
    // requires; the tie is then left to the hierarchy order.
    const auto xFalling = [](engine::Transform* a, engine::Transform* b) {
        return a->localPosition().x > b->localPosition().x;
    };

    auto* g = object("Grid")->AddComponent<UIGrid>();
    auto* t = object("Table")->AddComponent<UITable>();
    std::vector<engine::Transform*> inGrid, inTable;
    for (const Child& c : children) {
        // Builds the same children under both parents. Each transform is stored at its child's
        // index, inactive ones included, which lets the results be compared as plain indices.
        for (auto [parent, made] : {std::pair{g->transform(), &inGrid}, std::pair{t->transform(), &inTable}}) {
            engine::GameObject* go = object(c.name, parent, c.x, c.y);
            go->SetActive(c.active);
            made->push_back(go->transform());
        }
    }
    // Turns transforms back into child indices. One that is not in the list would come out as the
    // list's size, 5 here, and match no expected order.
    const auto indices = [](const std::vector<engine::Transform*>& list, const std::vector<engine::Transform*>& made) {
        std::vector<int> out;
        for (engine::Transform* x : list)
            out.push_back(static_cast<int>(std::find(made.begin(), made.end(), x) - made.begin()));
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        g->sorting = t->sorting = c.sorting;
        g->hideInactive = t->hideInactive = c.hideInactive;
        // Cleared for each case, or the comparison from the custom case would carry over into the
        // one that expects none.
        g->onCustomSort = t->onCustomSort = nullptr;
        if (c.customSort) g->onCustomSort = t->onCustomSort = xFalling;
        EXPECT_EQ(indices(g->GetChildList(), inGrid), c.order);
        EXPECT_EQ(indices(t->GetChildList(), inTable), c.order);
    }
}

TEST_F(UILayoutTest, AnchorsFollowTheScreenAndContainers) {
    auto* a = object("TopRight")->AddComponent<UIAnchor>();
    a->side = UIAnchorSide::TopRight;
    // Added to the corner at (360, 640), this gives 360 - 10 = 350 and 640 - 132 = 508.
    a->pixelOffset = {-10, -132};
    auto* box = sprite("Box", nullptr, 100, 0, 200, 100);
    auto* b = object("BoxLeft")->AddComponent<UIAnchor>();
    b->side = UIAnchorSide::Left;
    b->container = box->gameObject();
    step();
    // Screen 720x1280 and one unit per pixel: the top-right corner is (360, 640).
    EXPECT_NEAR(a->transform()->localPosition().x, 350, 0.01f);
    EXPECT_NEAR(a->transform()->localPosition().y, 508, 0.01f);
    EXPECT_NEAR(b->transform()->localPosition().x, 0, 0.01f);
    // Only the container moves; the anchor must follow it. The box is 200 wide, so its left edge
    // goes from 100 - 100 = 0 to 0 - 100 = -100, and its middle height to 50.
    box->transform()->SetLocalPosition({0, 50, 0});
    step();
    EXPECT_NEAR(b->transform()->localPosition().x, -100, 0.01f);
    EXPECT_NEAR(b->transform()->localPosition().y, 50, 0.01f);
}

// An anchor on the screen follows the first active camera under its own root (else the first active one), also
// after its object, the roots or the cameras changed since it was last placed.
TEST_F(UILayoutTest, AnAnchorFollowsTheCameraOfItsRootThroughChanges) {
    enum Change { MoveUnderSecond, CameraOff, CameraDestroyed, CameraAdded, CameraMovedAway, RootBetween };
    struct Case {
        const char* what;
        Change change;
        bool startUnderSecond;
        const char* expected; // "first", "second" or "third": whose view's top-right corner
    };
    const Case cases[] = {
        {"moved under the second root", MoveUnderSecond, false, "second"},
        {"its camera switched off", CameraOff, true, "first"},
        {"its camera destroyed", CameraDestroyed, true, "first"},
        {"a camera added to its root while the other is off", CameraAdded, true, "third"},
        {"its root's camera moved to the other root", CameraMovedAway, true, "first"},
        {"a root without a camera put between", RootBetween, true, "first"},
    };
    auto* first = root->transform()->Find("Camera")->GetComponent<UICamera>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* second = CreateUIRoot("Second");
        // Set apart from the first root so that the two views have different corners; otherwise
        // following the wrong camera would go unnoticed.
        second->transform()->SetPosition({10, 0, 0});
        auto* secondCam = second->transform()->Find("Camera")->GetComponent<UICamera>();
        // An extra level between the second root and the anchor, which RootBetween later turns
        // into a root of its own.
        engine::GameObject* middle = engine::GameObject::Create("Middle", second->transform());
        auto* a = engine::GameObject::Create("Anchor", c.startUnderSecond ? middle->transform() : root->transform())
                      ->AddComponent<UIAnchor>();
        a->side = UIAnchorSide::TopRight;
        UICamera* third = nullptr;
        // Places the anchor once before the change, so the check covers an anchor that already
        // followed a camera and not just a new one.
        step();
        switch (c.change) {
        case MoveUnderSecond:
            a->transform()->SetParent(middle->transform());
            break;
        case CameraOff:
            secondCam->SetEnabled(false);
            break;
        case CameraDestroyed:
            // secondCam must not be used after this. The case expects "first", so the lines below
            // do not read through it.
            engine::DestroyImmediate(secondCam->gameObject());
            break;
        case CameraAdded: {
            // With the old camera off, the new one is the active camera under this root. Its
            // offset of 500 keeps its view corner apart from the old one's.
            secondCam->SetEnabled(false);
            engine::GameObject* go = engine::GameObject::Create("Third", second->transform());
            go->transform()->SetLocalPosition({0, 500, 0});
            third = go->AddComponent<UICamera>();
            break;
        }
        case CameraMovedAway:
            secondCam->transform()->SetParent(root->transform());
            break;
        case RootBetween:
            // Middle becomes the anchor's nearest root but has no camera below it, so the anchor
            // falls back to the first active camera rather than the second root's.
            middle->AddComponent<UIRoot>();
            break;
        }
        step();
        const std::string want = c.expected;
        UICamera* cam = want == "first" ? first : want == "second" ? secondCam : third;
        ASSERT_NE(cam, nullptr);
        // Corner 2 is the top-right one, matching the anchor's side.
        const Vector3 corner = cam->ScreenCornersToWorld()[2];
        EXPECT_NEAR(a->transform()->position().x, corner.x, 1e-4f);
        EXPECT_NEAR(a->transform()->position().y, corner.y, 1e-4f);
        // This camera now hangs under the fixture's root, so destroying the second root would
        // leave it behind for the following cases.
        if (c.change == CameraMovedAway) engine::DestroyImmediate(secondCam->gameObject());
        engine::DestroyImmediate(a->gameObject());
        engine::DestroyImmediate(second);
        step();
    }
}

// An anchor on the screen keeps its place while nothing it reads moved; each change below must place it again, as
// a new anchor with the same settings would be placed.
TEST_F(UILayoutTest, AnAnchorOnTheScreenIsPlacedAgainWhenWhatItReadsChanged) {
    enum Change { CameraMoved, CameraZoomed, ScreenResized, OffsetsChanged, SideChanged, ParentMoved, ObjectMoved };
    const std::pair<const char*, Change> cases[] = {
        {"its camera moved", CameraMoved},          {"its camera's size changed", CameraZoomed},
        {"the screen resized", ScreenResized},      {"its offsets changed", OffsetsChanged},
        {"its side changed", SideChanged},          {"its parent moved", ParentMoved},
        {"the object was moved away", ObjectMoved},
    };
    auto* cam = root->transform()->Find("Camera")->GetComponent<UICamera>();
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        engine::GameObject* parent = object("Parent");
        auto* a = object("Anchor", parent->transform())->AddComponent<UIAnchor>();
        a->side = UIAnchorSide::TopRight;
        a->pixelOffset = {-10, -20};
        // The second frame passes with nothing changed, so the anchor has settled before the
        // change is made.
        step(2);
        switch (change) {
        case CameraMoved:
            cam->transform()->SetLocalPosition({30, -40, 0});
            break;
        case CameraZoomed:
            cam->GetComponent<engine::Camera>()->orthographicSize *= 2;
            break;
        case ScreenResized:
            // Has the same 9:16 shape as 720x1280, so the view keeps its proportions while the
            // number of pixels changes.
            engine::Screen::SetSize(540, 960);
            break;
        case OffsetsChanged:
            a->pixelOffset = {5, 6};
            a->relativeOffset = {-0.25f, 0};
            break;
        case SideChanged:
            a->side = UIAnchorSide::Bottom;
            break;
        case ParentMoved:
            parent->transform()->SetLocalPosition({7, 8, 0});
            break;
        case ObjectMoved:
            // Moves the anchored object itself while its settings stay the same; the next step has
            // to bring it back.
            a->transform()->SetLocalPosition({1, 2, 0});
            break;
        }
        step();
        // Serves as the expected result: same parent, same settings, but no earlier placement to
        // hold on to. Apply places it at once, without a step.
        auto* fresh = object("Fresh", parent->transform())->AddComponent<UIAnchor>();
        fresh->side = a->side;
        fresh->pixelOffset = a->pixelOffset;
        fresh->relativeOffset = a->relativeOffset;
        fresh->Apply();
        EXPECT_NEAR(a->transform()->position().x, fresh->transform()->position().x, 1e-4f);
        EXPECT_NEAR(a->transform()->position().y, fresh->transform()->position().y, 1e-4f);
        const Vector3 placed = a->transform()->position();
        step();
        // With nothing changed the position must stay exactly equal, so a slow drift from repeated
        // placing would show.
        EXPECT_EQ(a->transform()->position(), placed);
        engine::DestroyImmediate(parent);
        // Undoes whichever change the case made to the shared camera or screen, then steps once so
        // the next case starts from the usual state.
        cam->transform()->SetLocalPosition({0, 0, 0});
        cam->GetComponent<engine::Camera>()->orthographicSize = 1;
        engine::Screen::SetSize(720, 1280);
        step();
    }
}

TEST_F(UILayoutTest, SpritesSliceFillAndShowProgress) {
    auto* s = sprite("Panel", nullptr, 0, 0, 300, 200);
    s->SetSpriteName("Panel"); // 64 pixels with 20-pixel borders
    s->SetType(UISpriteType::Sliced);
    const UIGeometry& g = s->geometry();
    // Slicing gives a 3 by 3 grid of quads; leaving out the centre below makes it 8.
    ASSERT_EQ(g.quadCount(), 9);
    // The corner keeps its 20 units whatever the size.
    EXPECT_FLOAT_EQ(g.verts[2].position.x - g.verts[0].position.x, 20);
    s->SetFillCenter(false);
    EXPECT_EQ(s->geometry().quadCount(), 8);

    s->SetType(UISpriteType::Filled);
    s->SetFillDirection(UIFillDirection::Horizontal);
    s->SetFillAmount(0.25f);
    const UIGeometry& f = s->geometry();
    ASSERT_EQ(f.quadCount(), 1);
    // A quarter of 300 is 75, measured from the left edge at -150.
    EXPECT_FLOAT_EQ(f.verts[2].position.x, -150 + 75);
    s->SetFillDirection(UIFillDirection::Radial360);
    s->SetFillAmount(0.5f);
    // Sums the cross products of neighbouring corners over the four edges of each quad, which
    // gives twice its signed area. The quads must share one winding direction, or their areas
    // would cancel out. Half of the 300x200 sprite is 30000.
    float area = 0;
    const UIGeometry& r = s->geometry();
    for (int q = 0; q < r.quadCount(); ++q) {
        const auto* v = &r.verts[static_cast<size_t>(q) * 4];
        for (int k = 0; k < 4; ++k)
            area += v[k].position.x * v[(k + 1) % 4].position.y - v[(k + 1) % 4].position.x * v[k].position.y;
    }
    EXPECT_NEAR(std::fabs(area) * 0.5f, 300 * 200 * 0.5f, 1.0f);

    auto* bar = s->gameObject()->AddComponent<UIProgressBar>();
    auto* fill = sprite("Fill", s->transform(), 0, 0, 300, 200);
    bar->foregroundWidget = fill;
    bar->numberOfSteps = 5;
    bar->SetValue(0.6f);
    // Five steps leave the values 0, 0.25, 0.5, 0.75 and 1, and 0.6 goes to the nearest, 0.5.
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    EXPECT_EQ(fill->drawRegion(), (engine::Vector4{0, 0, 0.5f, 1}));
    // z is the right edge of what is drawn: half of 300 from -150 ends at 0.
    EXPECT_FLOAT_EQ(fill->drawingDimensions().z, 0);

    int warnings = engine::Log::WarningCount();
    s->SetSpriteName("NoSuchSprite");
    EXPECT_TRUE(s->geometry().empty());
    // Exactly one more, so an unknown name is reported without repeating the warning.
    EXPECT_EQ(engine::Log::WarningCount(), warnings + 1);
}

} // namespace
