// Loads every shipped progression table and checks the rules the mission, level, shop and chest code rely on.

#include "engine/Log.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/Achievements.h"
#include "progression/CharacterThemes.h"
#include "progression/Characters.h"
#include "progression/ChestsData.h"
#include "progression/DailyLandingAwards.h"
#include "progression/LevelExpManager.h"
#include "progression/TasksData.h"
#include "progression/Upgrades.h"
#include "run/CharacterModels.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Loads all the tables again before each test and collects what is logged meanwhile. The tests
// then read the static tables directly.
class ProgressionTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Subscribed before the first table loads, so messages from the loaders are collected too.
        // Anything above or beside Info counts as a problem, warnings included.
        id = engine::Log::Subscribe([this](const engine::LogEntry& e) {
            if (e.level != engine::LogLevel::Info) problems.push_back(e.message);
        });
        Strings::Load("english");
        TasksData::LoadFiles();
        Upgrades::LoadFile();
        // Where a loader reports whether it worked, a failure ends the set-up at once and the test
        // body does not run on half-loaded tables.
        ASSERT_TRUE(Characters::LoadFile());
        ChestsData::LoadFile();
        ASSERT_TRUE(CharacterThemes::LoadFile());
        ASSERT_TRUE(DailyLandingAwards::LoadFile());
        Achievements::LoadFile();
        ASSERT_TRUE(LevelExpManager::LoadFile());
    }
    // Runs even when the set-up stopped at a failed assertion, so the callback, which captures
    // this, does not outlive the fixture.
    void TearDown() override { engine::Log::Unsubscribe(id); }

    // A key a table names must have a text in English.
    void ExpectText(LanguageKey key, const std::string& where) {
        // Two separate checks: the table must name a key at all, and that key must have a text in
        // the language loaded by SetUp.
        EXPECT_NE(key, LanguageKey::NULL_) << where;
        EXPECT_FALSE(Strings::Get(key).empty()) << where << " names " << engine::EnumToString(key);
    }

    std::vector<std::string> problems;
    int id = 0;
};

TEST_F(ProgressionTablesTest, EveryTableLoadsWithoutAWarningOrError) {
    // The loading has already happened in SetUp, so the test only reports. Each message becomes
    // its own failure, which shows all the problems in one run.
    for (const std::string& p : problems)
        ADD_FAILURE() << p;
}

TEST_F(ProgressionTablesTest, MissionSetsAndAchievementsUseKindsWithTemplatesAndTexts) {
    ASSERT_TRUE(TasksData::hasTemplates);
    EXPECT_GE(TasksData::singleuseTasks.size(), 10u);
    EXPECT_GE(TasksData::repeatableTasks.size(), 5u);
    // Collects the missions of both kinds of set and the achievements, so the checks on aims,
    // templates and texts are written once for all of them.
    std::vector<MissionTask> used;
    for (const auto* sets : {&TasksData::singleuseTasks, &TasksData::repeatableTasks})
        for (const TaskSet& set : *sets) {
            // A set has exactly three missions; two or four stop the test here.
            ASSERT_EQ(set.size(), 3u);
            used.insert(used.end(), set.begin(), set.end());
        }
    // Both are dereferenced in the loop below, so the test has to stop here if either was not
    // loaded.
    ASSERT_TRUE(Achievements::achievementArray && Achievements::achievementInfos);
    std::set<TaskType> achievementKinds;
    for (int i = 0; i < Achievements::NUMBER_OF_ACHIEVEMENTS; ++i) {
        const MissionTask& t = (*Achievements::achievementArray)[i];
        EXPECT_NE(t.type, TaskType::none) << "achievement " << i << " is empty";
        // The screen finds an achievement by its kind, so each kind is used once.
        EXPECT_TRUE(achievementKinds.insert(t.type).second) << engine::EnumToString(t.type);
        const AchievementInfo& info = (*Achievements::achievementInfos)[i];
        EXPECT_GT(info.rewardAmount, 0) << "achievement " << i;
        EXPECT_FALSE(info.icon.empty()) << "achievement " << i;
        used.push_back(t);
    }
    for (const MissionTask& t : used) {
        const std::string name(engine::EnumToString(t.type));
        EXPECT_GT(t.aim, 0) << name;
        const TaskTemplate* tt = TasksData::GetTemplate(t.type);
        ASSERT_NE(tt, nullptr) << "no template for " << name;
        EXPECT_NE(tt->taskTarget, TaskTarget::none) << name;
        // A template may set one of these flags or neither. With both set, one mission would have
        // two rules for when it is complete.
        EXPECT_FALSE(tt->completeIfLess && tt->completeIfEqual) << name;
        for (LanguageKey k :
             {tt->description, tt->descriptionSingle, tt->ultraShortDescription, tt->ultraShortDescriptionSingle})
            ExpectText(k, "template " + name);
        // The short text must contain the {0} placeholder. The form for a single one is not held
        // to this, as it can do without a number.
        EXPECT_NE(Strings::Get(tt->ultraShortDescription).find("{0}"), std::string::npos) << name;
    }
}

