// The in-run chase widget: the ladder of scores to beat advances as the run's score passes them.

#include "foundation/HighestScoreHelper.h"
#include "support/WindowEngine.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "foundation/HighestScoreSystem.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/Characters.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdl/GlRenderDevice.h"
#include "engine/sdl/SdlPlatform.h"

#include "support/StbImage.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using State = HighestScoreHelper::AnimatingState;

// Gives each test its own user data folder, a renewed profile and a scene holding one ladder
// component. Tests fill in the ladder and the profile first, then call create(), and then move the
// run by assigning score and stepping the engine. system and helper are plain pointers to
// components living in the engine's scene.
class HighestScoreHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/highscore_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        engine::Files::SetUserDataPath(dir);
        engine::Log::SetConsole(false);
        // The folder is set before the profile is renewed, so the instance made by the next call
        // belongs to this test's folder.
        PlayerInfo::ResetInstance();
        // At step 0 no target shows, so the tutorial has to be past that point for the chase to
        // appear.
        PlayerInfo::Instance().SetTutorialStep(3);
        system = engine::GameObject::Create("HighScores")->AddComponent<HighestScoreSystem>();
    }
    void TearDown() override {
        PlayerInfo::ResetInstance();
        engine::Log::SetConsole(true);
        engine::Files::SetUserDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void create() {
        // The callbacks capture the fixture and read score when called, so a later assignment to
        // score is seen without telling the widget. The two events are handed over by address,
        // which lets a test raise them itself.
        helper = HighestScoreHelper::Create(
            nullptr, {[this] { return score; }, [this] { return &started; }, [this] { return &ended; }});
        ASSERT_NE(helper, nullptr);
    }
    // Past one slide, and past a slide out and the next one in.
    void slide() { eng.Run(40); }
    void slides() { eng.Run(70); }
    std::string points() const { return helper->points->text(); }

    std::string dir;
    engine::Engine eng;
    HighestScoreSystem* system = nullptr;
    HighestScoreHelper* helper = nullptr;
    engine::Event<> started, ended;
    int score = 0;
};

TEST_F(HighestScoreHelperTest, TheTargetsAdvanceAsTheScorePassesThem) {
    // The ladder is stored best first but chased from the back, so with a score of 0 the first
    // target is 300. It must be filled before create(), which picks the target at once.
    system->topRuns_AI = {{"a", 9000, 1}, {"b", 5000, 2}, {"c", 1200, 3}, {"d", 300, 4}};
    create();
    EXPECT_EQ(helper->highestScore(), 300);
    EXPECT_EQ(helper->currentAnimationState, State::AnimatingIn);
    slide();
    EXPECT_EQ(helper->currentAnimationState, State::OnScreen);
    EXPECT_EQ(helper->scoreType->text(), "d");
    score = 120;
    // The label shows the distance still to go: 300 - 120 = 180.
    eng.Step();
    EXPECT_EQ(points(), "180");

    struct Case {
        int score;
        int target;      // after the slide; -1: every target is passed
        std::string gap; // the points label after the slide
        int lastBeaten;
    };
    // 1200 leads 301 by enough; at 4950, 5000 is too close and skipped (not beaten); after 9000 nothing is left.
    const Case ladder[] = {{301, 1200, "899", 300}, {4950, 9000, "4050", 1200}, {9001, -1, "0", 9000}};
    for (const Case& c : ladder) {
        SCOPED_TRACE(c.score);
        score = c.score;
        // One step is enough to notice that the target was passed and to start the slide out. The
        // new target's values are checked only after slides(), once the widget has gone out and
        // come in again. The gaps are then 1200 - 301 = 899 and 9000 - 4950 = 4050.
        eng.Step();
        EXPECT_EQ(helper->currentAnimationState, State::AnimatingOut);
        slides();
        ASSERT_TRUE(system->lastBeatenTopRun());
        EXPECT_EQ(system->lastBeatenTopRun()->highestScore, c.lastBeaten);
        EXPECT_EQ(points(), c.gap);
        if (c.target < 0) {
            EXPECT_TRUE(helper->passedHighScore());
            EXPECT_EQ(helper->currentAnimationState, State::OffScreen);
        } else {
            EXPECT_EQ(helper->highestScore(), c.target);
            EXPECT_EQ(helper->currentAnimationState, State::OnScreen);
        }
    }
    // The player's own best is not chased after the opponents.
    score = 20000;
    // 20000 is far above each run in the ladder, and the widget still has to stay away after the
    // time of a full slide.
    slide();
    EXPECT_EQ(helper->currentAnimationState, State::OffScreen);

    // The run ends: the widget waits off screen.
    ended.Raise();
    EXPECT_FALSE(helper->gameRunning());
    EXPECT_EQ(helper->currentAnimationState, State::OffScreen);

    // The next run starts the ladder again.
    score = 0;
    // The score goes back to 0 before the event is raised, because the handler restarts the ladder
    // immediately: the checks below run without a step in between.
    started.Raise();
    EXPECT_EQ(helper->highestScore(), 300);
    EXPECT_FALSE(helper->passedHighScore());
    EXPECT_FALSE(system->lastBeatenTopRun());
    EXPECT_EQ(helper->currentAnimationState, State::AnimatingIn);
}

