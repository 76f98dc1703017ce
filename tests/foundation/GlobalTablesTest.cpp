/*
 * Checks the project-wide tables for layers, button colours and shader properties, and the
 * components that fit the interface to the screen. The layer table is a snapshot: Layers::Init
 * looks the names up in LayerMask, so it has to be called again after the registered layers
 * change. The screen size likewise has to be set before a scaler is added.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/render/Shader.h"
#include "foundation/GlobalColors.h"
#include "foundation/Layers.h"
#include "foundation/Shaders.h"
#include "foundation/Version.h"
#include "foundation/WidgetScaler.h"
#include "widgets/UIRoot.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(LayersTest, ResolvesTheGameLayersAndReportsMissingOnes) {
    Layers::Init();
    const Layers& l = Layers::Instance();
    EXPECT_EQ(l.Default, 0);
    EXPECT_EQ(engine::LayerMask::LayerToName(l.HitBounceOnly), "HitBounceOnly");
    EXPECT_EQ(engine::LayerMask::LayerToName(l._3DGUI), "3DGUI");
    EXPECT_EQ(engine::LayerMask::LayerToName(l.LoadScreenLayer), "LoadScreenLayer");

    engine::LayerMask::Reset(); // only the engine's own layers
    engine::Log::SetConsole(false);
    const int errors = engine::Log::ErrorCount();
    Layers::Init();
    // One error for each of the seven project layers that no longer resolve. Their fields become
    // -1, while Default is an engine layer and stays 0.
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 7);
    EXPECT_EQ(Layers::Instance().KeepOnHelmet, -1);
    EXPECT_EQ(Layers::Instance().Default, 0);
    EXPECT_EQ(Layers::FindLayer("Nope"), -1);
    engine::Log::SetConsole(true);
    // Layer names are shared by the whole process, so they are registered and looked up again
    // before other tests need them.
    Layers::RegisterProjectLayers();
    Layers::Init();
    EXPECT_GE(Layers::Instance().KeepOnHelmet, 0);
}

TEST(GlobalColorsTest, SchemesByButtonKind) {
    const ButtonColorScheme custom = GlobalColors::GetButtonColorScheme(GlobalColors::ButtonType::Custom, nullptr);
    // A custom button gets no colours at all: the members are optional, and empty here.
    EXPECT_FALSE(custom.light || custom.selected || custom.unavailable || custom.original);
    const ButtonColorScheme primary = GlobalColors::GetButtonColorScheme(GlobalColors::ButtonType::Primary, nullptr);
    EXPECT_EQ(*primary.original, engine::Color::FromBytes(70, 157, 43));
    EXPECT_EQ(*primary.light, GlobalColors::PRIMARY_ACTION_COLOR_LIGHT);
    EXPECT_EQ(GlobalColors::GetButtonColorScheme(GlobalColors::ButtonType::Footer_shop, nullptr).selected,
              engine::Color::FromBytes(255, 174, 0));
    engine::Log::SetConsole(false);
    const int errors = engine::Log::ErrorCount();
    const ButtonColorScheme unknown =
        GlobalColors::GetButtonColorScheme(static_cast<GlobalColors::ButtonType>(9), nullptr);
    engine::Log::SetConsole(true);
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 1);
    EXPECT_FALSE(unknown.original);
    EXPECT_NE(Shaders::Instance().MainTex, Shaders::Instance().Fade);
}

// The tall cases keep a width of 720 units: 720 * 2340 / 1080 = 1560. For 600x1200 the third
// argument, 1000, comes back unchanged.
TEST(WidgetScalerTest, HeightForTallScreens) {
    struct Case {
        int w, h, expected;
    };
    for (const Case& c :
         std::vector<Case>{{1080, 1920, 1280}, {1080, 2340, 1560}, {600, 1200, 1000}, {720, 1280, 1280}})
        EXPECT_EQ(WidgetScaler::ManualHeightFor(c.w, c.h, 1000), c.expected) << c.w << "x" << c.h;
    engine::Engine eng;
    engine::Screen::SetSize(1080, 2340);
    auto* ui = engine::GameObject::Create("ui");
    auto* root = ui->AddComponent<widgets::UIRoot>();
    // The height is worked out while the component is being added and is passed on to the UIRoot
    // on the same object, so the root has to be there first.
    auto* scaler = ui->AddComponent<WidgetScaler>();
    EXPECT_EQ(scaler->manualHeight, 1560);
    EXPECT_EQ(root->manualHeight, 1560);
    engine::Screen::SetSize(540, 960);
    auto* version = engine::GameObject::Create("version");
    version->AddComponent<Version>();
    // Adding Version switches its own object off.
    EXPECT_FALSE(version->activeSelf());
}

} // namespace
