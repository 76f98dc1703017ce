// Cost of a screen of 300 widgets (panels, 9-slice sprites, outlined labels, buttons, a clipped scrolling list)
// laid out and drawn each frame: the toolkit's pass alone, and whole headless frames.

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/RenderSystem.h"
#include "widgets/UIButton.h"
#include "widgets/UICollider.h"
#include "widgets/UIDragScrollView.h"
#include "widgets/UIGrid.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UIScrollView.h"
#include "widgets/UISprite.h"
#include "widgets/UITemplates.h"
#include "widgets/WidgetSystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace widgets;

engine::GameObject* node(const char* name, engine::Transform* parent, float x, float y) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition({x, y, 0});
    return go;
}

UISprite* sprite(engine::Transform* parent, float x, float y, int w, int h, int depth, const char* name = "Panel") {
    auto* s = node("Sprite", parent, x, y)->AddComponent<UISprite>();
    s->SetSpriteName(name);
    s->SetType(UISpriteType::Sliced);
    s->SetDimensions(w, h);
    s->SetDepth(depth);
    return s;
}

UILabel* label(engine::Transform* parent, float x, float y, const std::string& text, int size, int depth) {
    auto* l = node("Label", parent, x, y)->AddComponent<UILabel>();
    l->SetOverflowMethod(UILabelOverflow::ResizeFreely);
    l->SetFontSize(size);
    l->SetText(text);
    l->SetEffectStyle(UILabelEffect::Outline);
    l->SetDepth(depth);
    return l;
}

// 300 widgets: a backdrop and three titles, 6 panels of 13 tiles each (a sprite and a label), 20 buttons of
// 3 widgets, and a clipped list of 40 rows (a sprite and a label).
struct Screen {
    std::vector<UILabel*> counters;
    int widgets = 0;
};

Screen build(engine::GameObject* root) {
    Screen s;
    auto* screen = node("Screen", root->transform(), 0, 0);
    screen->AddComponent<UIPanel>()->SetDepth(1);
    sprite(screen->transform(), 0, 0, 720, 1280, 0, "White");
    for (int t = 0; t < 3; ++t)
        label(screen->transform(), -200.0f + t * 200, 600, "Title " + std::to_string(t), 40, 5);
    s.widgets += 4;
    for (int p = 0; p < 6; ++p) {
        auto* panelGo = node("Panel", screen->transform(), -240.0f + (p % 3) * 240, 420.0f - (p / 3) * 260);
        panelGo->AddComponent<UIPanel>()->SetDepth(2 + p);
        for (int i = 0; i < 13; ++i) {
            float x = -90.0f + (i % 5) * 45, y = 90.0f - (i / 5) * 55;
            sprite(panelGo->transform(), x, y, 40, 48, 1, "Button");
            UILabel* l = label(panelGo->transform(), x, y, std::to_string(i * 7), 18, 2);
            if (i % 4 == 0) s.counters.push_back(l);
            s.widgets += 2;
        }
    }
    for (int b = 0; b < 20; ++b) {
        auto* go = node("Button", screen->transform(), -300.0f + (b % 5) * 150, -120.0f - (b / 5) * 70);
        auto* bg = go->AddComponent<UISprite>();
        bg->SetSpriteName("Button");
        bg->SetType(UISpriteType::Sliced);
        bg->SetDimensions(130, 56);
        bg->SetDepth(1);
        go->AddComponent<UICollider>();
        go->AddComponent<UIButton>();
        sprite(go->transform(), -44, 0, 28, 28, 2, "Circle");
        label(go->transform(), 10, 0, "Go " + std::to_string(b), 22, 3);
        s.widgets += 3;
    }
    auto* listGo = node("List", screen->transform(), 0, -500);
    auto* listPanel = listGo->AddComponent<UIPanel>();
    listPanel->SetDepth(10);
    listPanel->SetClipping(UIClipping::SoftClip);
    listPanel->SetBaseClipRegion({0, 0, 600, 220});
    auto* view = listGo->AddComponent<UIScrollView>();
    view->movement = UIScrollMovement::Vertical;
    auto* grid = node("Grid", listGo->transform(), 0, 90)->AddComponent<UIGrid>();
    grid->arrangement = UIGridArrangement::Vertical;
    grid->cellHeight = 50;
    for (int r = 0; r < 40; ++r) {
        auto* row = node("Row", grid->transform(), 0, 0);
        auto* bg = row->AddComponent<UISprite>();
        bg->SetSpriteName("Panel");
        bg->SetType(UISpriteType::Sliced);
        bg->SetDimensions(580, 44);
        row->AddComponent<UICollider>();
        row->AddComponent<UIDragScrollView>();
        label(row->transform(), -200, 0, "Row number " + std::to_string(r), 20, 1);
        s.widgets += 2;
    }
    grid->Reposition();
    return s;
}

struct Bench {
    engine::Engine eng;
    Screen screen;
    Bench() {
        engine::Log::SetConsole(false);
        screen = build(CreateUIRoot());
        eng.Step();
    }
};

void report(benchmark::State& state, Bench& b) {
    const auto& st = WidgetSystem::Instance()->stats();
    state.counters["widgets"] = st.widgets;
    state.counters["quads"] = st.quads;
    state.counters["drawCalls"] = st.drawCalls;
    state.counters["ms_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    (void)b;
}

} // namespace

// The toolkit's pass: layout checks, clipping, geometry to screen and the draw list, with nothing changing.
static void BM_WidgetsDrawList(benchmark::State& state) {
    Bench b;
    for (auto _ : state)
        benchmark::DoNotOptimize(WidgetSystem::Instance()->BuildDrawList().verts.data());
    report(state, b);
}
BENCHMARK(BM_WidgetsDrawList)->Unit(benchmark::kMicrosecond);

// The same with a dozen counters changing their text every frame (their layout and geometry are made again).
static void BM_WidgetsDrawListChangingText(benchmark::State& state) {
    Bench b;
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (UILabel* l : b.screen.counters)
            l->SetText(std::to_string(n));
        benchmark::DoNotOptimize(WidgetSystem::Instance()->BuildDrawList().verts.data());
    }
    report(state, b);
}
BENCHMARK(BM_WidgetsDrawListChangingText)->Unit(benchmark::kMicrosecond);

// A whole headless frame: input routing, updates, the toolkit's pass, the 2D batch and the render system.
static void BM_WidgetsFrame(benchmark::State& state) {
    Bench b;
    for (auto _ : state)
        b.eng.Step();
    report(state, b);
}
BENCHMARK(BM_WidgetsFrame)->Unit(benchmark::kMicrosecond);