TEST_F(HighestScoreHelperTest, WithoutOpponentsThePlayersBestIsTheTarget) {
    // This test puts no runs into topRuns_AI, so the target comes from the profile's best score.
    struct Case {
        int best, tutorialStep;
        State shown;
    };
    // A best of 0 is never above the score; while the tutorial runs no target shows.
    for (const Case c :
         {Case{1000, 3, State::AnimatingIn}, Case{0, 3, State::OffScreen}, Case{1000, 0, State::OffScreen}}) {
        // Packs both values into one number for the trace: a best of 1000 at step 3 shows as
        // 10003.
        SCOPED_TRACE(c.best * 10 + c.tutorialStep);
        PlayerInfo::Instance().ResetHighestScoreTo(c.best);
        PlayerInfo::Instance().SetTutorialStep(c.tutorialStep);
        // An earlier pass leaves score at 1001, which would already be above a best of 1000. It
        // has to be cleared before create() picks the target.
        score = 0;
        create();
        EXPECT_EQ(helper->currentAnimationState, c.shown);
        slide();
        if (c.shown == State::OffScreen) {
            EXPECT_EQ(helper->currentAnimationState, State::OffScreen);
            continue;
        }
        EXPECT_EQ(helper->scoreType->text(), Strings::Get(LanguageKey::INGAME_UI_HIGHSCORE));
        // One point above the best of 1000 passes the target. The player's own best is not a run
        // of the ladder, so no beaten run is recorded.
        score = 1001;
        slide();
        EXPECT_TRUE(helper->passedHighScore());
        EXPECT_EQ(helper->currentAnimationState, State::OffScreen);
        EXPECT_FALSE(system->lastBeatenTopRun());
    }
}

TEST_F(HighestScoreHelperTest, WithoutALadderInTheSceneTheAuthoredOneIsUsed) {
    // The fixture's component must be gone before create(), or the helper would find it and not
    // bring in the authored ladder. Immediate destruction is needed because no frame runs in
    // between.
    engine::DestroyImmediate(system->gameObject());
    create();
    HighestScoreSystem* authored = HighestScoreSystem::Instance();
    ASSERT_TRUE(authored);
    // The order check below compares neighbours and would pass without testing anything on fewer
    // than two runs.
    ASSERT_GE(authored->topRuns_AI.size(), 2u);
    for (size_t i = 1; i < authored->topRuns_AI.size(); ++i)
        EXPECT_GT(authored->topRuns_AI[i - 1].highestScore, authored->topRuns_AI[i].highestScore) << "best first";
    // With a score of 0 the chase starts at the weakest run, which is the last entry.
    EXPECT_EQ(helper->highestScore(), authored->topRuns_AI.back().highestScore);
    EXPECT_EQ(helper->scoreType->text(), authored->topRuns_AI.back().userId);
    engine::DestroyImmediate(authored->gameObject());
}

TEST_F(HighestScoreHelperTest, HeadPicturesByRank) {
    struct Case {
        int rank;
        const char* sprite;
    };
    // Ranks count from 0 and pictures from 1, with both ends clamped: rank 3 gives js_4, rank -1
    // gives js_1, and ranks from 8 up give js_9.
    for (const Case c :
         {Case{-1, "js_1"}, Case{0, "js_1"}, Case{3, "js_4"}, Case{7, "js_8"}, Case{8, "js_9"}, Case{20, "js_9"}})
        EXPECT_EQ(HighestScoreHelper::GetHeadSpriteNameByRank(c.rank), c.sprite) << c.rank;

    // An opponent named like a character shows that character's picture; any other opponent gets the
    // picture of its place in this run's chase.
    auto db = std::make_shared<CharacterDatabase>();
    for (const char* id : {"WoodMan", "Girl", "Frank"}) {
        CharacterData c;
        c.characterID = id;
        db->characters.push_back(c);
    }
    Characters::SetDatabase(db);
    system->topRuns_AI = {{"b", 5000, 2}, {"c", 1200, 3}, {"Frank", 300, 4}};
    create();
    // Frank is the third character in the catalogue, hence js_3, although he is the first target
    // of the chase.
    EXPECT_EQ(helper->head->spriteName(), "js_3");
    score = 301;
    // The step notices that 300 was passed, and slides() then covers the way out and back in. The
    // opponent c is no character id, so as the second target it gets js_2.
    eng.Step();
    slides();
    EXPECT_EQ(helper->highestScore(), 1200);
    EXPECT_EQ(helper->head->spriteName(), "js_2");
    EXPECT_TRUE(helper->head->GetAtlasSprite());
    // The catalogue is static state that outlives the test, so it is cleared for the tests that
    // follow.
    Characters::SetDatabase(nullptr);
}

