/*
 * Builds interfaces from JSON templates and checks the objects, event bindings and logged errors
 * that result. The template tests write their files to a temporary resource root, instantiate them
 * by name under the fixture's root and collect the errors logged meanwhile. Touches then show
 * whether handlers named in the JSON reach the methods registered in C++. A last test loads the
 * interface assets listed under the resource root in use and expects the error count to stay the
 * same.
 */
#include "WidgetFixture.h"

#include "engine/Assets.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "widgets/EventDelegate.h"
#include "widgets/UIAtlas.h"
#include "widgets/UIButton.h"
#include "widgets/UIProgressBar.h"

#include <filesystem>
#include <fstream>

using namespace widgets;

namespace {

// A screen-like component with methods templates bind by name.
struct CountingScreen : engine::Behaviour {
    int clicks = 0;
    engine::GameObject* lastSender = nullptr;
    void OnConfirm() { ++clicks; }
    void OnSender(engine::GameObject* go) { lastSender = go; }
};
// Templates give the component type and its handlers as strings, so the type and both methods are
// registered under the names the JSON uses.
ENGINE_REGISTER_COMPONENT(CountingScreen);
WIDGETS_REGISTER_METHOD(CountingScreen, OnConfirm);
WIDGETS_REGISTER_METHOD(CountingScreen, OnSender);

class UITemplateTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // The process id keeps test processes that run side by side out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("widget_templates_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "ui");
        engine::Resources::SetRoot(dir.string());
        // Assets are cached across tests, so anything loaded from an earlier root is dropped here,
        // and again in TearDown once the root changes back.
        engine::Assets::ClearCache();
    }
    void TearDown() override {
        engine::Resources::SetRoot("");
        engine::Assets::ClearCache();
        std::filesystem::remove_all(dir);
        WidgetFixture::TearDown();
    }
    // Puts a template where InstantiateUI looks for it: the name "popup" becomes ui/popup.json
    // under the root.
    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before Refresh runs.
        std::ofstream(dir / "ui" / (name + ".json")) << text;
        engine::Resources::Refresh();
    }
    // Returns the messages logged at error level while fn runs; lower levels are ignored. Errors
    // logged before or after the call are not included.
    std::vector<std::string> errorsOf(const std::function<void()>& fn) {
        std::vector<std::string> out;
        int id = engine::Log::Subscribe([&](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Error) out.push_back(e.message);
        });
        fn();
        // The subscriber writes to a local vector by reference, so it has to be removed before
        // this function returns.
        engine::Log::Unsubscribe(id);
        return out;
    }
    std::filesystem::path dir;
};

// Carries one deliberate mistake, the field "type2", among valid ones. The click handlers come in
// two forms, a "target:method" string and an object with the same two parts. The bar names its
// fill by a path from the template's root, "Bar/Fill".
const char* kScreen = R"({
  "name": "Popup",
  "components": [{"type": "UIPanel", "depth": 3}, {"type": "CountingScreen"}],
  "children": [
    {"name": "Ok", "position": [0, -100, 0],
     "components": [{"type": "UISprite", "spriteName": "Button", "type2": 1, "width": 200, "height": 80},
                    {"type": "UICollider"},
                    {"type": "UIButton", "onClick": [".:OnConfirm", {"target": "", "method": "OnSender"}]}]},
    {"name": "Bar", "components": [{"type": "UIProgressBar", "foregroundWidget": "Bar/Fill", "value": 0.5}],
     "children": [{"name": "Fill", "components": [{"type": "UISprite", "spriteType": "Sliced"}]}]}
  ]
})";

TEST_F(UITemplateTest, ScreensBindEventsByMethodName) {
    write("popup", kScreen);
    engine::GameObject* popup = nullptr;
    auto errors = errorsOf([&] { popup = InstantiateUI("popup", root->transform()); });
    ASSERT_NE(popup, nullptr);
    // "type2" is not a field: reported with the file and the path of the component.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("popup.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("/children/0/components/0"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("type2"), std::string::npos) << errors[0];

    step();
    down(0, -100);
    step();
    up(0, -100);
    step();
    auto* screenComp = popup->GetComponent<CountingScreen>();
    EXPECT_EQ(screenComp->clicks, 1);
    // The sender passed to the handler is the button that was clicked, not the object that holds
    // the screen component.
    EXPECT_EQ(screenComp->lastSender, popup->transform()->Find("Ok")->gameObject());
    auto* bar = popup->transform()->Find("Bar")->GetComponent<UIProgressBar>();
    ASSERT_TRUE(bar->foregroundWidget);
    // The template sets the bar's value to 0.5, and the bar shows it by cutting its fill's draw
    // region at that fraction.
    EXPECT_FLOAT_EQ(bar->foregroundWidget->drawRegion().z, 0.5f);

    // A copy binds to its own screen, not to the original.
    engine::GameObject* copy = engine::Instantiate(popup, root->transform());
    // Moved up by 400, the copy has its button at 300 while the original's stays at -100, so the
    // next tap can reach only one of them.
    copy->transform()->SetLocalPosition({0, 400, 0});
    step();
    down(0, 300);
    step();
    up(0, 300);
    step();
    EXPECT_EQ(copy->GetComponent<CountingScreen>()->clicks, 1);
    EXPECT_EQ(screenComp->clicks, 1);
}

