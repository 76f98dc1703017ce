// The game in a real window while the built-in player plays: pictures at the start of a run, mid-run with coins in
// view and at a crash, each checked for the sky at the top, the track at the bottom centre and the runner near the
// lower centre. Needs a display (CI runs the tests under Xvfb); skipped without one.
//
// The runner and the coins are found in a picture by drawing the same still frame twice, once with their renderers
// off: what changes is where they are drawn, whatever they look like.

#include "devtools/AutoPlaySession.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "foundation/LoadScene.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "run/Character.h"
#include "run/Game.h"
#include "support/GameWindowTest.h"
#include "world/Coin.h"
#include "world/OnlyOneTheme.h"

#include "ui/UIScreenController.h"
#include "widgets/UIPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

float Distance(engine::Color a, engine::Color b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

// Pixels of a rectangle (fractions of the picture, y from the top).
struct Region {
    float x0, y0, x1, y1;
    template <class F> void ForEach(const Picture& pic, F f) const {
        for (int y = static_cast<int>(y0 * pic.h); y < static_cast<int>(y1 * pic.h); ++y)
            for (int x = static_cast<int>(x0 * pic.w); x < static_cast<int>(x1 * pic.w); ++x)
                f(x, y, pic.At(x, y));
    }
};

// Where two pictures of the same still frame differ: how many pixels, and the box around them.
struct Difference {
    int pixels = 0;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    float centreX(int w) const { return (minX + maxX) * 0.5f / static_cast<float>(w); }
    float centreY(int h) const { return (minY + maxY) * 0.5f / static_cast<float>(h); }
};

Difference Compare(const Picture& a, const Picture& b) {
    Difference d;
    if (a.w != b.w || a.h != b.h) return d;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            if (Distance(a.At(x, y), b.At(x, y)) < 0.08f) continue;
            ++d.pixels;
            d.minX = std::min(d.minX, x);
            d.maxX = std::max(d.maxX, x);
            d.minY = std::min(d.minY, y);
            d.maxY = std::max(d.maxY, y);
        }
    return d;
}

std::string PicturePath(const std::string& name) {
    return ::PicturePath("autoplay", name);
}

class AutoplayScreenshotTest : public GameWindowTest {
protected:
    // The still frame twice: as it is (saved under `name`), and with `hidden` off. Game time stands still and the
    // player waits meanwhile.
    std::pair<Picture, Picture> ShootWithAndWithout(const std::string& name, std::vector<engine::Renderer*> hidden) {
        const float scale = engine::Time::timeScale();
        engine::Time::SetTimeScale(0);
        if (AutoPlayer* player = session_.player()) player->SetEnabled(false);
        // The 3D scene alone: the screens are see-through for the pictures.
        std::vector<std::pair<widgets::UIPanel*, float>> interface;
        for (widgets::UIPanel* panel : engine::FindObjectsOfType<widgets::UIPanel>()) {
            interface.push_back({panel, panel->alpha()});
            panel->SetAlpha(0);
        }
        // One still frame first, so that the two pictures come from the same state.
        eng_->Step();
        Picture with = Shoot(PicturePath(name));
        std::vector<engine::Renderer*> switched;
        for (engine::Renderer* r : hidden)
            if (r->enabled()) {
                r->SetEnabled(false);
                switched.push_back(r);
            }
        Picture without = Shoot(PicturePath(name + "-hidden"));
        for (engine::Renderer* r : switched)
            r->SetEnabled(true);
        for (auto [panel, alpha] : interface)
            panel->SetAlpha(alpha);
        if (AutoPlayer* player = session_.player()) player->SetEnabled(true);
        engine::Time::SetTimeScale(scale);
        return {std::move(with), std::move(without)};
    }

    static std::vector<engine::Renderer*> RunnerRenderers() {
        std::vector<engine::Renderer*> out;
        if (Game* game = Game::Instance())
            if (Character* c = game->Character()) out = c->gameObject()->GetComponentsInChildren<engine::Renderer>();
        return out;
    }

    // Renderers of the coins the main camera sees, not too far off to cover a few pixels.
    static std::vector<engine::Renderer*> CoinsInView() {
        std::vector<engine::Renderer*> out;
        engine::Camera* cam = engine::Camera::main();
        if (!cam) return out;
        for (Coin* coin : engine::FindObjectsOfType<Coin>()) {
            if (!coin->gameObject()->activeInHierarchy()) continue;
            const engine::Vector3 vp = cam->WorldToViewportPoint(coin->transform()->position());
            if (vp.z < 20 || vp.z > 220 || vp.x < 0.1f || vp.x > 0.9f || vp.y < 0.1f || vp.y > 0.9f) continue;
            for (engine::Renderer* r : coin->gameObject()->GetComponentsInChildren<engine::Renderer>())
                if (r->enabled()) out.push_back(r);
        }
        return out;
    }

