#pragma once
// A headless engine over a fresh data folder, with the services layer as the game starts it: the configured
// channel over the desktop stand-in of the services library.

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "services/AppConfig.h"
#include "services/DesktopServicesLibrary.h"
#include "services/MySDKManager.h"
#include "services/QuorvelSdk.h"
#include "services/ToastGUI.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace quorveltest {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/services_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        engine::Files::SetUserDataPath(dir);
        engine::Preferences::Reset();
        engine::Log::SetConsole(false);
        StartEngine();
    }
    void TearDown() override {
        if (logSub) engine::Log::Unsubscribe(logSub);
        eng.reset();
        Quorvel::AppConfigAsset::SetInstance(nullptr);
        MySDKManager::UnregisterErrorListener();
        engine::Time::SetTimeScale(1);
        engine::Preferences::Reset();
        engine::Files::SetUserDataPath("");
        engine::Files::RemoveAll(dir);
        engine::Log::SetConsole(true);
    }
    // A new engine is a new run of the application: the layer, the stand-in and the notice start afresh.
    void StartEngine() {
        if (logSub) engine::Log::Unsubscribe(logSub);
        eng.reset();
        eng = std::make_unique<engine::Engine>();
        logs.clear();
        engine::Log::ResetCounts();
        logSub = engine::Log::Subscribe([this](const engine::LogEntry& e) {
            logs.push_back(std::string(engine::LogLevelName(e.level)) + " " + e.message);
        });
    }
    void UseChannel(Quorvel::AppChannel channel) {
        auto a = std::make_shared<Quorvel::AppConfigAsset>();
        a->CHANNEL = channel;
        Quorvel::AppConfigAsset::SetInstance(a);
    }
    Quorvel::DesktopServicesLibrary& library() { return Quorvel::DesktopServicesLibrary::Instance(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            eng->Step();
    }
    void Seconds(double s) { eng->RunSeconds(s); }
    int CountLogs(const std::string& part) const {
        int n = 0;
        for (const auto& l : logs)
            n += l.find(part) != std::string::npos;
        return n;
    }

    std::string dir;
    std::unique_ptr<engine::Engine> eng;
    std::vector<std::string> logs;
    int logSub = 0;
};

} // namespace quorveltest
