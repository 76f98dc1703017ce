// The launch picture fitted to the screen: a screen taller than the design fills the height, the others keep the
// picture's proportions across the width. And the developer preferences'
// canned answers: their defaults, read from a settings file, and the test user made once.

#include "services/LaunchAdpter.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "services/SdkPreference.h"
#include "widgets/UIRoot.h"
#include "widgets/UITemplates.h"
#include "widgets/UITexture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(LaunchAdpterTest, ThePictureFillsTheHeightOnlyOnTallerScreens) {
    engine::Log::SetConsole(false);
    struct Case {
        int screenW, screenH, pictureW, pictureH;
        int width, height;
    };
    const Case cases[] = {
        {720, 1280, 720, 1280, 720, 1280}, // the design itself
        {1080, 1920, 720, 1440, 720, 1440},
        {1080, 2340, 720, 1280, 0, 0}, // taller: the height is the root's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
        engine::EngineOptions opt;
        opt.width = c.screenW;
        opt.height = c.screenH;
        engine::Engine eng(nullptr, opt);
        engine::GameObject* root = widgets::CreateUIRoot();
        auto* picture = engine::GameObject::Create("Launch", root->transform())->AddComponent<widgets::UITexture>();
        picture->SetDimensions(c.pictureW, c.pictureH);
        auto* fit = root->AddComponent<Quorvel::LaunchAdpter>();
        fit->texture = picture;
        fit->root = root->GetComponent<widgets::UIRoot>();
        fit->Fit();
        const int active = fit->root->activeHeight();
        if (c.screenH * 9 > c.screenW * 16 && c.pictureW > 0) {
            EXPECT_EQ(picture->height(), active);
            EXPECT_EQ(picture->width(), static_cast<int>(active / (1280.0f / 720.0f)));
        } else {
            EXPECT_EQ(picture->width(), c.width);
            EXPECT_EQ(picture->height(), c.height);
        }
    }
    engine::Log::SetConsole(true);
}

TEST(LaunchAdpterTest, DeveloperPreferencesHaveTheirDefaultsAndMakeTheTestUserOnce) {
    EXPECT_EQ(Quorvel::SdkPreference::Global(), nullptr); // none on the device
    Quorvel::SdkPreference p;
    EXPECT_TRUE(p.GetVideoFlag && p.VideoWatchSuccess && p.IsEURegion);
    EXPECT_EQ(p.ChannelName, -1);
    EXPECT_EQ(p.CountryIso, "CN");
    ASSERT_EQ(p.CrossInfos.size(), 1u);
    EXPECT_EQ(p.CrossInfos[0].weight, 100);
    EXPECT_EQ(nlohmann::json::parse(p.GameJson)["gameChannelCodeNo"], "12345");

    auto read = std::dynamic_pointer_cast<Quorvel::SdkPreference>(engine::Assets::DataFromJson(
        nlohmann::json::parse(R"({"type": "SdkPreference", "VideoWatchSuccess": false, "CountryIso": "NZ"})"), "test"));
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->VideoWatchSuccess);
    EXPECT_EQ(read->CountryIso, "NZ");
    EXPECT_TRUE(read->GetIntersFlag);

    const std::string user = p.GetZplApiUserName();
    EXPECT_EQ(user.rfind("test_dev_", 0), 0u);
    EXPECT_GT(user.size(), std::string("test_dev__").size() + 16);
    EXPECT_EQ(p.GetZplApiUserName(), user);
}

} // namespace
