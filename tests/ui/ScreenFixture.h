#pragma once
// A headless engine with a screen controller and probe screens made in code: each probe counts what the
// controller asks of it, and may take a close animation of a given length (a scale tween played in reverse).

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "foundation/LoadScene.h"
#include "ui/UIBaseScreen.h"
#include "ui/UIScreenController.h"
#include "widgets/Tweens.h"
#include "widgets/UIPanel.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace uitest {

class Probe : public UIBaseScreen {
public:
    std::vector<std::string>* journal = nullptr;
    int shows = 0, gains = 0, looses = 0, hides = 0, afterShows = 0;

    void Show() override {
        ++shows;
        note("Show");
        UIBaseScreen::Show();
    }
    void GainFocus() override {
        ++gains;
        UIBaseScreen::GainFocus();
    }
    void LooseFocus() override {
        ++looses;
        UIBaseScreen::LooseFocus();
    }
    void PrepareHide() override { note("PrepareHide"); }
    void AfterShow() override { ++afterShows; }
    void Hide() override {
        ++hides;
        note("Hide");
        UIBaseScreen::Hide();
    }

private:
    void note(const char* what) {
        if (journal) journal->push_back(screenName + " " + what);
    }
};

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng = std::make_unique<engine::Engine>();
        LoadScene::finished = true;
        engine::GameObject* go = engine::GameObject::Create("UI Root");
        screens = go->AddComponent<UIScreenController>();
        errors = engine::Log::ErrorCount();
    }
    void TearDown() override {
        eng.reset();
        LoadScene::finished = false;
    }

    // A probe screen known to the controller under its name; with closeSeconds > 0 it closes by a tween.
    Probe* Make(const std::string& name, float closeSeconds = 0) {
        engine::GameObject* go = engine::GameObject::Create(name, screens->transform());
        go->SetActive(false);
        auto* p = go->AddComponent<Probe>();
        p->screenName = name;
        p->journal = &journal;
        if (closeSeconds > 0) {
            auto* t = go->AddComponent<widgets::TweenScale>();
            t->duration = closeSeconds;
            t->SetEnabled(false);
            p->tween = t;
        }
        screens->RegisterScreen(p);
        return p;
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i)
            eng->Step();
    }
    void Seconds(float s) { Steps(static_cast<int>(s * 60 + 0.5f)); }
    int NewErrors() const { return engine::Log::ErrorCount() - errors; }

    std::unique_ptr<engine::Engine> eng;
    UIScreenController* screens = nullptr;
    std::vector<std::string> journal;
    int errors = 0;
};

using Stack = std::vector<std::string>;

} // namespace uitest
