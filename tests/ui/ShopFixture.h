#pragma once
// The upgrade and shop screens over the game's own tables and templates: a screen controller, a fixed clock,
// the profile of a fresh install past the tutorial, videos that succeed or fail on demand, and taps at points.

#include "engine/input/Input.h"
#include "foundation/GlobalInit.h"
#include "foundation/LoadScene.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/ChestsData.h"
#include "progression/ShopManager.h"
#include "progression/Upgrades.h"
#include "services/MySDKManager.h"
#include "ui/UIFixture.h"
#include "ui/UIScreenController.h"

#include <string>

namespace uitest {

class ShopFixture : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        LoadScene::finished = true;
        Strings::SetLanguage(GlobalInit::English);
        Upgrades::LoadFile();
        ChestsData::LoadFile();
        // The cool-down reads its end from the preferences, which the fixture has just emptied.
        ShopManager::Instance() = ShopManager();
        ShopManager::Instance().ForceCoolingDownOver(); // a fresh install's is over a moment after it starts
        profile().SetTutorialStep(3);
        screens = object("Screens")->AddComponent<UIScreenController>();
        // The chest opener answers to its name; what it shows is its own business (unless a test wants it).
        if (!realOpenBox) {
            engine::GameObject* box = object("Box_Open", screens->transform());
            box->SetActive(false);
            openBox = box->AddComponent<UIBaseScreen>();
            openBox->screenName = "Box_Open";
            screens->RegisterScreen(openBox);
        }
        MySDKManager::SetVideoChannel([this](const std::string& placement, auto success, auto failure) {
            videos += placement + " ";
            (videoWorks ? success : failure)();
            return true;
        });
    }
    void TearDown() override {
        MySDKManager::SetVideoChannel(nullptr);
        Upgrades::upgrades.clear();
        LoadScene::finished = false;
        UIFixture::TearDown();
    }
    template <class T> T* Open(const char* name) {
        screens->PushScreen(name);
        step();
        return dynamic_cast<T*>(screens->GetScreenFromCache(name));
    }
    template <class T> T* Cached(const char* name) { return dynamic_cast<T*>(screens->GetScreenFromCache(name)); }
    // A tap on the middle of an object, as a finger would.
    void Tap(const engine::GameObject* go) {
        const engine::Vector3 at = root->transform()->InverseTransformPoint(go->transform()->position());
        for (auto type : {engine::InputEvent::Type::PointerDown, engine::InputEvent::Type::PointerUp}) {
            engine::InputEvent e;
            e.type = type;
            e.pointerId = 0;
            e.position = {at.x + 360, at.y + 640};
            engine::Input::Push(e);
            step();
        }
        step(2);
    }

    UIScreenController* screens = nullptr;
    UIBaseScreen* openBox = nullptr;
    bool realOpenBox = false;
    bool videoWorks = true;
    std::string videos;
};

} // namespace uitest
