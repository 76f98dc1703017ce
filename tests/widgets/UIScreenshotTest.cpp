#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdl/GlRenderDevice.h"
#include "engine/sdl/SdlPlatform.h"
#include "widgets/UIFont.h"
#include "widgets/UITemplates.h"
#include "widgets/WidgetSystem.h"

#include <gtest/gtest.h>

#include "support/StbImage.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

using engine::Color;

namespace {

// The sample screen is laid out in a 720x1280 interface; the window is 540x960, so a unit is 0.75 pixel.
constexpr int kW = 540, kH = 960;
constexpr float kScale = 0.75f;

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    // At interface coordinates (origin at the screen centre, y up).
    Color at(float ux, float uy) const {
        return pixel(static_cast<int>((ux + 360) * kScale), static_cast<int>((uy + 640) * kScale));
    }
    // At pixel (x, y), y from the bottom.
    Color pixel(int x, int y) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const uint8_t* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
    }
    // Rows (pixel y) in a band of interface x where some pixel is close to the colour.
    int rowsWith(Color c, float ux0, float ux1, float uy0, float uy1, float tol = 0.15f) const {
        int rows = 0;
        for (int y = static_cast<int>((uy0 + 640) * kScale); y <= static_cast<int>((uy1 + 640) * kScale); ++y) {
            bool any = false;
            for (int x = static_cast<int>((ux0 + 360) * kScale); x <= static_cast<int>((ux1 + 360) * kScale) && !any;
                 ++x)
                any = dist(pixel(x, y), c) < tol;
            rows += any;
        }
        return rows;
    }
    int count(Color c, float ux0, float ux1, float uy0, float uy1, float tol = 0.15f) const {
        int n = 0;
        for (int y = static_cast<int>((uy0 + 640) * kScale); y <= static_cast<int>((uy1 + 640) * kScale); ++y)
            for (int x = static_cast<int>((ux0 + 360) * kScale); x <= static_cast<int>((ux1 + 360) * kScale); ++x)
                n += dist(pixel(x, y), c) < tol;
        return n;
    }
    static float dist(Color a, Color b) {
        return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
    }
};

Image loadPng(const std::string& path) {
    Image img;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &img.w, &img.h, &n, 4);
    if (data) {
        img.px.assign(data, data + static_cast<size_t>(img.w) * img.h * 4);
        stbi_image_free(data);
    }
    return img;
}

Color hex(const char* s) {
    Color c;
    Color::TryParseHex(s, c);
    return c;
}

class UIScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the screenshot test needs an X server (Xvfb)";
        engine::Input::Reset();
    }
    void TearDown() override { engine::Input::Reset(); }
};

TEST_F(UIScreenshotTest, SampleScreenDrawsLabelsPanelButtonsAndAClippedList) {
    ASSERT_TRUE(widgets::UIFont::Get()->valid()) << "the system font is missing (fonts-dejavu-core)";
    engine::EngineOptions opt;
    opt.headless = false;
    opt.width = kW;
    opt.height = kH;
    engine::SdlPlatform::Settings settings;
    settings.vsync = false;
    settings.limitFrameRate = false;
    auto platform = engine::SdlPlatform::Create(opt, settings);
    if (!platform) GTEST_SKIP() << "the window backend could not start";
    engine::Engine eng(std::move(platform), opt);
    auto gl = std::make_unique<engine::GlRenderDevice>();
    if (!gl->ok()) GTEST_SKIP() << "no usable GL context";
    auto* rs = eng.GetSystem<engine::RenderSystem>();
    rs->SetDevice(std::move(gl));
    engine::Input::SetVirtualFingerEnabled(false);
    int errors = engine::Log::ErrorCount();

    widgets::RenderTemplatePreview(eng, "samples/Showcase");
    std::string path = (std::filesystem::temp_directory_path() / "runner-widgets-showcase.png").string();
    std::filesystem::remove(path);
    eng.Run(3);
    rs->RequestScreenshot(path);
    eng.Step();
    EXPECT_EQ(engine::Log::ErrorCount(), errors);
    ASSERT_EQ(rs->lastScreenshot(), path);
    Image img = loadPng(path);
    ASSERT_EQ(img.w, kW);
    ASSERT_EQ(img.h, kH);

    const Color background = hex("#1A2138"), frame = hex("#F2EDDC"), red = hex("#D95A4C"), blue = hex("#4C8CD9");
    const Color white(1, 1, 1, 1), black(0, 0, 0, 1), gold = hex("#FFD24A");
    // The full-screen background sprite.
    EXPECT_LT(Image::dist(img.at(-340, 620), background), 0.05f);

    // The 9-slice panel: its fill inside, its outline at the edge, rounded (empty) corners, and straight edges
    // however large it is stretched.
    EXPECT_LT(Image::dist(img.at(-290, 120), frame), 0.05f);
    EXPECT_LT(Image::dist(img.at(-317, 120), hex("#33261A")), 0.12f);
    EXPECT_LT(Image::dist(img.at(-318, 337), background), 0.08f);
    EXPECT_LT(Image::dist(img.at(-317, -300), hex("#33261A")), 0.12f);

    // Labels in two sizes with an outline: the title's glyphs are taller than the subtitle's, and both have dark
    // outline pixels around their white (or gold) fill.
    int titleRows = img.rowsWith(white, -150, 150, 490, 590);
    int subtitleRows = img.rowsWith(gold, -300, 300, 450, 490);
    EXPECT_GT(titleRows, 30);
    EXPECT_GT(subtitleRows, 10);
    EXPECT_GT(static_cast<float>(titleRows) / subtitleRows, 1.8f);
    EXPECT_GT(img.count(black, -150, 150, 490, 590, 0.2f), 100);

    // Buttons: green and yellow faces with white captions.
    EXPECT_GT(img.count(hex("#55C04A"), -270, -30, 215, 285, 0.25f), 500);
    EXPECT_GT(img.count(hex("#F8C843"), 30, 270, 215, 285, 0.25f), 500);
    EXPECT_GT(img.count(white, -200, -100, 235, 265, 0.1f), 20);

    // The clipped list: rows inside its window, cut at the window's bottom edge (y -330) although more rows follow.
    EXPECT_LT(Image::dist(img.at(100, 70), red), 0.08f);
    EXPECT_LT(Image::dist(img.at(100, -30), blue), 0.08f);
    EXPECT_LT(Image::dist(img.at(100, -310), red), 0.25f);
    EXPECT_LT(Image::dist(img.at(100, -350), frame), 0.05f) << "the fifth row is clipped";
    EXPECT_LT(Image::dist(img.at(100, -400), frame), 0.05f) << "the sixth row is clipped";
    // The soft edge fades the rows towards the window's edge.
    Color edge = img.at(100, -327);
    EXPECT_GT(Image::dist(edge, red), 0.1f);
    EXPECT_GT(Image::dist(edge, frame), 0.1f);
    // Row captions are drawn over the rows.
    EXPECT_GT(img.count(white, -270, -150, 50, 90, 0.1f), 20);

    // The progress bar is filled to 65 %.
    EXPECT_LT(Image::dist(img.at(-200, -480), hex("#4CC26A")), 0.1f);
    EXPECT_LT(Image::dist(img.at(200, -480), hex("#2A2A33")), 0.1f);
    eng.Shutdown();
}

} // namespace
