// The profile's data model and its save file: defaults, round trip, entry order, migration and damaged files.

#include "ProfileFixture.h"

#include "engine/Preferences.h"
#include "foundation/BinaryReader.h"
#include "foundation/BinaryWriter.h"
#include "foundation/FileUtil.h"
#include "services/ServerManager.h"
#include "ui/UIScreenController.h"

#include <algorithm>

using namespace profiletest;
using Key = PlayerInfo::Key;
using engine::DateTime;
using engine::Files;
using Tarvo::Common::FileUtil;

namespace {

// The key map of a data block, in file order.
std::vector<std::pair<std::string, std::string>> entriesOf(const std::vector<uint8_t>& block) {
    // Reads only the front of the block: the leading number is read and dropped, then the count
    // says how many name and value pairs follow. The two number tables behind them stay unread.
    // The result is a list of pairs, not a map, so the callers can check the order, and a name
    // written twice would show up as two elements.
    BinaryReader r(block);
    r.ReadInt32();
    const int32_t count = r.ReadInt32();
    std::vector<std::pair<std::string, std::string>> out;
    for (int32_t i = 0; i < count; ++i) {
        std::string name = r.ReadString();
        std::string value = r.ReadString();
        out.emplace_back(std::move(name), std::move(value));
    }
    return out;
}

// Builds by hand the layout the profile reads: the number 1, the named text entries, the stock
// table, then the tier table. A table left at its default is still written, as a bare count of 0,
// because the reader expects both tables to be there. Tests that need names no enum member has
// cannot use this and write the same sequence themselves.
std::vector<uint8_t> block(const PlayerInfo::SavedEntries& entries, const std::map<PropType, int>& stocks = {},
                           const std::map<PropType, int>& tiers = {}) {
    BinaryWriter w;
    w.Write(int32_t{1});
    FileUtil::WriteEnumStringDictionary(w, entries);
    FileUtil::WriteEnumIntDictionary(w, stocks);
    FileUtil::WriteEnumIntDictionary(w, tiers);
    return w.Take();
}

// Adds to the shared fixture the means to plant a save file the profile did not write and to look
// at what it did write. A planted block has to be on disk before the first profile() of a test, or
// before reload(), since the file is read while the profile is being built.
class PlayerInfoTest : public ProfileTest {
protected:
    // One sealed save of a data block, as the profile writes it; the clock moves on so the next is newer.
    void writeBlock(const std::vector<uint8_t>& data) {
        // The salt must be the one the profile loads with, or the copies would count as damaged
        // instead of reaching the parser. One call leaves two copies of the block in two
        // neighbouring slots, which is why the tests below count files in pairs.
        FileUtil::Save(savePath(), data, PlayerInfo::Salt, 0, -1, 1, 5);
        engine::Clock::Advance(engine::TimeSpan::FromSeconds(1));
    }
    // Goes through the same loader and salt as the profile, so what comes back is the bare data
    // block without its seal and can be compared directly with WriteDataBlock().
    std::vector<uint8_t> newestBlock() { return FileUtil::Load(savePath(), PlayerInfo::Salt); }
    // A snapshot of the whole folder, raw bytes by bare file name. Comparing two snapshots shows
    // in one step that nothing was added, renamed, removed or rewritten in between.
    std::map<std::string, std::string> fileContents() {
        std::map<std::string, std::string> out;
        for (const std::string& f : files())
            Files::ReadAll(dir + "/" + f, out[f]);
        return out;
    }
};

// ---- Defaults ----

TEST_F(PlayerInfoTest, FreshProfileDefaults) {
    PlayerInfo& p = profile();
    // Both values are held as 64-bit integers so that counts, flags, enum members and list sizes
    // fit in one table; a flag compares as 0 or 1.
    struct Case {
        const char* field;
        int64_t actual, expected;
    };
    const Case cases[] = {
        {"coins", p.amountOfCoins(), 0},
        {"keys", p.amountOfKeys(), 5},
        {"level", p.amountOfLevel(), 1},
        {"exp", p.amountOfExp(), 0},
        {"highest score", p.highestScore(), 0},
        {"board", static_cast<int64_t>(p.currentHelmet()), static_cast<int64_t>(Helmets::HelmType::normal)},
        {"boards in stock", p.GetUpgradeAmount(PropType::helmet), 3},
        {"short head starts", p.GetUpgradeAmount(PropType::headstart500), 0},
        {"score boosters", p.GetUpgradeAmount(PropType::scorebooster), 0},
        {"jetpack tier", p.GetCurrentTier(PropType::flypack), 0},
        {"mission set", p.currentTaskSet(), -1},
        {"mission progress list", p.currentTaskProgress().has_value(), false},
        {"mission reward flags", static_cast<int64_t>(p.taskRewardPayedOut().size()), 3},
        {"achievements", static_cast<int64_t>(p.achievementProgress().size()), 20},
        {"achievement awards", static_cast<int64_t>(p.achievementAwardPayedOut().size()), 20},
        {"online zones", static_cast<int64_t>(p.onlineRewardPayedOut().size()), 4},
        {"trials", static_cast<int64_t>(p.currentTrialProgress().size()), 3},
        {"trial index", p.currentTrialIndex(), -1},
        {"free upgrades", p.freeUpgradeCount(), 3},
        {"free upgrade interval", p.freeUpgradeInterval(), 120},
        {"lottery video spins", p.lotteryWatchViewRemainCount(), 2},
        {"lottery free spins", p.lotteryFreeRemainCount(), 1},
        {"game-over retries", p.gameoverUITryCount(), 3},
        {"first game-over no-remind", p.firstGameOverNoRemind(), true},
        {"menu slider", p.menuSliderShow(), true},
        {"name-change popup", p.autoShowChangePlayerName(), true},
        {"runs", p.numberOfRuns(), 0},
        {"task player level", p.GetTaskPlayerLevel(), 1},
        {"pending rewards", static_cast<int64_t>(p.pendingRewards().size()), 0},
        {"statistics dirty", p.stats().dirty, false},
        {"dirty", p.IsDirty(), true},
    };
    // The check does not stop at the first mismatch, so one run names each field whose default has
    // moved.
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.field;

    EXPECT_EQ(p.currentCharacter(), "WoodMan");
    // One token entry of 0 per active character.
    const std::map<std::string, int> tokens{
        {"BananaMonkey", 0}, {"Frank", 0}, {"Girl", 0}, {"Tina", 0}, {"WoodMan", 0}};
    EXPECT_EQ(p.collectedCharacterTokens(), tokens);
    // Read after the profile was built, so the equalities below rely on the test clock standing
    // still between the two moments. The full-screen ad date is compared with the local day
    // without a time, unlike the other two, which hold a UTC moment.
    const DateTime now = engine::Clock::UtcNow();
    EXPECT_EQ(p.firstInstallDate(), now);
    EXPECT_EQ(p.gameoverUITryNextTime(), now);
    EXPECT_EQ(p.gameOverFullAdDate(), engine::Clock::Now().Date());
    EXPECT_EQ(p.TopRunData().country, "NOTSET");
}

// ---- Round trip and entry order ----

// Sets every saved field of the profile to something other than a fresh profile's value.
void setEverything(PlayerInfo& p) {
    using H = Helmets::HelmType;
    // Both moments are whole seconds on purpose: the saved text has no fractions, so a time with
    // milliseconds would come back changed and fail the comparison after loading.
    const DateTime t1 = utc(2023, 1, 2, 3, 4, 5), t2 = utc(2022, 6, 7, 8, 9, 10);
    p.SetAmountOfCoins(1234);
    p.SetAmountOfKeys(77);
    p.SetAmountOfLevel(42);
    p.SetAmountOfExp(99);
    p.SetHighestScore(424242);
    p.SetPlayerLevel(2);
    p.SetWatchDoublePlayerLevel(4);
    p.SetHasDoubleCoins(true);
    p.SetCurrentCharacter("Girl");
    p.CollectSymbol("Girl", 7);
    p.SetHasCharacterBeenSeen({{"Girl", true}, {"Tina", false}});
    p.UnlockTheme("Girl", 1);
    p.UnlockTheme("Girl", 2);
    p.ThemeSeen("WoodMan", 3);
    p.SetLastSelectedTheme("Girl", 2);
    p.SetCurrentHelmet(H::bouncer);
    p.UnlockHelmet(H::bouncer);
    p.MarkHelmetAsSeen(H::star);
    p.IncreaseUpgradeAmount(PropType::headstart2000, 6);
    p.IncreasePowerupTier(PropType::coinmagnet);
    p.SetFreeUpgradeCount(1);
    p.SetLastShowFreeUpgradeDate(t1);
    // Has to come before the progress calls. A fresh profile has no mission progress list, and the
    // last argument, true, asks for one; only then is there a slot 1 to hold the 12.
    p.InitCurrentTaskSet(4, 3, true);
    p.SetCurrentTaskProgress(1, 12);
    p.SetTaskCompletedSum(9);
    p.SetCurrentTaskReward(0, true);
    p.SetLevelTaskComplete(true);
    p.SetGetTaskPlayerLevel(11);
    // Progress indexes run on past the three tasks of the set into the achievements, so index 8 is
    // achievement 5. This is the call that makes the AchievementProgress entry differ from a fresh
    // one.
    p.SetCurrentTaskProgress(3 + 5, 31);
    p.SetCurrentAchivementReward(19, true);
    CelebrationReward reward;
    reward.CelebrationRewardOrigin = CelebrationRewardOrigin::CharacterUnlock;
    reward.rewardType = CelebrationRewardType::character;
    reward.characterType = "Tina";
    // Too large for 32 bits, so the round trip would fail if any step on the way to the file or
    // back narrowed the number.
    reward.Uid = 123456789012345;
    p.AddPendingReward(reward);
    p.stats()[Stat::KeysCollected] = 12;
    ::TopRunData top;
    top.playerName = "Runner";
    top.country = "DE";
    top.weekstring = "2213_202410";
    top.hasGoldMedal = 1;
    top.hasSliverMedal = 2;
    top.hasBronzeMedal = 3;
    p.SetTopRunData(top);
    p.SetDailyLandingInRow(3);
    p.SetDailyLandingLastPayoutDayOfYear(engine::Clock::Now().DayOfYear()); // paid today, so RunCompleted keeps it
    p.SetDailyLandingPayedOut(true);
    p.SetDailyLandingDoublePayedOut();
    p.SetOpenAppInNewDayStartDateTime(t2);
    p.SetOnlineTotalSeconds(321);
    p.SetOnlineZonePayedOut(2, true);
    p.SetLotteryWatchViewRemainCount(1);
    p.SetLastLotteryFreeViewDateTime(t1);
    p.SetLotteryFreeRemainCount(0);
    p.SetLastLotteryFreeDateTime(t2);
    p.SetGameoverUITryCount(2);
    p.SetGameoverUITryNextTime(t1);
    p.SetGameOverDoubleCoinViewCycleCount(2);
    p.SetDonotClickGameOverDoubleCoinViewCount(1);
    p.SetLastGameOverDoubleCoinViewDate(t2);
    p.SetGameOverDoubleCoinsShowCountOneDay(5);
    p.SetGameOverDoubleCoinsShowCountTwoDay(6);
    p.SetGameOverDoubleCoinsShowCountLastDay(7);
    p.SetLastGameOverDoubleCoinsDateTime(t1);
    p.SetGameOverFullAdCount(8);
    p.SetGameOverFullAdDate(t2);
    p.SetShowWatchVideoPopupCount(9);
    p.SetWatchVideoSuccessNum(10);
    p.SetGameOverDoubleConfirmNoRemind(true);
    p.SetFirstGameOverNoRemind(false);
    p.SetFirstInstallDate(t1);
    p.SetLastOpenGameDateTime(t2);
    p.SetLastPlayDate(t1);
    p.SetUpdateDateTime(t2);
    p.SetLastPushLocalNotificationDateTime(t1);
    p.SetOpenGameAppAmount(13);
    p.SetOpenAppCountDaily(14);
    p.SetPlayOnceTimes(15000);
    p.SetPlayDailyTimes(16000);
    p.SetNumberOfRuns(17);
    p.RunCompleted();
    p.SetIsNewPlayer(true);
    p.SetUpdateRewardIndex(18);
    p.SetUpdateFromLastApp(true);
    p.SetHasFacebookLogin(true);
    p.SetTranscendByLeadborad(true);
    p.SetForceNextCityOrder(2);
    p.SetAmountOfGameChestesOpened(1);
    p.SetAmountOfSuperChestesOpened(3);
    p.SetHasReceivedFirstMBKey(true);
    p.SetHasReceivedFirstSMBKey(true);
    // Must precede the progress call below, which adds to the slot this index names; a fresh
    // profile has -1, which names no slot.
    p.SetCurrentTrialIndex(1);
    p.IncreaseTrialProgress(4); // trial slot 1, no trial running: the entry gathers 400
    p.SetTotalTrialDays(19);
    p.SetShowTrialPopupCount(20);
    p.SetIgnoreTrailRolePopup(true);
    p.SetTutorialCompleted(true);
    p.SetTutorialStep(2);
    p.AddWallWalkingTutorial("Harbour");
    p.SetMenuSliderShow(false);
    p.SetAutoShowChangePlayerName(false);
    p.SetHasShownKeysPopup(true);
    p.SetHasShownTask1Popup(true);
    p.SetShouldShowTask1Popup(true);
    p.SetHasShownPlayerMenuPopup(true);
    p.SetShouldShowPlayerMenuPopup(true);
}

// Works on blocks rather than on single getters: a block taken before the changes shows that each
// entry really was changed, and a block taken after them must come out identical once the file has
// been loaded again. A new saved field therefore also needs a line in setEverything, otherwise its
// entry is reported as left default.
TEST_F(PlayerInfoTest, EveryFieldSurvivesSaveAndLoad) {
    // Taken first because profile() hands out the same object that setEverything then changes;
    // afterwards there would be no fresh state left to compare with.
    const std::vector<uint8_t> fresh = profile().WriteDataBlock();
    setEverything(profile());
    profile().Save();
    ASSERT_FALSE(profile().IsDirty());
    const std::vector<uint8_t> written = profile().WriteDataBlock();
    EXPECT_EQ(newestBlock(), written);

    // Every entry differs from a fresh profile's, so the round trip below covers every field.
    std::map<std::string, std::string> freshEntries;
    for (auto& [name, value] : entriesOf(fresh))
        freshEntries[name] = value;
    const auto writtenEntries = entriesOf(written);
    EXPECT_EQ(writtenEntries.size(), freshEntries.size() + 1); // a fresh profile has no mission progress list
    for (const auto& [name, value] : writtenEntries) {
        // The mission progress list has no fresh counterpart. Looking it up with [] would add an
        // empty text and compare against that, so entries without a counterpart are passed over.
        if (freshEntries.count(name)) {
            EXPECT_NE(freshEntries[name], value) << name << " was left default";
        }
    }

    PlayerInfo& loaded = reload();
    EXPECT_FALSE(loaded.IsDirty());
    EXPECT_EQ(loaded.WriteDataBlock(), written);
    // Equal blocks alone would not reveal a value that is read and written in the same wrong way,
    // so a sample from each kind of storage is checked through its getter: plain entry, token map,
    // stock table, tier table, top run record, reward queue and statistics.
    EXPECT_EQ(loaded.amountOfCoins(), 1234);
    EXPECT_EQ(loaded.GetCollectedSymbols("Girl"), 7);
    EXPECT_EQ(loaded.GetUpgradeAmount(PropType::headstart2000), 6);
    EXPECT_EQ(loaded.GetCurrentTier(PropType::coinmagnet), 1);
    EXPECT_EQ(loaded.TopRunData().playerName, "Runner");
    ASSERT_EQ(loaded.pendingRewards().size(), 1u);
    EXPECT_EQ(loaded.pendingRewards()[0].Uid, 123456789012345);
    EXPECT_EQ(loaded.stats()[Stat::KeysCollected], 12);
    // The statistics were changed before the save, yet loading them must not count as a change;
    // otherwise each start would leave the profile writing at every save moment.
    EXPECT_FALSE(loaded.stats().dirty);
    EXPECT_EQ(loaded.lastLotteryFreeDateTime(), utc(2022, 6, 7, 8, 9, 10));
}

TEST_F(PlayerInfoTest, EntriesAreWrittenInTheFileOrder) {
    // Without a mission set that has its list, the CurrentMissionSetProgress entry is left out and
    // the comparison with the full order would fail.
    profile().InitCurrentTaskSet(0, 3, true);
    profile().Save();
    // These are the literal texts in the file, odd spellings included. An existing save is matched
    // by them, and a name the loader does not know is skipped, so correcting a spelling in the
    // enum would silently lose that value for everyone who already has a save.
    const char* const order[] = {"AmountOfCoins",
                                 "AmountOfLevel",
                                 "AmountOfExp",
                                 "LevelTaskComplete",
                                 "HighestScore",
                                 "DailyLandingPayedOut",
                                 "DailyLandingDoublePayedOut",
                                 "CurrentCharacter",
                                 "CurrentMissionSet",
                                 "LastShowFreeUpgradeDate",
                                 "FreeUpgradeCount",
                                 "TranscendByLeadborad",
                                 "LotteryRemainCount",
                                 "LotteryLastDateTime",
                                 "LotteryFreeCount",
                                 "LotteryFreeLastDateTime",
                                 "LastPlayTime",
                                 "AmountOfSuperMysteryBoxesOpened",
                                 "HasFirstMBKey",
                                 "HasFirstSMBKey",
                                 "TutorialCompleted",
                                 "TutorialStep",
                                 "GetTaskPlayerLeve",
                                 "DoubleCoins",
                                 "FirstInstallDate",
                                 "ShowWatchVideoPopupCount",
                                 "ShowTrialPopupCount",
                                 "NumberOfRunsSinceLastGuideline",
                                 "AutoShowChangePlayerName",
                                 "HasFacebookLogin",
                                 "MenuSliderShow",
                                 "FirstGameOverNoRemind",
                                 "HasShownMission1Popup",
                                 "ShouldShowMission1Popup",
                                 "ShouldShownPlayerMenuPopup",
                                 "GameOverFullAdCount",
                                 "GameOverFullAdLastDate",
                                 "ForceNextCityOrder",
                                 "GameOverUITryCount",
                                 "GameOverUITryNextTime",
                                 "HasShownPlayerMenuPopup",
                                 "GameOverDoubleCoinsShowCountOneDay",
                                 "GameOverDoubleCoinsShowCountTwoDay",
                                 "GameOverDoubleCoinsShowCountLastDay",
                                 "WatchDoublePlayerLevel",
                                 "PlayOnceTimes",
                                 "PlayDailyTimes",
                                 "UpdateDateTime",
                                 "OpenAppCountDaily",
                                 "LastGameOverDoubleCoinsDateTime",
                                 "PlayerLevel",
                                 "IgnoreTrailRolePopup",
                                 "HasShownKeysPopup",
                                 "UpdateRewardIndex",
                                 "UpdateFromLastApp",
                                 "LastPushLocalNotificationDateTime",
                                 "LastOpenGameDateTime",
                                 "WatchVideoSuccessNum",
                                 "AmountOfOpenGameApp",
                                 "GameOverDoubleCoinViewCycleCount",
                                 "DonotClickGameOverDoubleCoinViewCount",
                                 "IsNewPlayer",
                                 "LastGameOverDoubleCoinViewDate",
                                 "TopRunData",
                                 "CurrentMissionSetProgress",
                                 "AchievementProgress",
                                 "AchievementRewardPayedOut",
                                 "OnlineZonePayedOut",
                                 "TaskRewardPayedOut",
                                 "OnlineTotalSeconds",
                                 "OpenAppInNewDayStartDateTime",
                                 "CurrentTrialProgress",
                                 "CurrentTrialIndex",
                                 "TotalTrialDays",
                                 "CollectedCharacterTokens",
                                 "DailyLandingInRow",
                                 "DailyLandingLastPayoutDayOfYear",
                                 "MissionCompletedSum",
                                 "HasBoardsBeenSeen",
                                 "UnlockedBoardTypes",
                                 "CurrentBoard",
                                 "HasCharacterBeenSeen",
                                 "AmountOfKeys",
                                 "CharacterThemesUnlocked",
                                 "CharacterLastSelectedThemes",
                                 "CharacterThemesSeen",
                                 "WallWalkTutorialCount",
                                 "PendingRewards",
                                 "GameOverDoubleConfirnNoRemind",
                                 "NumberOfRuns",
                                 "Stats",
                                 "AmountOfGameChestesOpened"};
    std::vector<std::string> names;
    for (const auto& [name, value] : entriesOf(newestBlock()))
        names.push_back(name);
    EXPECT_EQ(names, std::vector<std::string>(std::begin(order), std::end(order)));
    // Every member but the three reserved ones is written.
    EXPECT_EQ(names.size() + 3, engine::EnumCount<Key>());
}

// Pins the text of each kind of value as found in the file, since a change of format would still
// pass a plain round trip while no longer reading existing saves.
TEST_F(PlayerInfoTest, ValueTextForms) {
    PlayerInfo& p = profile();
    p.SetLastPlayDate(utc(2024, 3, 7, 18, 5, 9, 750));
    p.SetHasCharacterBeenSeen({{"Girl", true}});
    p.UnlockTheme("Girl", 1);
    // Themes of one character are gathered behind its name: the three calls give Girl with 1 and
    // 2, then WoodMan with 1, hence "Girl-1,2;WoodMan-1".
    p.UnlockTheme("Girl", 2);
    p.UnlockTheme("WoodMan", 1);
    p.UnlockHelmet(Helmets::HelmType::bouncer);
    p.Save();
    std::map<std::string, std::string> e;
    for (auto& [k, v] : entriesOf(newestBlock()))
        e[k] = v;
    EXPECT_EQ(e["LastPlayTime"], "03/07/2024 18:05:09");
    EXPECT_EQ(e["DailyLandingPayedOut"], "False");
    EXPECT_EQ(e["AmountOfKeys"], "5");
    EXPECT_EQ(e["CurrentBoard"], "normal");
    EXPECT_EQ(e["CharacterThemesUnlocked"], "Girl-1,2;WoodMan-1");
    EXPECT_EQ(e["UnlockedBoardTypes"], "bouncer,True");
    EXPECT_EQ(e["HasCharacterBeenSeen"], "Girl,True");
    EXPECT_EQ(e["CollectedCharacterTokens"], "BananaMonkey,0,Frank,0,Girl,0,Tina,0,WoodMan,0");
    // Twelve characters are exactly two flags with their commas, enough to fix the spelling and
    // the separator without writing out all twenty.
    EXPECT_EQ(e["AchievementRewardPayedOut"].substr(0, 12), "False,False,");
    EXPECT_EQ(e.count("CurrentMissionSetProgress"), 0u); // no mission set yet
    // The fraction of a second is lost.
    EXPECT_EQ(reload().lastPlayDate(), utc(2024, 3, 7, 18, 5, 9));
    EXPECT_FALSE(reload().currentTaskProgress().has_value());
}

// A bad text in one of these entries costs only that entry, not the whole copy. Numbers and flags
// may have blanks around them, flags may be in any case, and a board may be stored as its number,
// so "7" gives star. "yes" and "many" fall back to the fresh values true and 3, and of the two
// theme pairs only the readable "Girl,2" is kept.
TEST_F(PlayerInfoTest, UnreadableEntryTextsGiveTheirDefaults) {
    writeBlock(block({{Key::AmountOfCoins, " 250 "},
                      {Key::MenuSliderShow, "yes"},
                      {Key::TutorialCompleted, " TRUE "},
                      {Key::CurrentBoard, "7"},
                      {Key::GameOverUITryCount, "many"},
                      {Key::FirstInstallDate, "not a date"},
                      {Key::CharacterLastSelectedThemes, "Girl,2,Tina,x"}}));
    // Has to be in place before profile() is called, because that first call does the loading and
    // therefore the logging.
    LogWatch log;
    PlayerInfo& p = profile();
    EXPECT_EQ(p.amountOfCoins(), 250);
    EXPECT_TRUE(p.menuSliderShow());
    EXPECT_TRUE(p.tutorialCompleted());
    EXPECT_EQ(p.currentHelmet(), Helmets::HelmType::star);
    EXPECT_EQ(p.gameoverUITryCount(), 3);
    EXPECT_EQ(p.firstInstallDate(), engine::Clock::UtcNow());
    EXPECT_EQ(p.lastSelectedThemes(), (std::map<std::string, int>{{"Girl", 2}}));
    EXPECT_NE(std::find(log.errors.begin(), log.errors.end(), "Source string could not parse int"), log.errors.end());
    // Defaults that stand in for unreadable texts do not count as changes, so loading such a file
    // causes no save by itself.
    EXPECT_FALSE(p.IsDirty());
}

// ---- Saving ----

TEST_F(PlayerInfoTest, SaveIfDirtyWritesOnlyChangesUntilAStatisticChanged) {
    PlayerInfo& p = profile();
    p.SaveIfDirty(); // a fresh profile is dirty
    const auto once = fileContents();
    EXPECT_EQ(once.size(), 2u);
    p.SaveIfDirty();
    EXPECT_EQ(fileContents(), once);

    // A changed statistic keeps every later save moment writing, on purpose.
    p.stats()[Stat::PickupPowerup] = 1;
    p.SaveIfDirty();
    // Trace of the files: the first save fills slots 0 and 1, the clean call adds nothing, and the
    // save after the statistic changed fills 2 and 3, giving four. The next one takes slot 4 and
    // wraps round to an old slot, so the number stops at five however often the profile is saved.
    const size_t afterFirst = files().size();
    engine::Clock::Advance(engine::TimeSpan::FromSeconds(5));
    p.SaveIfDirty();
    engine::Clock::Advance(engine::TimeSpan::FromSeconds(5));
    p.SaveIfDirty();
    EXPECT_EQ(afterFirst, 4u);
    EXPECT_EQ(files().size(), 5u);
    EXPECT_TRUE(p.stats().dirty);
}

// A set number with no list is a legal state, made here by passing false. The save has to leave
// the list's entry out instead of failing on it, and loading then gives set 2 still without a
// list. The coins are there to prove that the rest of the block was written too.
TEST_F(PlayerInfoTest, AMissionSetWithoutItsProgressListStillSaves) {
    PlayerInfo& p = profile();
    p.InitCurrentTaskSet(2, 3, false);
    p.SetAmountOfCoins(55);
    LogWatch log;
    p.Save();
    EXPECT_TRUE(log.errors.empty());
    EXPECT_FALSE(p.IsDirty());
    PlayerInfo& loaded = reload();
    EXPECT_EQ(loaded.amountOfCoins(), 55);
    EXPECT_EQ(loaded.currentTaskSet(), 2);
    EXPECT_FALSE(loaded.currentTaskProgress().has_value());
}

// Save() reports the failure through the log instead of throwing to its caller. The profile must
// stay dirty, because that flag is what makes the next SaveIfDirty() try again; clearing it too
// early would lose the changes without notice.
TEST_F(PlayerInfoTest, AFailedSaveIsLoggedAndLeavesTheProfileDirty) {
    PlayerInfo& p = profile();
    // A folder where the copies should go makes every write fail.
    for (int slot = 0; slot < 5; ++slot)
        Files::CreateDirectories(savePath() + "." + std::to_string(slot) + "/x");
    LogWatch log;
    p.Save();
    // Stops the test here if nothing was logged, since back() on an empty list is undefined.
    ASSERT_FALSE(log.errors.empty());
    EXPECT_NE(log.errors.back().find("Error saving player info: "), std::string::npos);
    EXPECT_TRUE(p.IsDirty());
}

// ---- Migration ----

TEST_F(PlayerInfoTest, TokensOfRenamedCharactersMoveToTheirCurrentIds) {
    // The stored text is the raw token entry, names and counts alternating. The expected map lists
    // only what differs from the five zero entries an active character always gets.
    struct Case {
        const char* stored;
        std::map<std::string, int> expected; // entries beside the zero entries of the other characters
    };
    // Old names and old numbers are both mapped, and counts that end up on the same character are
    // added: 4 + 2 gives BananaMonkey 6, and 2 + 5 + 1 gives Girl 8. An entry of 0 or -2 is not
    // moved but stays under its stored name, as does a name with no current counterpart.
    const Case cases[] = {
        {"lee,4,BananaMonkey,2", {{"BananaMonkey", 6}}},
        {"lee,0", {{"lee", 0}}},
        {"girl,3", {{"Girl", 3}}},
        {"7,2,turtlefok,5,TeaWoMan,1", {{"Girl", 8}}},
        {"6,9", {{"BananaMonkey", 9}}},
        {"LEE,-2", {{"LEE", -2}}},
        {"Stranger,4", {{"Stranger", 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The old profile goes first, then its files, then the new block is written; only then
        // does profile() build anew and read this case's text and not the one before it.
        PlayerInfo::ResetInstance();
        for (const std::string& f : files())
            Files::Remove(dir + "/" + f);
        writeBlock(block({{Key::CollectedCharacterTokens, c.stored}}));
        std::map<std::string, int> expected{
            {"BananaMonkey", 0}, {"Frank", 0}, {"Girl", 0}, {"Tina", 0}, {"WoodMan", 0}};
        for (const auto& [id, n] : c.expected)
            expected[id] = n;
        EXPECT_EQ(profile().collectedCharacterTokens(), expected);
    }
}

// ---- Damaged and odd files ----

TEST_F(PlayerInfoTest, AnUnparsableNewestCopyFallsBackToAnOlderOne) {
    profile().SetAmountOfCoins(1234);
    profile().Save(); // slots 0 and 1
    // Save() does not move the clock itself, so without this step the planted block would carry
    // the same time as the good copies instead of a later one.
    engine::Clock::Advance(engine::TimeSpan::FromSeconds(1));
    // A copy whose seal is intact but whose statistics text cannot be read: slots 2 and 3, the newest.
    writeBlock(block({{Key::AmountOfCoins, "5"}, {Key::Stats, "TaskCompleted"}}));
    const auto before = fileContents();

    LogWatch log;
    PlayerInfo& p = reload();
    EXPECT_EQ(p.amountOfCoins(), 1234);
    EXPECT_FALSE(p.IsDirty());
    EXPECT_TRUE(log.sawWarning("trying an older copy"));
    // The unreadable newest copies are kept aside, byte for byte, before anything is written; the good ones stay.
    const auto after = fileContents();
    // The number of files is unchanged because the bad copies are renamed, not duplicated. The
    // lookups below throw if a file appears whose name without the suffix was not there before.
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, content] : after) {
        const size_t aside = name.find(".unreadable-");
        const std::string original = aside == std::string::npos ? name : name.substr(0, aside);
        EXPECT_EQ(content, before.at(original)) << name;
        // Compares two yes or no answers, so it fails both when a bad copy was left in place and
        // when a good one was moved aside.
        EXPECT_EQ(aside != std::string::npos, original == "playerdata.2" || original == "playerdata.3") << name;
    }
    // The next saves rotate over the good copies only, and the next start still finds the progress.
    p.SetAmountOfCoins(1500);
    p.Save();
    p.SetAmountOfCoins(1600);
    // Two saves write four copies, enough to fill the freed slots 2 and 3, then slot 4, and to
    // wrap once. That gives five slots in use plus the two set aside, the seven files counted
    // below.
    p.Save();
    EXPECT_EQ(reload().amountOfCoins(), 1600);
    EXPECT_EQ(files().size(), 7u); // slots 0 to 4 and the two kept aside
}

// Each block is written over the storage of the last one: a shorter text, or an entry no longer written, must
// leave nothing of the earlier block behind.
TEST_F(PlayerInfoTest, ABlockWrittenOverALongerOneHoldsOnlyItsOwnEntries) {
    setEverything(profile());
    const auto before = entriesOf(profile().WriteDataBlock());
    profile().InitCurrentTaskSet(-1, 0, false); // no set: no progress list
    profile().SetAmountOfCoins(5);
    profile().SetCurrentCharacter("Al");
    std::vector<std::pair<std::string, std::string>> expected;
    // The expected list is the earlier block with three texts replaced and one entry dropped. It
    // therefore also checks that clearing the mission set leaves its neighbours alone, such as the
    // reward flags and the sum of completed missions.
    for (const auto& [name, value] : before) {
        if (name == "CurrentMissionSetProgress") continue;
        const std::string text = name == "AmountOfCoins"       ? "5"
                                 : name == "CurrentCharacter"  ? "Al"
                                 : name == "CurrentMissionSet" ? "-1"
                                                               : value;
        expected.emplace_back(name, text);
    }
    ASSERT_EQ(expected.size() + 1, before.size());
    const std::vector<uint8_t> written = profile().WriteDataBlock();
    EXPECT_EQ(entriesOf(written), expected);
    profile().Save();
    EXPECT_EQ(reload().WriteDataBlock(), written);
}

// The process dies at every step of a save point in turn (each copy: temporary file, flush, rename; then the
// preferences); the next start reads the last complete progress, never a mix and never nothing.
// With the writer thread (as the game saves) and without.
TEST_F(PlayerInfoTest, ASaveCutAtEveryStepLoadsTheLastCompleteProgress) {
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "writer thread" : "at once");
        Files::SetBackgroundWrites(background);
        bool completed = false, newSeen = false;
        // Each round repeats the same save with the cut one step later, and the loop ends at the
        // first round in which the save finishes before the cut comes. The number of steps thus
        // need not be known here.
        for (int steps = 1; !completed; ++steps) {
            SCOPED_TRACE(steps);
            for (const std::string& f : files())
                Files::Remove(dir + "/" + f);
            engine::Preferences::Reset();
            PlayerInfo::ResetInstance();
            profile().SetAmountOfCoins(100);
            engine::Preferences::SetInt("Volume", 1);
            profile().Save();
            // The first save must be fully on disk before the cut is armed. With the writer thread
            // it could still be waiting, and the cut would then hit the copies the test relies on.
            Files::Flush(); // the last complete save
            engine::Clock::Advance(engine::TimeSpan::FromSeconds(1));
            profile().SetAmountOfCoins(200);
            engine::Preferences::SetInt("Volume", 2);
            Files::SetCutAfterStepsForTest(steps);
            profile().Save();
            // With the writer thread, Save() may return before the files are written; this waits
            // until the work is done or cut, so the question on the next line has a final answer.
            Files::Flush();
            completed = !Files::CutHappenedForTest();
            Files::SetCutAfterStepsForTest(-1);

            // Drops the preferences held in memory, as a new start of the process would, so the
            // volume read below comes from the file.
            engine::Preferences::Reset();
            const int coins = reload().amountOfCoins();
            ASSERT_TRUE(coins == 100 || coins == 200) << coins;
            // Once a cut after some number of steps has yielded the new progress, a later cut must
            // not bring the old one back.
            if (completed || newSeen) EXPECT_EQ(coins, 200);
            if (steps <= 2) EXPECT_EQ(coins, 100); // the first copy is not yet in place
            newSeen = coins == 200;
            const int volume = engine::Preferences::GetInt("Volume");
            EXPECT_TRUE(volume == 1 || volume == 2);
            // The preferences are written after the copies of the profile, so a cut between them
            // rightly gives 200 coins with volume 1. Only a save that ran to its end promises the
            // new volume.
            if (completed) EXPECT_EQ(volume, 2);
            // Keeps the loop from running for ever should the save never finish uncut.
            ASSERT_LT(steps, 30);
        }
    }
    // The setting belongs to the whole process, so it is put back for the tests that follow.
    Files::SetBackgroundWrites(false);
    FileUtil::TakeBackgroundFailure(); // the cut saves' failures are no concern of later tests
}