TEST_F(ProgressionTablesTest, LevelBandsCoverEveryLevelToTheTopWithTaskRewards) {
    // The level at which the next band has to begin. Bands 1 to 10 and 10 to 20 fit together,
    // because maxLevel is the first level past a band; 1 to 10 and 11 to 20 would leave level 10
    // without one.
    int next = 1;
    for (const auto& [key, band] : LevelExpManager::levelExpDatas) {
        EXPECT_EQ(band.minLevel, next) << "band " << key << " leaves a gap or overlaps";
        EXPECT_GT(band.maxLevel, band.minLevel) << "band " << key;
        EXPECT_GT(band.expCoefficient, 0) << "band " << key;
        // An assertion, because the loop below indexes levelAwards up to this amount. The list may
        // be longer, and the entries past the amount are not looked at.
        ASSERT_LE(band.levelAwardAmount, static_cast<int>(band.levelAwards.size())) << "band " << key;
        std::set<LevelExpManager::LevelAwardType> kinds;
        for (int i = 0; i < band.levelAwardAmount; ++i) {
            EXPECT_GT(band.levelAwards[i].awardNum, 0) << "band " << key;
            kinds.insert(band.levelAwards[i].levelAwardType);
        }
        EXPECT_TRUE(kinds.count(LevelExpManager::LevelAwardType::Coin) &&
                    kinds.count(LevelExpManager::LevelAwardType::Exp))
            << "band " << key << " pays tasks no coins or no experience";
        next = band.maxLevel;
    }
    // A last band that ends at 1000 still covers level 999, since its maxLevel lies outside it.
    EXPECT_GE(next, 1000) << "level 999 has no band";
}

TEST_F(ProgressionTablesTest, EveryPowerupKindHasAnUpgradeWithPricesDurationsAndTexts) {
    for (PropType t :
         {PropType::helmet, PropType::headstart500, PropType::headstart2000, PropType::headstart, PropType::chest,
          PropType::superchest, PropType::flypack, PropType::supershoes, PropType::coinmagnet, PropType::letters,
          PropType::doubleMultiplier, PropType::skiptask1, PropType::skiptask2, PropType::skiptask3,
          PropType::scorebooster, PropType::springJump, PropType::boundJump, PropType::gem, PropType::doubleCoins}) {
        const std::string name(engine::EnumToString(t));
        auto it = Upgrades::upgrades.find(t);
        // The iterator is dereferenced on the next line, so a missing upgrade has to stop the test
        // here.
        ASSERT_NE(it, Upgrades::upgrades.end()) << name;
        const Upgrade& u = it->second;
        ExpectText(u.name, "upgrade " + name);
        EXPECT_FALSE(u.iconName.empty()) << name;
        // A powerup without tiers is exempt from the rules on durations and rising prices.
        if (u.numberOfTiers > 0) {
            // A tier per upgrade bought, from the free first one; the top tier is not for sale.
            EXPECT_EQ(u.durations.size(), static_cast<size_t>(u.numberOfTiers + 1)) << name;
            // Three tiers, for example, need four prices and four durations, at indexes 0 to 3.
            EXPECT_EQ(u.pricesRaw.size(), static_cast<size_t>(u.numberOfTiers + 1)) << name;
            // Starts at 1 so that there is an entry before it to compare with. Equal neighbours
            // fail, as each price must be higher than the last.
            for (size_t i = 1; i < u.pricesRaw.size(); ++i)
                EXPECT_GT(u.pricesRaw[i], u.pricesRaw[i - 1]) << name;
        }
    }
    // What the shop sells has a price.
    for (PropType t : {PropType::helmet, PropType::headstart500, PropType::headstart2000, PropType::chest,
                       PropType::scorebooster, PropType::skiptask1, PropType::skiptask2, PropType::skiptask3})
        EXPECT_GT(Upgrades::upgrades.at(t).getPrice(0), 0) << engine::EnumToString(t);
}