TEST_F(UITemplateTest, BadTemplatesAreReportedWithFileAndPath) {
    write("bad", R"({
      "name": "Bad",
      "components": [{"type": "CountingScreen"}],
      "children": [
        {"name": "A", "components": [{"type": "UISprite", "width": "wide", "pivot": "Middle"}]},
        {"name": "B", "components": [{"type": "UIButton", "onClick": ["Nowhere:OnConfirm", ".:NoSuchMethod"]}]},
        {"name": "C", "components": [{"type": "UIProgressBar", "foregroundWidget": "Missing"}]},
        {"name": "D", "components": [{"type": "UINoSuchWidget"}]}
      ]
    })");
    engine::GameObject* go = nullptr;
    auto errors = errorsOf([&] { go = InstantiateUI("bad", root->transform()); });
    ASSERT_NE(go, nullptr) << "a bad template still builds what it can";
    // One row for each mistake in the template above. Child A has two in a single component, so
    // reading must go on after the first bad field.
    struct Expect {
        const char* path;
        const char* words;
    } expected[] = {
        {"/children/0/components/0/width", "number"},
        {"/children/0/components/0/pivot", "Middle"},
        {"/children/1/components/0/onClick/0", "Nowhere"},
        {"/children/1/components/0/onClick/1", "NoSuchMethod"},
        {"/children/2/components/0/foregroundWidget", "Missing"},
        {"/children/3/components/0", "UINoSuchWidget"},
    };
    for (auto& e : expected) {
        bool found = false;
        // File, path and wording must all occur in the same message; pieces spread over several
        // errors do not count.
        for (auto& m : errors)
            found |= m.find("bad.json") != std::string::npos && m.find(e.path) != std::string::npos &&
                     m.find(e.words) != std::string::npos;
        EXPECT_TRUE(found) << "no error at " << e.path << " about " << e.words;
    }
    // Together with the search above, this fails on a mistake reported twice or on an extra error.
    EXPECT_EQ(errors.size(), std::size(expected));
    // The game goes on: drawing and touching the half-built screen is safe.
    step();
    down(0, 0);
    step();
    up(0, 0);
    step();
    EXPECT_EQ(InstantiateUI("missing", root->transform()), nullptr);
}

} // namespace

namespace {

class UIAssetsTest : public WidgetFixture {};

// Every interface template and atlas under assets/ui loads and draws without a logged error.
TEST_F(UIAssetsTest, EveryInterfaceAssetLoadsWithoutErrors) {
    // The counter runs on across tests, so the check at the end compares it with this starting
    // value.
    int errors = engine::Log::ErrorCount();
    int templates = 0;
    for (const std::string& path : engine::Resources::List("ui")) {
        // Atlases are loaded as assets by their full path. Other entries are treated as templates,
        // and those are named relative to "ui/", which is why three characters are cut off below.
        if (path.rfind("ui/atlases/", 0) == 0) {
            auto atlas = engine::Assets::Load<UIAtlas>(path);
            ASSERT_TRUE(atlas) << path;
            EXPECT_FALSE(atlas->GetListOfSprites().empty()) << path;
            EXPECT_TRUE(atlas->texture()) << path;
            continue;
        }
        engine::GameObject* go = InstantiateUI(path.substr(3), root->transform());
        EXPECT_NE(go, nullptr) << path;
        ++templates;
        // Runs a frame with the template in place, so errors from its first update are counted as
        // well as those from loading.
        step();
        if (go) engine::DestroyImmediate(go);
    }
    // With an empty listing the loop would not run and the test would pass without having checked
    // a template.
    EXPECT_GT(templates, 0);
    EXPECT_EQ(engine::Log::ErrorCount(), errors);
}

} // namespace