TEST_F(PlayerInfoTest, ADamagedCopyThatIsSkippedIsLogged) {
    profile().SetAmountOfCoins(77);
    profile().Save();
    engine::Clock::Advance(engine::TimeSpan::FromSeconds(1));
    // Save() writes even though nothing changed, unlike SaveIfDirty(). All four copies now hold
    // 77, so whichever good one is used gives the same answer.
    profile().Save(); // slots 2 and 3, newest
    Files::WriteAtomic(savePath() + ".3", "garbage");
    // Gives the damaged copy a late time so that it is looked at ahead of the good ones; a copy
    // that is never reached would not be logged.
    Files::SetModifiedTime(savePath() + ".3", 1900000000.0);
    LogWatch log;
    EXPECT_EQ(reload().amountOfCoins(), 77);
    EXPECT_TRUE(log.sawWarning("playerdata.3 is damaged"));
}

// Two different kinds of damage, one per copy: the first has a good seal but a list with "x" in
// it, which makes the whole copy unreadable, while the second fails at the seal. Neither may be
// deleted or overwritten when the fresh profile takes over.
TEST_F(PlayerInfoTest, WithNoReadableCopyTheFilesAreKeptAsideAndAFreshProfileStarts) {
    writeBlock(block({{Key::AmountOfCoins, "5"}, {Key::AchievementProgress, "1,x,3"}}));
    // The other copy is damaged: its seal no longer matches.
    std::string raw;
    Files::ReadAll(savePath() + ".1", raw);
    raw.back() ^= 0x5a;
    Files::WriteAtomic(savePath() + ".1", raw);
    // Taken after the damage was done, because the copies kept aside must match the damaged bytes.
    const auto before = fileContents();

    LogWatch log;
    PlayerInfo& p = profile();
    EXPECT_EQ(p.amountOfCoins(), 0);
    EXPECT_EQ(p.amountOfKeys(), 5);
    EXPECT_TRUE(p.IsDirty());
    EXPECT_TRUE(log.sawWarning("was kept as"));
    // Both copies are kept, byte for byte, under names the save file no longer lists.
    const auto after = fileContents();
    ASSERT_EQ(after.size(), 2u);
    for (const auto& [name, content] : after) {
        EXPECT_NE(name.find(".unreadable-"), std::string::npos) << name;
        const std::string original = name.substr(0, name.find(".unreadable-"));
        EXPECT_EQ(content, before.at(original));
    }
    EXPECT_TRUE(FileUtil::GetFilesForPath(savePath()).empty());

    // The fresh profile's save does not touch them, and a second failure keeps both generations.
    p.SaveIfDirty();
    EXPECT_EQ(files().size(), 4u);
    writeBlock(block({{Key::Stats, "broken"}}));
    for (const std::string& f : FileUtil::GetFilesForPath(savePath()))
        Files::WriteAtomic(f, "garbage");
    reload();
    // Two files from the first failure and four from the second: the fresh save's two slots and
    // the two of writeBlock. Slots 0 and 1 have now failed twice, so the names given to kept
    // copies must differ from one failure to the next, or the count would be lower.
    EXPECT_EQ(files().size(), 6u);
    EXPECT_TRUE(FileUtil::GetFilesForPath(savePath()).empty());
}