// A character's picture is its place among the active nine, where a repeated id counts once (at its first entry).
TEST(HighestScoreHelperHeads, PictureByPlaceInTheCatalogue) {
    auto db = std::make_shared<CharacterDatabase>();
    for (const char* id : {"A", "B", "A", "C", "D", "E", "F", "G", "H", "I", "J"}) {
        CharacterData c;
        c.characterID = id;
        db->characters.push_back(c);
    }
    Characters::SetDatabase(db);
    struct Case {
        const char* id;
        const char* sprite;
    };
    for (const Case c : {Case{"A", "js_1"}, Case{"B", "js_2"}, Case{"C", "js_3"}, Case{"H", "js_8"}, Case{"I", "js_1"},
                         Case{"J", "js_1"}, Case{"a", "js_1"}, Case{"", "js_1"}})
        EXPECT_EQ(HighestScoreHelper::GetHeadSpriteName(c.id), c.sprite) << c.id;
    Characters::SetDatabase(nullptr);
}

// In a real window the target shows at the top right of the screen.
TEST(HighestScoreHelperWindow, TheTargetShowsOnScreen) {
    // The skip leaves the test here, before any folder is made or global state is changed, so
    // nothing needs undoing.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the picture needs an X server (Xvfb)";
    char pattern[] = "/tmp/highscore_shot_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    engine::Files::SetUserDataPath(dir);
    PlayerInfo::ResetInstance();
    PlayerInfo::Instance().SetTutorialStep(3);
    {
        engine::EngineOptions opt;
        opt.width = 540;
        opt.height = 960;
        WindowEngine window = OpenWindowEngine(opt);
        ASSERT_TRUE(window.eng) << window.failure;
        engine::Engine& eng = *window.eng;
        auto* rs = eng.GetSystem<engine::RenderSystem>();
        auto* cam = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        // A black background means that every lit pixel counted later was drawn by something in
        // the scene.
        cam->backgroundColor = engine::Color(0, 0, 0, 1);
        auto* system = engine::GameObject::Create("HighScores")->AddComponent<HighestScoreSystem>();
        system->topRuns_AI = {{"Noor", 500, 8}};
        // The score is fixed at 120, so the label must read 500 - 120 = 380. Both event callbacks
        // are null: the widget works without run events.
        HighestScoreHelper* helper = HighestScoreHelper::Create(nullptr, {[] { return 120; }, nullptr, nullptr});
        // The window's frames take their measured time: step until the slide has ended.
        for (int i = 0; i < 5000 && helper->currentAnimationState != HighestScoreHelper::AnimatingState::OnScreen; ++i)
            eng.Step();
        ASSERT_EQ(helper->currentAnimationState, HighestScoreHelper::AnimatingState::OnScreen);
        EXPECT_EQ(helper->points->text(), "380");
        const std::string path = dir + "/highscore.png";
        // This only asks for the picture. The following step draws the frame and writes the file,
        // so loading has to wait until after it.
        rs->RequestScreenshot(path);
        eng.Step();
        int w = 0, h = 0, n = 0;
        // The last argument forces four channels whatever the file holds, which is why litIn moves
        // four bytes per pixel. n receives the file's own channel count and is not used.
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
        ASSERT_TRUE(px) << path;
        // Lit pixels in the top-right quarter, none in the bottom-left one.
        auto litIn = [&](int x0, int y0, int x1, int y1) {
            int lit = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    // Rows are stored top first. At a width of 540, pixel x = 10 in row 2 starts
                    // at byte (2 * 540 + 10) * 4 = 4360.
                    const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 4;
                    // The comparison adds 0 or 1. The sum of red, green and blue must exceed 60,
                    // so a near-black 20, 20, 20 does not count as lit.
                    lit += p[0] + p[1] + p[2] > 60;
                }
            return lit;
        };
        EXPECT_GT(litIn(w / 2, 0, w, h / 2), 500);
        EXPECT_EQ(litIn(0, h / 2, w / 2, h), 0);
        stbi_image_free(px);
        // Keeps a copy of the picture when a folder is named in the environment. It has to happen
        // before the test's own folder is deleted.
        if (const char* keep = std::getenv("RUNNER_SCREENSHOT_DIR"))
            std::filesystem::copy_file(path, std::string(keep) + "/runner-highscore.png",
                                       std::filesystem::copy_options::overwrite_existing);
    }
    PlayerInfo::ResetInstance();
    engine::Files::SetUserDataPath("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
