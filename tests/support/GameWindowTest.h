#pragma once
// The whole game in a real window, on a data folder of its own, for the tests that play it and take pictures.
// Skipped without a display (CI runs the tests under Xvfb).

#include "devtools/AutoPlaySession.h"
#include "devtools/AutoPlayer.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "support/Pictures.h"
#include "support/WindowEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class GameWindowTest : public ::testing::Test {
protected:
    static constexpr int Width = 540;
    static constexpr int Height = 960;

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the pictures need an X server (Xvfb)";
        char pattern[] = "/tmp/game_window_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        engine::Files::SetUserDataPath(dir_);
        engine::Preferences::Reset();
        PlayerInfo::ResetInstance();
        Strings::Reset();
        engine::AudioClipLibrary::Clear();
        engine::AnimationSystem::SetPoseEvaluation(true);
        engine::EngineOptions opt;
        opt.width = Width;
        opt.height = Height;
        opt.seed = seed_;
        opt.hasSeed = true;
        opt.dataDir = dir_;
        WindowEngine window = OpenWindowEngine(opt);
        if (!window.eng) GTEST_SKIP() << window.failure;
        eng_ = std::move(window.eng);
        rs_ = eng_->GetSystem<engine::RenderSystem>();
    }
    void TearDown() override {
        if (eng_) eng_->Shutdown();
        eng_.reset();
        engine::Time::SetTimeScale(1);
        engine::AnimationSystem::SetPoseEvaluation(false);
        engine::Shader::ClearGlobals();
        engine::RenderSettings::Reset();
        PlayerInfo::ResetInstance();
        engine::Preferences::Reset();
        engine::Files::SetUserDataPath("");
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    // Starts the game for a player past the tutorial, whose menu shows all its buttons.
    bool BootPastTutorial() {
        PlayerInfo& profile = PlayerInfo::Instance();
        profile.SetTutorialStep(3);
        profile.SetTutorialCompleted(true);
        profile.SaveIfDirty();
        return session_.Boot(3);
    }

    // Steps until pred holds; false after maxFrames.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames) {
        for (int i = 0; i < maxFrames && !pred(); ++i) {
            eng_->Step();
            session_.watcher().Poll();
        }
        return pred();
    }

    // One finger event, then a frame (window pixels, y from the bottom).
    void Finger(engine::InputEvent::Type type, engine::Vector2 at) {
        engine::Input::Push(engine::InputEvent::Pointer(type, 0, at));
        eng_->Step();
    }
    // A tap where a person would tap the button; false when it is not there to be tapped.
    bool Tap(const engine::GameObject* button) {
        std::optional<engine::Vector2> at = AutoPlayer::ScreenPointOf(button);
        if (!at) return false;
        Finger(engine::InputEvent::Type::PointerDown, *at);
        Finger(engine::InputEvent::Type::PointerUp, *at);
        return true;
    }
    // A quick horizontal swipe of dx window pixels.
    void Swipe(engine::Vector2 from, float dx) {
        using T = engine::InputEvent::Type;
        Finger(T::PointerDown, from);
        for (int i = 1; i <= 6; ++i)
            Finger(T::PointerMove, {from.x + dx * static_cast<float>(i) / 6, from.y});
        Finger(T::PointerUp, {from.x + dx, from.y});
    }

    // Draws the next frame into a file and reads it back.
    Picture Shoot(const std::string& path) {
        std::filesystem::remove(path);
        rs_->RequestScreenshot(path);
        eng_->Step();
        EXPECT_EQ(rs_->lastScreenshot(), path);
        return LoadPicture(path);
    }

    // The engine's random seed; a test may set another in its constructor.
    uint32_t seed_ = 3;
    std::string dir_;
    std::unique_ptr<engine::Engine> eng_;
    engine::RenderSystem* rs_ = nullptr;
    AutoPlaySession session_;
};