    // The checks every picture passes: its size, the city's sky at the top, the track at the bottom centre, and
    // the runner drawn near the lower centre.
    void CheckScene(const std::string& moment, const Picture& pic, const Picture& withoutRunner) {
        SCOPED_TRACE(moment);
        ASSERT_EQ(pic.w, Width);
        ASSERT_EQ(pic.h, Height);
        const OnlyOneTheme* theme = OnlyOneTheme::Current();
        ASSERT_NE(theme, nullptr);

        // The sky: most of the top strip near the theme's gradient top, brighter than the ground.
        int skyLike = 0, total = 0;
        Region{0, 0, 1, 0.04f}.ForEach(pic, [&](int, int, engine::Color c) {
            ++total;
            if (Distance(c, theme->fogGradientTop) < 0.2f) ++skyLike;
        });
        EXPECT_GT(skyLike, total * 6 / 10) << "the top of the picture is not the sky";

        // The track: the bottom centre is not sky, and shows rails, sleepers and ground (several colours).
        int notSky = 0;
        std::set<int> colours;
        total = 0;
        Region{0.3f, 0.86f, 0.7f, 0.98f}.ForEach(pic, [&](int, int, engine::Color c) {
            ++total;
            if (Distance(c, theme->fogGradientTop) > 0.15f) ++notSky;
            colours.insert(static_cast<int>(c.r * 7) * 64 + static_cast<int>(c.g * 7) * 8 + static_cast<int>(c.b * 7));
        });
        EXPECT_GT(notSky, total * 9 / 10) << "the bottom centre is not the track";
        EXPECT_GE(colours.size(), 4u) << "the bottom centre is a flat colour";

        // The runner: drawn, of a runner's size, around the lower centre.
        const Difference runner = Compare(pic, withoutRunner);
        const std::string where = " (" + std::to_string(runner.pixels) + " pixels changed, box " +
                                  std::to_string(runner.minX) + "," + std::to_string(runner.minY) + " to " +
                                  std::to_string(runner.maxX) + "," + std::to_string(runner.maxY) + ")";
        EXPECT_GT(runner.pixels, 500) << "the runner is not drawn" << where;
        EXPECT_LT(runner.pixels, Width * Height / 4) << "hiding the runner changed most of the picture";
        if (runner.pixels > 0) {
            EXPECT_GT(runner.centreX(pic.w), 0.25f) << where;
            EXPECT_LT(runner.centreX(pic.w), 0.75f) << where;
            // Lower centre, with room for a jump onto a train.
            EXPECT_GT(runner.centreY(pic.h), 0.3f) << where;
            EXPECT_LT(runner.centreY(pic.h), 0.95f) << where;
        }
    }
};

TEST_F(AutoplayScreenshotTest, StartMidRunWithCoinsAndACrashShowTheRunnerTheTrackAndTheSky) {
    const int errorsBefore = engine::Log::ErrorCount();
    ASSERT_TRUE(session_.Boot(3));
    PlayerInfo::Instance().SetTutorialStep(2);
    AutoPlayer* player = session_.AttachPlayer();
    ASSERT_NE(player, nullptr);
    Game* game = Game::Instance();
    ASSERT_NE(game, nullptr);
    auto alive = [&] { return game->IsInGame.Value() && !game->isDead; };

    // The start: a second into the first run.
    ASSERT_TRUE(StepUntil([&] { return alive() && session_.watcher().runSeconds() >= 1; }, 60 * 30));
    {
        auto [pic, withoutRunner] = ShootWithAndWithout("start", RunnerRenderers());
        CheckScene("start", pic, withoutRunner);
    }

    // Mid-run, with a few coins ahead in view: they are drawn.
    ASSERT_TRUE(StepUntil([&] { return alive() && session_.watcher().runSeconds() >= 3 && CoinsInView().size() >= 3; },
                          60 * 120))
        << "no coins came into view within two minutes of play";
    {
        auto [pic, withoutRunner] = ShootWithAndWithout("coins", RunnerRenderers());
        CheckScene("coins", pic, withoutRunner);
        auto [again, withoutCoins] = ShootWithAndWithout("coins-again", CoinsInView());
        const Difference coins = Compare(again, withoutCoins);
        EXPECT_GT(coins.pixels, 30) << "the coins in view are not drawn";
    }

    // A crash: the player stops dodging; the frame of the hit, before the chaser steps in front of the runner and
    // the revive offer covers the scene.
    player->giveUpAfterSeconds = std::max(0.01f, session_.watcher().runSeconds());
    ASSERT_TRUE(StepUntil([&] { return game->isDead; }, 60 * 60)) << "the runner never crashed";
    {
        auto [pic, withoutRunner] = ShootWithAndWithout("crash", RunnerRenderers());
        CheckScene("crash", pic, withoutRunner);
    }
    EXPECT_EQ(engine::Log::ErrorCount(), errorsBefore) << "errors were logged during the run";
}

} // namespace