// The lists have a fixed length that the rest of the code indexes by, so loading fills short ones
// with false or 0 and cuts long ones. One reward flag becomes three, six online zones become four,
// "301" becomes 301, 0, 0, and three achievements become twenty.
TEST_F(PlayerInfoTest, ShortAndLongFixedListsAreFittedToTheirLength) {
    writeBlock(block({{Key::TaskRewardPayedOut, "True"},
                      {Key::OnlineZonePayedOut, "True,True,True,True,True,True"},
                      {Key::CurrentTrialProgress, "301"},
                      {Key::AchievementProgress, "1,2,3"},
                      {Key::AchievementRewardPayedOut, "True,False"}}));
    PlayerInfo& p = profile();
    EXPECT_EQ(p.taskRewardPayedOut(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(p.onlineRewardPayedOut(), (std::vector<bool>(4, true)));
    EXPECT_EQ(p.currentTrialProgress(), (std::vector<int>{301, 0, 0}));
    ASSERT_EQ(p.achievementProgress().size(), 20u);
    EXPECT_EQ(p.achievementProgress()[2], 3);
    EXPECT_EQ(p.achievementProgress()[19], 0);
    EXPECT_EQ(p.achievementAwardPayedOut().size(), 20u);
    // Reading past the old end is safe now.
    EXPECT_FALSE(p.GetIndexTaskRewardPayedOut(2));
    // Index 22 is the last achievement, reached through the shared index that starts with the
    // three tasks; the stored list ended at achievement 2.
    EXPECT_EQ(p.GetCurrentTaskProgress(3 + 19), 0);
    EXPECT_TRUE(p.AllOnlineZonePayedOut());
}

TEST_F(PlayerInfoTest, StockAndTierRecords) {
    // An extra stock key is kept; a tier for a power-up that is not tiered is ignored.
    writeBlock(block({{Key::AmountOfCoins, "9"}}, {{PropType::helmet, 4}, {PropType::gem, 2}},
                     {{PropType::flypack, 2}, {PropType::gem, 5}}));
    PlayerInfo& p = profile();
    EXPECT_EQ(p.GetUpgradeAmount(PropType::helmet), 4);
    EXPECT_EQ(p.GetUpgradeAmount(PropType::gem), 2);
    EXPECT_EQ(p.GetUpgradeAmount(PropType::chest), 0);
    EXPECT_EQ(p.GetCurrentTier(PropType::flypack), 2);
    EXPECT_EQ(p.upgradeTiers().count(PropType::gem), 0u);

    // A stock name that is no power-up makes the copy unreadable, and the extra key added by the first
    // attempt does not survive into the fresh profile.
    PlayerInfo::ResetInstance();
    for (const std::string& f : files())
        Files::Remove(dir + "/" + f);
    // Written by hand because the typed tables can only hold real members. "gem" stands before
    // "hoverboard" on purpose: it has already been read when the bad name is met, which is what
    // could leave a trace in the fresh profile.
    BinaryWriter w;
    w.Write(int32_t{1});
    FileUtil::WriteEnumStringDictionary(w, PlayerInfo::SavedEntries{{Key::AmountOfCoins, "9"}});
    w.Write(int32_t{2});
    w.Write("gem");
    w.Write(int32_t{2});
    w.Write("hoverboard");
    w.Write(int32_t{1});
    w.Write(int32_t{0});
    writeBlock(w.Take());
    PlayerInfo& fresh = profile();
    EXPECT_EQ(fresh.amountOfCoins(), 0);
    EXPECT_EQ(fresh.GetUpgradeAmount(PropType::helmet), 3);
    // Asks for the key itself, since GetUpgradeAmount() gives 0 for a missing key and could not
    // tell absence from an entry of 0.
    EXPECT_EQ(fresh.upgradeAmounts().count(PropType::gem), 0u);
}

TEST_F(PlayerInfoTest, UnknownEntryNamesAreSkippedAndAMissingTopRunKeepsTheNewRecord) {
    BinaryWriter w;
    w.Write(int32_t{1});
    // The count includes the unknown entry. The loader has to read that entry's value as well as
    // its name, or everything after it would be read from the wrong place.
    w.Write(int32_t{2});
    w.Write("AmountOfCoins");
    w.Write("40");
    w.Write("NoSuchEntry");
    w.Write("1");
    w.Write(int32_t{0});
    w.Write(int32_t{0});
    writeBlock(w.Take());
    PlayerInfo& p = profile();
    EXPECT_EQ(p.amountOfCoins(), 40);
    // A search limited to position 0, in other words a test that the name starts with "Player".
    // Six more characters follow it to make the twelve checked next.
    EXPECT_EQ(p.TopRunData().playerName.rfind("Player", 0), 0u);
    EXPECT_EQ(p.TopRunData().playerName.size(), 12u);
}

// Stored numbers pass through the same limits as those set during play, so -30 coins become 0 and
// level 5000 becomes 999. The two double-coin counts must both come back as stored, with neither
// reset by the loading of the other, and none of this may mark the profile as changed.
TEST_F(PlayerInfoTest, LoadingSetsTheCountersThroughTheirRulesAndKeepsTheDoubleCoinCounts) {
    writeBlock(block({{Key::AmountOfCoins, "-30"},
                      {Key::AmountOfLevel, "5000"},
                      {Key::GameOverDoubleCoinViewCycleCount, "2"},
                      {Key::DonotClickGameOverDoubleCoinViewCount, "1"}}));
    PlayerInfo& p = profile();
    EXPECT_EQ(p.amountOfCoins(), 0);
    EXPECT_EQ(p.amountOfLevel(), 999);
    EXPECT_EQ(p.gameOverDoubleCoinViewCycleCount(), 2);
    EXPECT_EQ(p.donotClickGameOverDoubleCoinViewCount(), 1);
    EXPECT_FALSE(p.IsDirty());
}

// ---- Building the profile never re-enters itself ----

TEST_F(PlayerInfoTest, AnUnreadablePendingRewardIsDroppedAloneWithoutSavingDuringConstruction) {
    CelebrationReward good;
    good.CelebrationRewardOrigin = CelebrationRewardOrigin::Chest;
    good.rewardType = CelebrationRewardType::coins;
    good.Uid = 1;
    CelebrationReward later = good;
    later.Uid = 3;
    // The second field, "charcter", is no reward type, so this text cannot be read. It is placed
    // between two good rewards to show that reading goes on after it; the differing Uid values
    // tell which rewards survived and in what order.
    const std::string bad = "CharacterUnlock,charcter,1,Girl,0,normal,helmPower,_notset,2,1,0,";
    writeBlock(block(
        {{Key::AmountOfCoins, "70"}, {Key::PendingRewards, good.ToString() + ";" + bad + ";" + later.ToString()}}));
    const auto before = fileContents();

    LogWatch log;
    PlayerInfo& p = profile();
    EXPECT_EQ(p.amountOfCoins(), 70);
    // The number is checked first and ends the test on a mismatch, because the next lines index
    // the list.
    ASSERT_EQ(p.pendingRewards().size(), 2u);
    EXPECT_EQ(p.pendingRewards()[0].Uid, 1);
    EXPECT_EQ(p.pendingRewards()[1].Uid, 3);
    EXPECT_TRUE(log.sawWarning("could not be read and was dropped"));
    EXPECT_EQ(fileContents(), before); // nothing was written while the profile was being built
    EXPECT_TRUE(p.IsDirty());          // the next save moment writes the queue without the bad reward
    p.SaveIfDirty();
    EXPECT_EQ(reload().pendingRewards().size(), 2u);
}

// ---- The ranking service ----

TEST_F(PlayerInfoTest, AFailingRankingServiceDoesNotBreakLoadingOrCreation) {
    profile().SetAmountOfLevel(12);
    profile().Save();
    PlayerInfo::ResetInstance();
    // Set while no profile exists, so the failure strikes during the next construction. It stays
    // on for the rest of the test and covers loading, making a fresh profile and setting a new
    // highest score.
    Network::ServerManager::SetCreationFailsForTest(true);
    LogWatch log;
    EXPECT_EQ(profile().amountOfLevel(), 12);
    EXPECT_TRUE(log.sawWarning("ranking service"));

    // And with no save file: the fresh profile is made all the same.
    PlayerInfo::ResetInstance();
    for (const std::string& f : files())
        Files::Remove(dir + "/" + f);
    EXPECT_EQ(profile().amountOfLevel(), 1);
    profile().SetHighestScore(100);
    EXPECT_EQ(profile().highestScore(), 100);
}

} // namespace