TEST_F(ProgressionTablesTest, TheCatalogueHoldsTheModelledCharactersWithTheirOutfits) {
    CharacterDatabase* db = Characters::Database();
    ASSERT_NE(db, nullptr);
    const std::vector<std::string> ids = db->GetAllCharacterIDs();
    // An id that occurs twice or is left out makes the two counts differ.
    EXPECT_EQ(ids.size(), db->characters.size()) << "repeated ids or more than the active nine";
    EXPECT_NE(db->GetCharacterData("WoodMan"), nullptr);
    // Goes from the models to the catalogue, so a model without an entry is found. An entry
    // without a model is not looked for here.
    for (const std::string& look : CharacterLooks::RunnerLooks()) {
        SCOPED_TRACE(look);
        const CharacterData* c = db->GetCharacterData(look);
        ASSERT_NE(c, nullptr) << "a modelled character is missing from the catalogue";
        EXPECT_FALSE(c->displayName.empty());
        // Only a character that is not free has to carry a price.
        if (c->unlockType != Characters::UnlockType::free) EXPECT_GT(c->price, 0);
        const std::vector<CharacterTheme>* themes = CharacterThemes::TryGetCustomThemesForChar(look);
        ASSERT_NE(themes, nullptr);
        // The basic outfit has no theme entry, so two themes go with an outfit count of 3.
        EXPECT_EQ(static_cast<int>(themes->size()) + 1, CharacterLooks::OutfitCount(look));
        for (const CharacterTheme& t : *themes) {
            EXPECT_GT(t.price, 0);
            EXPECT_TRUE(t.unlockType == Characters::UnlockType::coins || t.unlockType == Characters::UnlockType::keys);
            ExpectText(t.title, "outfit of " + look);
            ExpectText(t.unlockDescription, "outfit of " + look);
        }
    }
    // The character tokens that chests and rewards pay belong to characters collected by tokens.
    for (const char* token : {"turtlefok", "lee"})
        EXPECT_NE(db->GetCharacterData(PlayerInfo::GetMappedCharacterID(token)), nullptr) << token;
}

TEST_F(ProgressionTablesTest, ChestsDrawFromPoolsOfPositiveWeightsWithTemplatesForEveryPrize) {
    // Walks the enum by number from 0 to Game, which relies on values without gaps. A type added
    // after Game is covered only once this bound is moved.
    for (int t = 0; t <= static_cast<int>(ChestType::Game); ++t) {
        const auto type = static_cast<ChestType>(t);
        SCOPED_TRACE(engine::EnumToString(type));
        const Chest* c = ChestsData::GetChest(type);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->type, type);
        EXPECT_GT(c->entryCount, 0);
        // The loops below index the pools up to entryCount, so there must be at least that many.
        // Pools beyond it are not checked.
        ASSERT_GE(c->PrizeEntryses.size(), static_cast<size_t>(c->entryCount));
        if (c->unlockType == UnlockType::coin || c->unlockType == UnlockType::key) EXPECT_GT(c->price, 0);
        for (int p = 0; p < c->entryCount; ++p)
            for (const PrizeEntry& e : c->PrizeEntryses[p].prizeEntries) {
                EXPECT_GT(e.weight, 0);
                // A prize pays at least one, and min may equal max for a fixed amount.
                EXPECT_GE(e.min, 1);
                EXPECT_GE(e.max, e.min);
                EXPECT_NE(e.itemType, PrizeEntryType::None);
                if (e.itemType != PrizeEntryType::Coin && e.itemType != PrizeEntryType::Key)
                    EXPECT_NE(ChestsData::GetPrizeEntryTemplate(e.itemType), nullptr)
                        << engine::EnumToString(e.itemType);
            }
        // The loop above passes over an empty pool without checking anything, so emptiness is
        // tested on its own.
        for (int p = 0; p < c->entryCount; ++p)
            EXPECT_FALSE(c->PrizeEntryses[p].prizeEntries.empty()) << "pool " << p;
        const ChestTemplate* ct = ChestsData::GetChestTemplate(type);
        ASSERT_NE(ct, nullptr);
        ExpectText(ct->description, "chest template");
    }
    // Like the chest types, the prize kinds are walked by number, here up to LEB.
    for (int k = 0; k <= static_cast<int>(PrizeEntryType::LEB); ++k) {
        const auto kind = static_cast<PrizeEntryType>(k);
        const PrizeEntryTemplate* t = ChestsData::GetPrizeEntryTemplate(kind);
        ASSERT_NE(t, nullptr) << engine::EnumToString(kind);
        ExpectText(t->description, std::string("prize ") + std::string(engine::EnumToString(kind)));
        // Each flag calls for its own data: a symbol needs a positive total, a prop an entry in
        // the upgrades table, and experience a positive number of points.
        if (t->isSymbol) EXPECT_GT(t->Total(), 0) << engine::EnumToString(kind);
        if (t->isProp) EXPECT_TRUE(Upgrades::upgrades.count(t->propType)) << engine::EnumToString(kind);
        if (t->isExp) EXPECT_GT(t->ExpPoint, 0) << engine::EnumToString(kind);
    }
}

TEST_F(ProgressionTablesTest, TheDailyCycleAwardsSomethingEveryDay) {
    ASSERT_GE(DailyLandingAwards::awards.size(), 5u);
    for (const DailyLandingAward& a : DailyLandingAwards::awards) {
        // The amount must be positive for every kind of award. A chest award must also name a
        // chest that the chest table holds.
        EXPECT_GT(a.Amount, 0);
        if (a.type == DailyLandingAward::DailyLandingRewardType::Chest)
            EXPECT_NE(ChestsData::GetChest(a.chestType), nullptr);
    }
}

} // namespace
