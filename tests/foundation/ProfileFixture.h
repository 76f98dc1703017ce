/*
 * Gives a test deriving from ProfileTest a known world to build the profile in. SetUp points the
 * file layer at a new folder, pins the clock, resets the neighbours and drops the profile last, so
 * the first call of profile() builds it against that state. A test changes the profile, calls
 * reload() to send it through the save file, and compares. The neighbours are process-wide, so
 * they are reset on both sides of a test.
 */
#pragma once
// A test fixture for the player profile: a temporary save folder, a fixed clock, a small character and board
// catalogue, and the neighbouring singletons put back to rest between tests.

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "foundation/PlayerInfo.h"
#include "progression/CharacterThemes.h"
#include "progression/Characters.h"
#include "progression/DailyLandingAwards.h"
#include "progression/FreeRewardManager.h"
#include "progression/TasksData.h"
#include "progression/TasksManager.h"
#include "progression/TrialManager.h"
#include "progression/Upgrades.h"
#include "services/ServerManager.h"
#include "world/HelmetManager.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace profiletest {

// The result is marked Utc, so utc(2024, 3, 7) means midnight UTC whatever the zone of the
// machine.
inline engine::DateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return engine::DateTime(y, mo, d, h, mi, s, ms, engine::DateTimeKind::Utc);
}

// Fields not named here keep the defaults of CharacterData; level 0 stands for no level condition.
inline CharacterData character(std::string id, Characters::UnlockType type, int price, int level = 0) {
    CharacterData c;
    c.characterID = std::move(id);
    c.unlockType = type;
    c.price = price;
    c.level = level;
    return c;
}

// WoodMan is free, Girl and BananaMonkey cost tokens, Frank coins (from level 5), Tina keys.
inline std::shared_ptr<CharacterDatabase> catalogue() {
    // Built anew on every call, so a test may edit its catalogue without the next test seeing it.
    auto db = std::make_shared<CharacterDatabase>();
    using U = Characters::UnlockType;
    db->characters = {character("WoodMan", U::free, 0), character("Girl", U::symbols, 50),
                      character("BananaMonkey", U::symbols, 100), character("Frank", U::coins, 1000, 5),
                      character("Tina", U::keys, 20)};
    return db;
}

inline std::shared_ptr<RailvaneBase::Data::HelmetData> board(Helmets::HelmType type, Helmets::UnlockType unlock,
                                                             int price, int level = 0) {
    auto b = std::make_shared<RailvaneBase::Data::HelmetData>();
    b->Type = type;
    b->UnlockType = unlock;
    b->Price = price;
    b->Level = level;
    return b;
}

// normal is always unlocked, bouncer costs coins, star keys from level 10.
inline std::shared_ptr<RailvaneBase::Data::HelmetDatabase> boards() {
    auto db = std::make_shared<RailvaneBase::Data::HelmetDatabase>();
    using H = Helmets::HelmType;
    using U = Helmets::UnlockType;
    db->Helmets = {board(H::normal, U::alwaysUnlocked, 0), board(H::bouncer, U::coins, 500),
                   board(H::star, U::keys, 30, 10)};
    return db;
}

// Counts the warnings and errors logged while it lives.
class LogWatch {
public:
    LogWatch() {
        // The callback writes to this object's lists through the captured pointer, so it has to be
        // unsubscribed before they are destroyed; the destructor does that.
        id_ = engine::Log::Subscribe([this](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Warning) warnings.push_back(e.message);
            if (e.level == engine::LogLevel::Error) errors.push_back(e.message);
        });
    }
    ~LogWatch() { engine::Log::Unsubscribe(id_); }
    // Matches a substring, so a test can name the stable part of a message. An empty part matches
    // any warning.
    bool sawWarning(const std::string& part) const {
        for (auto& w : warnings)
            if (w.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> warnings, errors;

private:
    int id_ = 0;
};

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/profile_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        engine::Files::SetUserDataPath(dir);
        engine::Clock::SetFixedUtc(utc(2024, 3, 7, 18, 5, 9));
        // With a zero offset, local time equals the fixed UTC time, so day boundaries do not
        // depend on where the test runs.
        engine::Clock::SetLocalOffsetOverride(engine::TimeSpan::Zero());
        resetNeighbours();
        PlayerInfo::ResetInstance();
    }
    void TearDown() override {
        // The profile goes first, while the catalogues, the clock and the save folder it was built
        // with are still in place.
        PlayerInfo::ResetInstance();
        resetNeighbours();
        Characters::SetDatabase(nullptr);
        HelmetManager::Instance().SetDatabase(nullptr);
        engine::Clock::Reset();
        engine::Files::SetUserDataPath("");
        // The error_code overload reports a failed cleanup through ec instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void resetNeighbours() {
        Characters::SetDatabase(catalogue());
        HelmetManager::Instance().SetDatabase(boards());
        CharacterThemes::characterCustomThemes.clear();
        DailyLandingAwards::awards.clear();
        Upgrades::upgrades.clear();
        TasksData::singleuseTasks.clear();
        TasksData::repeatableTasks.clear();
        TasksManager::Instance().SetInRun(false);
        TasksManager::Instance().SetCombinedEntries({}, {});
        // Three offers, one per trial slot, in order.
        auto trials = std::make_shared<TrialManager>();
        // Fills the list with default-built offers; a test then changes the slot it needs by
        // index.
        trials->infos.resize(TrialManager::NUMBER_OF_TRIALS);
        TrialManager::SetInstance(trials);
        FreeRewardManager::Instance().GetRewardPopupData() = FreeRewardPopupData();
        // Cleared before the instance is dropped, so that the next server manager is not made to
        // fail by a switch an earlier test left on.
        Network::ServerManager::SetCreationFailsForTest(false);
        Network::ServerManager::ResetInstance();
    }

    PlayerInfo& profile() { return PlayerInfo::Instance(); }
    // Forgets the profile and builds it again from the save file.
    PlayerInfo& reload() {
        // Use the returned reference afterwards, not one kept from an earlier profile() call,
        // which belongs to the dropped instance.
        PlayerInfo::ResetInstance();
        return PlayerInfo::Instance();
    }
    std::string savePath() const { return dir + "/playerdata"; }
    std::vector<std::string> files() const { return engine::Files::List(dir); }

    std::string dir;
};

} // namespace profiletest
