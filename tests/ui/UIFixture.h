#pragma once
// Menu tests: a headless engine with a 720x1280 screen and an interface root where one unit is one pixel, over a
// fresh profile in a temporary folder with a fixed clock.

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/input/Input.h"
#include "foundation/ProfileFixture.h"
#include "widgets/UITemplates.h"

#include <memory>
#include <string>

namespace uitest {

class UIFixture : public profiletest::ProfileTest {
protected:
    void SetUp() override {
        profiletest::ProfileTest::SetUp();
        engine::Log::SetConsole(false);
        engine::Input::Reset();
        engine::EngineOptions opt;
        opt.width = 720;
        opt.height = 1280;
        eng = std::make_unique<engine::Engine>(nullptr, opt);
        engine::Input::SetVirtualFingerEnabled(false);
        engine::Preferences::DeleteAll();
        root = widgets::CreateUIRoot();
    }
    void TearDown() override {
        eng.reset();
        engine::Preferences::DeleteAll();
        engine::Input::Reset();
        engine::Log::SetConsole(true);
        profiletest::ProfileTest::TearDown();
    }
    engine::GameObject* object(const std::string& name, engine::Transform* parent = nullptr) {
        return engine::GameObject::Create(name, parent ? parent : root->transform());
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            eng->Step();
    }

    std::unique_ptr<engine::Engine> eng;
    engine::GameObject* root = nullptr;
};

} // namespace uitest
