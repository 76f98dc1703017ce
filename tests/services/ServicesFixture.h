#pragma once
// A temporary data folder, a fresh preference store and a fixed clock for the ranking tests.

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Preferences.h"
#include "services/SecondManager.h"
#include "services/ServerManager.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace servicestest {

inline engine::DateTime utc(int y, int mo, int d, int h = 12) {
    return engine::DateTime(y, mo, d, h, 0, 0, 0, engine::DateTimeKind::Utc);
}

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/services_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        engine::Files::SetUserDataPath(dir);
        engine::Preferences::Reset();
        engine::Clock::SetFixedUtc(utc(2025, 1, 8)); // week 2213_202502
        Network::ServerManager::ResetInstance();
        Network::SecondManager::ResetForTest();
    }
    void TearDown() override {
        Network::ServerManager::ResetInstance();
        Network::SecondManager::ResetForTest();
        engine::Preferences::Reset();
        engine::Clock::Reset();
        engine::Files::SetUserDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // As after a restart: the store is read again from its file.
    void restart() {
        engine::Preferences::Reset();
        Network::ServerManager::ResetInstance();
        Network::SecondManager::ResetForTest();
    }
    std::string dir;
};

} // namespace servicestest
