/*
 * Clears the program-wide state (preferences, settings, profile, run statistics, upgrades, input)
 * around each test and owns the engine and save folder in between. The folder is set before
 * anything is reset, and the engine and interface root come last. A test then builds a template
 * under the root with Build, reaches its parts with Find and advances it with Step.
 */
#pragma once
// In-run display tests: a headless engine with a 720x1280 screen, an interface root, a temporary save folder and the run's statistics
// and profile at rest: enough to build one screen template and step it.

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Settings.h"
#include "progression/Upgrades.h"
#include "run/GameStats.h"
#include "widgets/UITemplates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

class InRunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        char pattern[] = "/tmp/ui_test_XXXXXX";
        // mkdtemp writes the folder's final name into the array, so it must be writable. If it
        // fails, the rest of SetUp and the test body are skipped.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        engine::Files::SetUserDataPath(dir);
        engine::Preferences::Reset();
        Settings::Forget();
        PlayerInfo::ResetInstance();
        GameStats::ResetInstance();
        Upgrades::upgrades.clear();
        engine::Input::Reset();
        engine::EngineOptions opt;
        opt.width = 720;
        opt.height = 1280;
        eng = std::make_unique<engine::Engine>(nullptr, opt);
        root = widgets::CreateUIRoot();
    }
    void TearDown() override {
        // The engine goes first, while the profile, statistics and folder its objects may still
        // use exist.
        eng.reset();
        engine::Time::SetTimeScale(1);
        GameStats::ResetInstance();
        PlayerInfo::ResetInstance();
        Upgrades::upgrades.clear();
        engine::Preferences::Reset();
        Settings::Forget();
        engine::Files::SetUserDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        engine::Log::SetConsole(true);
    }

    // A missing template fails the test but does not stop it; the caller gets null.
    engine::GameObject* Build(const std::string& path) {
        engine::GameObject* go = widgets::InstantiateUI(path, root->transform());
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    // An empty child name means the object itself. Null covers both a missing child and a missing
    // component.
    template <class T> T* Find(engine::GameObject* go, const std::string& child = "") {
        engine::Transform* t = child.empty() ? go->transform() : go->transform()->Find(child);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            eng->Step();
    }
    // Rounds to the nearest frame at 60 a second: 0.35 s is 21 frames, 0.01 s is 1.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    std::unique_ptr<engine::Engine> eng;
    engine::GameObject* root = nullptr;
    std::string dir;
};
