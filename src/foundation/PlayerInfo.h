/*
 * Holds the player's progress in one shared object and declares how that object becomes a save
 * file and comes back from one. Instance builds it, loading turns text entries found by key into
 * fields, game code reads and changes those fields through accessors, and saving gathers them into
 * entries and a data block again. What links a change to the file is _dirty: some setters mark it
 * on each call, some only for a different value and some not at all, so the choice of setter
 * decides whether a save follows. The table of key names stands after the class, where the nested
 * enum can be named.
 */
#pragma once
// The player profile: every piece of player state that outlives the application, saved in "<user data>/playerdata".

#include "engine/Clock.h"
#include "engine/EnumNames.h"
#include "engine/Event.h"
#include "foundation/BinaryWriter.h"
#include "foundation/Statistics.h"
#include "foundation/TopRunData.h"
#include "progression/CelebrationReward.h"
#include "progression/PropType.h"
#include "world/Helmets.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class BinaryReader;

// The single player profile. Created on first access to Instance (defaults, then the save file); it lives until
// the application ends. Changing operations mark it dirty; only SaveIfDirty writes it, at fixed moments.
class PlayerInfo {
public:
    // The saved entries. Stored by member name, so the names are part of the file format; the numbers are not.
    enum class Key {
        // The numbers have gaps (nothing between 1 and 6, for instance), and the gaps carry no
        // data. They only give the keys their identity and their sort order in LoadedEntries. A
        // new key needs an unused number here and also a row in the name table after the class,
        // because the table supplies the text that stands for the key in the file.
        AmountOfCoins = 0,
        HighestScore = 1,
        DailyLandingPayedOut = 6,
        CurrentCharacter = 7,
        CurrentMissionSet = 8,
        CurrentMissionSetProgress = 9,
        CollectedCharacterTokens = 10,
        // The spelling is part of the stored format, here as in GameOverDoubleConfirnNoRemind,
        // AmountOfGameChestesOpened and GetTaskPlayerLeve. Correcting it in the name table would
        // make an entry saved under the present name impossible to find, and the reader would then
        // fall back to its default.
        TranscendByLeadborad = 11,
        TutorialCompleted = 12,
        TutorialStep = 13,
        DoubleCoins = 15,
        DailyLandingInRow = 17,
        MissionCompletedSum = 18,
        NumberOfRunsSinceLastGuideline = 19,
        AutoShowChangePlayerName = 20,
        HasFacebookLogin = 21,
        HasShownPlayerMenuPopup = 22,
        ShouldShownPlayerMenuPopup = 23,
        FirstGameOverNoRemind = 24,
        HasShownMission1Popup = 25,
        ShouldShowMission1Popup = 26,
        IgnoreTrailRolePopup = 27,
        DailyLandingLastPayoutDayOfYear = 29,
        AmountOfSuperMysteryBoxesOpened = 30,
        HasBoardsBeenSeen = 31,
        UnlockedBoardTypes = 32,
        CurrentBoard = 33,
        HasCharacterBeenSeen = 37,
        AmountOfKeys = 39,
        HasFirstMBKey = 40,
        HasFirstSMBKey = 41,
        HasShownKeysPopup = 42,
        CharacterThemesUnlocked = 43,
        CharacterLastSelectedThemes = 44,
        CharacterThemesSeen = 45,
        PendingRewards = 46,
        GameOverDoubleConfirnNoRemind = 47,
        NumberOfRuns = 48,
        Stats = 49,
        FirstInstallDate = 51,
        ShowWatchVideoPopupCount = 52,
        AmountOfGameChestesOpened = 53,
        LotteryRemainCount = 54,
        LotteryLastDateTime = 55,
        ShowTrialPopupCount = 56,
        LastShowFreeUpgradeDate = 57,
        FreeUpgradeCount = 58,
        MenuSliderShow = 59,
        TopRunData = 60,
        AchievementProgress = 61,
        AchievementRewardPayedOut = 62,
        GameOverFullAdCount = 63,
        GameOverFullAdLastDate = 64,
        ForceNextCityOrder = 65,
        GameOverUITryCount = 66,
        GameOverUITryNextTime = 67,
        LastPlayTime = 70,
        UpdateRewardIndex = 71,
        UpdateFromLastApp = 72,
        LastPushLocalNotificationDateTime = 73,
        WatchVideoSuccessNum = 74,
        AmountOfOpenGameApp = 75,
        LastOpenGameDateTime = 76,
        WallWalkTutorialCount = 77,
        GameOverDoubleCoinViewCycleCount = 78,
        DonotClickGameOverDoubleCoinViewCount = 79,
        IsNewPlayer = 80,
        LastGameOverDoubleCoinViewDate = 81,
        LastClearSingleUserDateTime = 82,
        LastSendSingerUserAverageTime = 83,
        LastSendDayAveragePlayTime = 84,
        OpenAppCountDaily = 85,
        PlayOnceTimes = 86,
        PlayDailyTimes = 87,
        GameOverDoubleCoinsShowCountOneDay = 88,
        GameOverDoubleCoinsShowCountTwoDay = 89,
        GameOverDoubleCoinsShowCountLastDay = 90,
        WatchDoublePlayerLevel = 91,
        PlayerLevel = 92,
        LastGameOverDoubleCoinsDateTime = 93,
        UpdateDateTime = 94,
        CurrentTrialProgress = 95,
        CurrentTrialIndex = 96,
        TotalTrialDays = 97,
        OnlineZonePayedOut = 98,
        // The number is out of sequence with its neighbours. That changes only where the key sorts
        // in LoadedEntries, after 107, since std::map orders by value and not by place of
        // declaration. SavedEntries is a vector and keeps the order in which its entries were
        // added.
        DailyLandingDoublePayedOut = 108,
        OpenAppInNewDayStartDateTime = 99,
        OnlineTotalSeconds = 100,
        LotteryFreeCount = 101,
        LotteryFreeLastDateTime = 102,
        AmountOfLevel = 103,
        AmountOfExp = 104,
        LevelTaskComplete = 105,
        TaskRewardPayedOut = 106,
        GetTaskPlayerLeve = 107,
    };

    // Entries read from the file, by key; and entries to write, in write order.
    using LoadedEntries = std::map<Key, std::string>;
    using SavedEntries = std::vector<std::pair<Key, std::string>>;

    // The seal of the save file; changing it makes every existing save unreadable.
    static constexpr std::string_view Salt = "q7RvT2mWx9LpK4sZb8NcYe3HgJu6FdA1oQiV5tXr0MkWnEaCy2P";
    static constexpr int TaskRewardCount = 3;
    static constexpr int OnlineZoneCount = 4;

    // The profile, constructed (and loaded) on first use.
    static PlayerInfo& Instance();
    // Asks about the profile without creating it. Calling Instance for the same purpose would
    // construct the profile and read the save file as a side effect.
    static bool HasInstance();
    // Forgets the profile; the next Instance builds it again from the save file (tests, clearing all data).
    static void ResetInstance();

    ~PlayerInfo();
    // There must be one profile, because a second object would have its own _dirty flag and could
    // be saved over the first. Declaring the copy operations as deleted also keeps the compiler
    // from generating move operations, so the profile cannot be moved away from under a reference
    // that Instance handed out. ResetInstance still ends the life of such references.
    PlayerInfo(const PlayerInfo&) = delete;
    PlayerInfo& operator=(const PlayerInfo&) = delete;

    // ---- Change events (called in subscription order) ----
    engine::Event<> onCoinsChanged;
    engine::Event<> onKeysChanged;
    engine::Event<> onScoreMultiplierChanged;
    engine::Event<> onExpChanged;
    // SetAmountOfLevel raises this event, so a handler that sets the level again enters the setter
    // a second time. Such a handler needs its own condition for stopping.
    engine::Event<> onLevelChanged;
    // The id arrives as a reference. A handler that needs it after it returns must store a copy of
    // the string and not the reference.
    engine::Event<const std::string&> OnCharacterOutfitUnlocked;
    engine::Event<const std::string&> OnSymbolCollected;
    engine::Event<Helmets::HelmType> OnHelmUnlocked;
    engine::Event<> onPowerupAmountChanged;

    // ---- Loading and saving ----
    // Fills the profile from the newest copy of the save file that can be read, trying older copies when one
    // cannot be parsed; with none readable, moves the unreadable copies aside (kept) and starts fresh. Never
    // raises.
    void Load();
    // Turns the profile into a fresh one (left dirty).
    void InitNew();
    // Writes the profile; a failure is logged and the profile stays dirty. Never raises.
    void Save();
    // Saves when the profile or its statistics changed. Once a statistic has changed every call writes.
    void SaveIfDirty();
    // Covers the profile's own flag only. SaveIfDirty looks at the statistics as well, so a false
    // result here does not mean that the next SaveIfDirty leaves the file alone.
    bool IsDirty() const { return _dirty; }
    // True when Load read a saved copy: the profile holds the player's progress.
    bool loadedFromSave() const { return _loadedFromSave; }

    static std::string GetSavePath();
    static bool TryGetLoadPaths(std::string& path, std::string& externalPath);

    // Entry readers: the default when the key is absent or (except for lists) when the text does not parse.
    // A list element that does not parse raises FormatError.
    static int LoadInt(const LoadedEntries& entries, Key key, int defaultValue);
    static int64_t LoadLong(const LoadedEntries& entries, Key key, int64_t defaultValue);
    static bool LoadBool(const LoadedEntries& entries, Key key, bool defaultValue);
    static std::string LoadString(const LoadedEntries& entries, Key key, const std::string& defaultValue);
    static engine::DateTime LoadDateTime(const LoadedEntries& entries, Key key, engine::DateTime defaultValue);
    static std::vector<int> LoadIntArray(const LoadedEntries& entries, Key key, const std::vector<int>& defaultValue);
    static std::vector<bool> LoadBoolArray(const LoadedEntries& entries, Key key,
                                           const std::vector<bool>& defaultValue);
    // A member name or the number of a member.
    template <class E> static E LoadEnum(const LoadedEntries& entries, Key key, E defaultValue);

    // Entry writers: set that key's text, replacing an earlier one.
    static void SaveInt(SavedEntries& entries, Key key, int value);
    static void SaveLong(SavedEntries& entries, Key key, int64_t value);
    static void SaveBool(SavedEntries& entries, Key key, bool value);
    static void SaveString(SavedEntries& entries, Key key, const std::string& value);
    static void SaveDateTime(SavedEntries& entries, Key key, engine::DateTime value);
    static void SaveIntArray(SavedEntries& entries, Key key, const std::vector<int>& value);
    static void SaveBoolArray(SavedEntries& entries, Key key, const std::vector<bool>& value);
    // Stores the member's name and not its number, so an enum can be renumbered without harming
    // old saves, while a renamed member is no longer recognised. LoadEnum is the counterpart: it
    // looks for the name first and accepts a number as a second form.
    template <class E> static void SaveEnum(SavedEntries& entries, Key key, E value) {
        SaveString(entries, key, std::string(engine::EnumToString(value)));
    }

    // The pending rewards joined by ";". Reading reports through unreadable (when given) whether some
    // reward did not parse.
    static std::vector<CelebrationReward> GetRewardsFromString(std::string_view text, bool* unreadable = nullptr);
    static std::string GetStringFromRewards(const std::vector<CelebrationReward>& rewards);

    static void LogError(const std::string& message);
    static void LogWarning(const std::string& message);

    // The data block inside the save file's seal.
    std::vector<uint8_t> WriteDataBlock() const;
    // The pending rewards' text appended to out.
    static void AppendStringFromRewards(std::string& out, const std::vector<CelebrationReward>& rewards);

    // ---- Currencies, level, score ----
    int amountOfCoins() const { return _amountOfCoins; }
    // 0 for negatives; dirty; raises onCoinsChanged even when unchanged.
    void SetAmountOfCoins(int value);
    int amountOfKeys() const { return _amountOfKeys; }
    void SetAmountOfKeys(int value);
    int amountOfExp() const { return _amountOfExp; }
    void SetAmountOfExp(int value);
    // 0 only before the profile was first loaded or initialised.
    int amountOfLevel() const { return _amountOfLevel; }
    // Clamped to 1..999; dirty; reported to the ranking service; raises onLevelChanged.
    void SetAmountOfLevel(int value);
    int highestScore() const { return _highestScore; }
    // Keeps the higher value; reports every value up to 99,999,999 to both ranking boards.
    void SetHighestScore(int value);
    void ResetHighestScoreTo(int score);
    void AddSaveGemToUnlock();
    bool doubleScore() const { return _doubleScore; }
    void SetDoubleScore(bool value);
    void TriggerOnScoreMultiplierChanged();
    // Points per metre: the level plus the run's boosters, doubled during double score.
    int scoreMultiplier() const;
    // The coin-to-score multiplier at the end of a run: the mission set + 1, within 1..30.
    int rawMultiplier() const;

    // ---- Power-up stocks and tiers ----
    // Raises std::out_of_range for a type that is not a consumable.
    int GetUpgradeAmount(PropType type) const;
    void SetUpgradeAmount(PropType type, int num);
    void IncreaseUpgradeAmount(PropType type, int amount);
    void UseUpgrade(PropType type);
    int GetCurrentTier(PropType type) const;
    void IncreasePowerupTier(PropType type);
    int GetUpgradeTierSum() const;
    // Raises std::out_of_range when the tier lies beyond the duration list.
    float GetPowerupDuration(PropType type) const;
    float GetPowerupSpeed(PropType type) const;
    float GetPowerupLandSpeed(PropType type) const;
    // One fixed value for every helmet; the method reads neither the selected helmet nor an
    // upgrade tier. Giving helmets different values would mean looking at _currentHelmet here.
    float GetHelmCoolDown() const { return 5.0f; }
    bool CanIncreasePowerup();
    bool CheckIfFreeUpgrade();
    void UseFreeUpgrade();
    // Returns the live map and not a snapshot, so the caller sees later changes through the same
    // reference. Copy the map when old and new stocks have to be compared, and do not hold the
    // reference across ResetInstance.
    const std::map<PropType, int>& upgradeAmounts() const { return _upgradeAmounts; }
    const std::map<PropType, int>& upgradeTiers() const { return _upgradeTiers; }
    int freeUpgradeCount() const { return _freeUpgradeCount; }
    // Stores the count without touching _dirty, so this call alone does not bring about a save.
    // The value reaches the file when something else causes the profile to be written.
    void SetFreeUpgradeCount(int v) { _freeUpgradeCount = v; }
    int freeUpgradeInterval() const { return _freeUpgradeInterval; }
    engine::DateTime lastShowFreeUpgradeDate() const { return _lastShowFreeUpgradeDate; }
    void SetLastShowFreeUpgradeDate(engine::DateTime v) { _lastShowFreeUpgradeDate = v; }

    // ---- Characters, outfits, boards ----
    // Falls back to the catalogue's first active character when the catalogue does not know the selected one.
    const std::string& currentCharacter();
    void SetCurrentCharacter(const std::string& id);
    static std::string GetMappedCharacterID(const std::string& id);
    void CollectSymbol(const std::string& id, int amount);
    void DecreaseSymbol(const std::string& id, int amount);
    int GetCollectedSymbols(const std::string& id) const;
    bool IsCollectionComplete(const std::string& id) const;
    bool IsSymbolUseful(const std::string& id) const;
    // Answers true for any id, including an empty or unknown one, since the argument is not looked
    // at. A true result therefore does not prove that the catalogue contains the character.
    bool isCharacterActive(const std::string&) const { return true; }
    bool CanUnlockCharacter() const;
    bool CanUnlockCharacterOrCTheme() const;
    int HasThemeUnlockedForCharactersNum() const;
    int GetIndexForLastSelectedTheme(const std::string& id) const;
    int currentThemeIndex();
    void SetCurrentThemeIndex(int index);
    void SetLastSelectedTheme(const std::string& id, int index);
    bool IsThemeUnlockedForCharacter(const std::string& id, int index) const;
    bool IsThemeSeenForCharacter(const std::string& id, int index) const;
    void UnlockTheme(const std::string& id, int index);
    void ThemeSeen(const std::string& id, int index);
    Helmets::HelmType currentHelmet() const { return _currentHelmet; }
    void SetCurrentHelmet(Helmets::HelmType type);
    void UnlockHelmet(Helmets::HelmType type);
    void LockHelm(Helmets::HelmType type);
    void MarkHelmetAsSeen(Helmets::HelmType type);
    bool HasHelmetBeenSeen(Helmets::HelmType type) const;
    bool CanUnlockHelm() const;

    const std::map<std::string, int>& collectedCharacterTokens() const { return _collectedCharacterTokens; }
    // Replaces the whole map, so tokens of characters missing from the new map are gone; nothing
    // is merged. The parameter is taken by value and moved in, which lets a caller give up its own
    // map with std::move and avoid a copy. The profile is not marked dirty.
    void SetCollectedCharacterTokens(std::map<std::string, int> v) { _collectedCharacterTokens = std::move(v); }
    const std::map<std::string, bool>& hasCharacterBeenSeen() const { return _hasCharacterBeenSeen; }
    void SetHasCharacterBeenSeen(std::map<std::string, bool> v) { _hasCharacterBeenSeen = std::move(v); }
    // A character may have no entry in this map, which has to be told apart from an entry with an
    // empty list. Use find on these const maps: operator[] is not available on them, and at()
    // throws for a missing id.
    const std::map<std::string, std::vector<int>>& characterThemesUnlocked() const { return _characterThemesUnlocked; }
    const std::map<std::string, std::vector<int>>& characterThemesSeen() const { return _characterThemesSeen; }
    const std::map<std::string, int>& lastSelectedThemes() const { return _lastSelectedThemes; }
    const std::map<Helmets::HelmType, bool>& helmetUnlockStatus() const { return _helmetUnlockStatus; }
    const std::map<Helmets::HelmType, bool>& hasHelmetBeenSeen() const { return _hasHelmetBeenSeen; }

    // ---- Missions, achievements, trials, runs, hints ----
    int currentTaskSet() const { return _currentTaskSet; }
    void InitCurrentTaskSet(int taskSet, int taskCount, bool resetProgress);
    // Task numbers 0..2 are the missions, 3 and up the achievements. An achievement number outside the list
    // raises std::out_of_range.
    int GetCurrentTaskProgress(int task) const;
    // Raises std::out_of_range outside the lists (or for a mission without a progress list).
    void SetCurrentTaskProgress(int task, int progress);
    bool IncrementCurrentTaskProgress(int task, int target);
    // Can hold no list at all, which is a different state from an empty list. Test it before
    // dereferencing, because reading the content of an empty optional is undefined behaviour.
    const std::optional<std::vector<int>>& currentTaskProgress() const { return _currentTaskProgress; }
    int taskCompletedSum();
    void SetTaskCompletedSum(int v) { _taskCompletedSum = v; }
    // Derived from the mission set and true for both -1, the value before a set has been chosen,
    // and 0. From set 1 on it is false. It is independent of isNewPlayer, which returns a
    // separately stored flag, so the two can disagree.
    bool IsNewUser() const { return _currentTaskSet <= 0; }
    bool levelTaskComplete() const { return _levelTaskComplete; }
    void SetLevelTaskComplete(bool v);
    int GetTaskPlayerLevel() const { return _getTaskPlayerLevel; }
    // Writes the field that GetTaskPlayerLevel returns; "Get" belongs to the property's name and
    // does not mean that this call reads anything. Storing the level that is already there leaves
    // _dirty as it was.
    void SetGetTaskPlayerLevel(int v) { setIfChanged(_getTaskPlayerLevel, v); }
    bool GetCurrentAchievementAward(int index) const;
    void SetCurrentAchivementReward(int index, bool value);
    bool GetAllAchievementAward() const;
    const std::vector<int>& achievementProgress() const { return _achievementProgress; }
    const std::vector<bool>& achievementAwardPayedOut() const { return _achievementAwardPayedOut; }
    // Raises std::out_of_range outside the list.
    bool GetIndexTaskRewardPayedOut(int index) const;
    void SetCurrentTaskReward(int index, bool value);
    void ResetTaskReward();
    bool TaskRewardAllPayed() const;
    const std::vector<bool>& taskRewardPayedOut() const { return _taskRewardPayedOut; }

    int NextTrial();
    int CurrentTrialInfoProgress() const;
    int CurrentTrialInfoLevel() const;
    // Board trial: the coins gathered with the board; character trial: the run's length in milliseconds.
    void IncreaseTrialProgress(int number);
    // Raises std::logic_error without a current trial.
    void NextTrialLevel();
    const std::vector<int>& currentTrialProgress() const { return _currentTrialProgress; }
    int currentTrialIndex() const { return _currentTrialIndex; }
    // Stores the index as given, without a range check, so the caller answers for its validity.
    // Setting -1 on a profile that still holds its starting value of -1 changes nothing and does
    // not mark it dirty.
    void SetCurrentTrialIndex(int v) { setIfChanged(_currentTrialIndex, v); }
    int totalTrialDays() const { return _totalTrialDays; }
    void SetTotalTrialDays(int v) { setIfChanged(_totalTrialDays, v); }
    int showTrialPopupCount() const { return _showTrialPopupCount; }
    void SetShowTrialPopupCount(int v) { setIfChanged(_showTrialPopupCount, v); }

    void PlayStarted();
    void RunCompleted();
    bool CheckWallWalkingTutorial(const std::string& city);
    void AddWallWalkingTutorial(const std::string& city);
    const std::map<std::string, int>& wallWalkTutorialCount() const { return _wallWalkTutorialCount; }
    void AddPendingReward(const CelebrationReward& reward);
    void RemovePendingReward(const CelebrationReward& reward);
    // Compares the origin alone, so two rewards with different contents both match when they came
    // from a chest. Being static and taking one reward, it can be passed directly as the predicate
    // of a search such as std::find_if over pendingRewards.
    static bool FindChest(const CelebrationReward& r) {
        return r.CelebrationRewardOrigin == CelebrationRewardOrigin::Chest;
    }
    // The two predicates exclude each other: a reward whose origin is SuperChest is found here and
    // not by FindChest. Code that wants rewards of both origins has to apply both tests.
    static bool FindSuperChest(const CelebrationReward& r) {
        return r.CelebrationRewardOrigin == CelebrationRewardOrigin::SuperChest;
    }
    const std::vector<CelebrationReward>& pendingRewards() const { return _pendingRewards; }
    void SetPendingRewards(std::vector<CelebrationReward> rewards);
    const std::optional<CelebrationReward>& lastAddedReward() const { return _lastAddedReward; }
    int numberOfRuns() const { return _numberOfRuns; }
    void SetNumberOfRuns(int v) { setIfChanged(_numberOfRuns, v); }
    // Has no matching setter, unlike numberOfRuns above, so outside code can read the count but
    // only the profile's own methods can change it.
    int numberOfRunsSinceLastGuideline() const { return _numberOfRunsSinceLastGuideline; }
    void BragCompleted() {}

    // Dereferences _stats without a check, so the pointer must be filled before the first call and
    // must not be left null. Changes made through the returned reference do not pass through
    // _dirty; SaveIfDirty considers the statistics separately for that reason.
    Statistics& stats() { return *_stats; }
    const Statistics& stats() const { return *_stats; }
    // Builds a new Statistics object and destroys the old one, so any reference obtained earlier
    // from stats() dangles after this call. Fetch it again instead of keeping it across a
    // replacement. _dirty is not set.
    void SetStats(Statistics value) { _stats = std::make_unique<Statistics>(std::move(value)); }
    ::TopRunData& TopRunData() { return _topRunData; }
    // The leading "::" is required: inside the class the plain name TopRunData means this method,
    // which hides the global type of the same name.
    const ::TopRunData& TopRunData() const { return _topRunData; }
    // Assigns into the existing member, so references obtained from TopRunData() stay valid and
    // show the new content, unlike those from stats() after SetStats. Neither this call nor a
    // change through the reference marks the profile dirty.
    void SetTopRunData(const ::TopRunData& value) { _topRunData = value; }

    // ---- Daily, online-time and offer counters ----
    int GetDailyLandingDaysInRow(bool& isToday);
    // Tells whether the payout is still to come and is therefore the inverse of
    // dailyLandingPayedOut: once the flag is true, this returns false. The names are close, and
    // swapping them would reverse the condition.
    bool DailyLandingPayOut() const { return !_dailyLandingPayedOut; }
    // Follows a flag of its own, so the doubled payout can still be open after the ordinary one
    // has been made, and the other way round.
    bool DailyLandingDoublePayOut() const { return !_dailyLandingDoublePayedOut; }
    void ReceiveDailyLandingPayout(int multiple, std::function<void()> callback);
    void InitDailyLanding();
    void SetDailyLandingDoublePayedOut();
    void CheckIfWeShouldRemoveProgressForDailyQuestInRow();
    int dailyLandingInRow() const { return _dailyLandingInRow; }
    // Like the two setters below it, a bare assignment that neither marks the profile dirty nor
    // checks the range. Code that changes these values and relies on their being saved must make
    // sure that the profile becomes dirty by another route.
    void SetDailyLandingInRow(int v) { _dailyLandingInRow = v; }
    int dailyLandingLastPayoutDayOfYear() const { return _dailyLandingLastPayoutDayOfYear; }
    void SetDailyLandingLastPayoutDayOfYear(int v) { _dailyLandingLastPayoutDayOfYear = v; }
    bool dailyLandingPayedOut() const { return _dailyLandingPayedOut; }
    void SetDailyLandingPayedOut(bool v) { _dailyLandingPayedOut = v; }
    bool dailyLandingDoublePayedOut() const { return _dailyLandingDoublePayedOut; }

    void CalcOnlineTotalSeconds();
    int GetOnlineTime();
    void CheckOnlineNewDayOpen();
    bool GetOnlineZonePayedOut(int index) const;
    void SetOnlineZonePayedOut(int index, bool value);
    bool AllOnlineZonePayedOut() const;
    const std::vector<bool>& onlineRewardPayedOut() const { return _onlineRewardPayedOut; }
    int onlineTotalSeconds() const { return _onlineTotalSeconds; }
    // Sets the total outright and does not add to it, and leaves _dirty alone. To extend the time,
    // a caller has to read the old total first.
    void SetOnlineTotalSeconds(int v) { _onlineTotalSeconds = v; }
    engine::DateTime openAppInNewDayStartDateTime() const { return _openAppInNewDayStartDateTime; }
    void SetOpenAppInNewDayStartDateTime(engine::DateTime v) { _openAppInNewDayStartDateTime = v; }

    bool CheckIfLotteryCanFree();
    void UseLotteryFree();
    std::string LotteryFreeTimeSpan() const;
    bool CheckIfLotteryCanWatchFreeView();
    void UseLotteryWatchView();
    engine::DateTime lastLotteryFreeDateTime() const { return _lastLotteryFreeDateTime; }
    // Concerns the free draw only. The free view has its own date, set by
    // SetLastLotteryFreeViewDateTime, and that setter does mark the profile dirty while this one
    // does not.
    void SetLastLotteryFreeDateTime(engine::DateTime v) { _lastLotteryFreeDateTime = v; }

    bool CheckGameoverUITry();
    void ShowGameoverUITry();
    int CheckGameOverDoubleCoinViewRate(int coins);
    void ResetGameOverDoubleCoinViewRate();
    void DonotClickDoubleCoinView();
    void UpdateGameOverDoubleCoinsShowCount();
    void CheckGameOverDoubleCoinsSpanDays();
    int LastThreeDaysGameOverDoubleCoinsCount() const;
    int UpdateSpanDays() const;
    int gameOverDoubleCoinViewCycleCount() const { return _gameOverDoubleCoinViewCycleCount; }
    void SetGameOverDoubleCoinViewCycleCount(int v) { _gameOverDoubleCoinViewCycleCount = v; }
    engine::DateTime lastGameOverDoubleCoinViewDate() const { return _lastGameOverDoubleCoinViewDate; }
    void SetLastGameOverDoubleCoinViewDate(engine::DateTime v) { _lastGameOverDoubleCoinViewDate = v; }
    int gameOverDoubleCoinsShowCountOneDay() const { return _gameOverDoubleCoinsShowCountOneDay; }
    // The counters for one day and two days are assigned without marking the profile, whereas
    // SetGameOverDoubleCoinsShowCountLastDay marks it when the value differs. When the three are
    // shifted together, do not count on the first two to bring about a save.
    void SetGameOverDoubleCoinsShowCountOneDay(int v) { _gameOverDoubleCoinsShowCountOneDay = v; }
    int gameOverDoubleCoinsShowCountTwoDay() const { return _gameOverDoubleCoinsShowCountTwoDay; }
    void SetGameOverDoubleCoinsShowCountTwoDay(int v) { _gameOverDoubleCoinsShowCountTwoDay = v; }
    engine::DateTime lastGameOverDoubleCoinsDateTime() const { return _lastGameOverDoubleCoinsDateTime; }
    void SetLastGameOverDoubleCoinsDateTime(engine::DateTime v) { _lastGameOverDoubleCoinsDateTime = v; }
    engine::DateTime updateDateTime() const { return _updateDateTime; }
    void SetUpdateDateTime(engine::DateTime v) { _updateDateTime = v; }

    // Plain properties: the setter stores the value and marks the profile dirty, also when unchanged.
    int WatchVideoSuccessNum() const { return _watchVideoSuccessNum; }
    void SetWatchVideoSuccessNum(int v) { setMarking(_watchVideoSuccessNum, v); }
    int OpenGameAppAmount() const { return _amountOfOpenGameApp; }
    void SetOpenGameAppAmount(int v) { setMarking(_amountOfOpenGameApp, v); }
    engine::DateTime firstInstallDate() const { return _firstInstallDate; }
    void SetFirstInstallDate(engine::DateTime v) { setMarking(_firstInstallDate, v); }
    bool hasFacebookLogin() const { return _hasFacebookLogin; }
    void SetHasFacebookLogin(bool v) { setMarking(_hasFacebookLogin, v); }
    engine::DateTime lastPlayDate() const { return _lastPlayDate; }
    void SetLastPlayDate(engine::DateTime v) { setMarking(_lastPlayDate, v); }
    int playOnceTimes() const { return _playOnceTimes; }
    void SetPlayOnceTimes(int v) { setMarking(_playOnceTimes, v); }
    int playDailyTimes() const { return _playDailyTimes; }
    void SetPlayDailyTimes(int v) { setMarking(_playDailyTimes, v); }
    int showWatchVideoPopupCount() const { return _showWatchVideoPopupCount; }
    void SetShowWatchVideoPopupCount(int v) { setMarking(_showWatchVideoPopupCount, v); }
    engine::DateTime lastLotteryFreeViewDateTime() const { return _lastLotteryFreeViewDateTime; }
    void SetLastLotteryFreeViewDateTime(engine::DateTime v) { setMarking(_lastLotteryFreeViewDateTime, v); }

    // Plain properties: a different value is stored and marks the profile dirty; the same value changes nothing.
    int lotteryFreeRemainCount() const { return _lotteryFreeRemainCount; }
    void SetLotteryFreeRemainCount(int v) { setIfChanged(_lotteryFreeRemainCount, v); }
    int lotteryWatchViewRemainCount() const { return _lotteryWatchViewRemainCount; }
    void SetLotteryWatchViewRemainCount(int v) { setIfChanged(_lotteryWatchViewRemainCount, v); }
    int donotClickGameOverDoubleCoinViewCount() const { return _donotClickGameOverDoubleCoinViewCount; }
    void SetDonotClickGameOverDoubleCoinViewCount(int v) { setIfChanged(_donotClickGameOverDoubleCoinViewCount, v); }
    int gameOverDoubleCoinsShowCountLastDay() const { return _gameOverDoubleCoinsShowCountLastDay; }
    void SetGameOverDoubleCoinsShowCountLastDay(int v) { setIfChanged(_gameOverDoubleCoinsShowCountLastDay, v); }
    int gameOverFullAdCount() const { return _gameOverFullAdCount; }
    void SetGameOverFullAdCount(int v) { setIfChanged(_gameOverFullAdCount, v); }
    engine::DateTime gameOverFullAdDate() const { return _gameOverFullAdLastDate; }
    void SetGameOverFullAdDate(engine::DateTime v) { setIfChanged(_gameOverFullAdLastDate, v); }
    int gameoverUITryCount() const { return _gameoverUITryCount; }
    void SetGameoverUITryCount(int v) { setIfChanged(_gameoverUITryCount, v); }
    engine::DateTime gameoverUITryNextTime() const { return _gameoverUITryNextTime; }
    void SetGameoverUITryNextTime(engine::DateTime v) { setIfChanged(_gameoverUITryNextTime, v); }
    bool gameOverDoubleConfirmNoRemind() const { return _gameOverDoubleConfirmNoRemind; }
    void SetGameOverDoubleConfirmNoRemind(bool v) { setIfChanged(_gameOverDoubleConfirmNoRemind, v); }
    bool firstGameOverNoRemind() const { return _firstGameOverNoRemind; }
    void SetFirstGameOverNoRemind(bool v) { setIfChanged(_firstGameOverNoRemind, v); }
    int watchDoublePlayerLevel() const { return _watchDoublePlayerLevel; }
    void SetWatchDoublePlayerLevel(int v) { setIfChanged(_watchDoublePlayerLevel, v); }
    int amountOfGameChestesOpened() const { return _amountOfGameChestesOpened; }
    void SetAmountOfGameChestesOpened(int v) { setIfChanged(_amountOfGameChestesOpened, v); }
    int amountOfSuperChestesOpened() const { return _amountOfSuperChestesOpened; }
    void SetAmountOfSuperChestesOpened(int v) { setIfChanged(_amountOfSuperChestesOpened, v); }
    bool transcendByLeadborad() const { return _transcendByLeadborad; }
    void SetTranscendByLeadborad(bool v) { setIfChanged(_transcendByLeadborad, v); }
    bool hasDoubleCoins() const { return _hasDoubleCoins; }
    void SetHasDoubleCoins(bool v) { setIfChanged(_hasDoubleCoins, v); }
    bool hasReceivedFirstMBKey() const { return _hasReceivedFirstMBKey; }
    void SetHasReceivedFirstMBKey(bool v) { setIfChanged(_hasReceivedFirstMBKey, v); }
    bool hasReceivedFirstSMBKey() const { return _hasReceivedFirstSMBKey; }
    void SetHasReceivedFirstSMBKey(bool v) { setIfChanged(_hasReceivedFirstSMBKey, v); }
    bool menuSliderShow() const { return _menuSliderShow; }
    void SetMenuSliderShow(bool v) { setIfChanged(_menuSliderShow, v); }
    bool autoShowChangePlayerName() const { return _autoShowChangePlayerName; }
    void SetAutoShowChangePlayerName(bool v) { setIfChanged(_autoShowChangePlayerName, v); }
    bool hasShownKeysPopup() const { return _hasShownKeysPopup; }
    void SetHasShownKeysPopup(bool v) { setIfChanged(_hasShownKeysPopup, v); }
    // No key contains "Task1"; the similar keys are HasShownMission1Popup and
    // ShouldShowMission1Popup. When searching for a value of this section, look under both "Task"
    // and "Mission", and leave the key's spelling as it is.
    bool hasShownTask1Popup() const { return _hasShownTask1Popup; }
    void SetHasShownTask1Popup(bool v) { setIfChanged(_hasShownTask1Popup, v); }
    bool shouldShowTask1Popup() const { return _shouldShowTask1Popup; }
    void SetShouldShowTask1Popup(bool v) { setIfChanged(_shouldShowTask1Popup, v); }
    bool hasShownPlayerMenuPopup() const { return _hasShownPlayerMenuPopup; }
    void SetHasShownPlayerMenuPopup(bool v) { setIfChanged(_hasShownPlayerMenuPopup, v); }
    // The accessor says "Show" where the field and the key say "Shown". Only the key's spelling
    // matters to the save file, so the accessor can be renamed freely and the key cannot.
    bool shouldShowPlayerMenuPopup() const { return _shouldShownPlayerMenuPopup; }
    void SetShouldShowPlayerMenuPopup(bool v) { setIfChanged(_shouldShownPlayerMenuPopup, v); }
    bool ignoreTrailRolePopup() const { return _ignoreTrailRolePopup; }
    void SetIgnoreTrailRolePopup(bool v) { setIfChanged(_ignoreTrailRolePopup, v); }
    int updateRewardIndex() const { return _updateRewardIndex; }
    void SetUpdateRewardIndex(int v) { setIfChanged(_updateRewardIndex, v); }
    bool updateFromLastApp() const { return _updateFromLastApp; }
    void SetUpdateFromLastApp(bool v) { setIfChanged(_updateFromLastApp, v); }
    int openAppCountDaily() const { return _openAppCountDaily; }
    void SetOpenAppCountDaily(int v) { setIfChanged(_openAppCountDaily, v); }
    bool isNewPlayer() const { return _isNewPlayer; }
    void SetIsNewPlayer(bool v) { setIfChanged(_isNewPlayer, v); }
    int forceNextCityOrder() const { return _forceNextCityOrder; }
    void SetForceNextCityOrder(int v) { setIfChanged(_forceNextCityOrder, v); }
    bool tutorialCompleted() const { return _tutorialCompleted; }
    void SetTutorialCompleted(bool v) { setIfChanged(_tutorialCompleted, v); }
    int tutorialStep() const { return _tutorialStep; }
    void SetTutorialStep(int v) { setIfChanged(_tutorialStep, v); }
    // Capped at 3.
    int playerLevel() const { return _playerLevel; }
    // The cap is applied before the comparison: with 3 stored, a call with 5 becomes 3, equals the
    // stored value and leaves the profile unmarked. There is no lower limit, so a negative level
    // is stored as given.
    void SetPlayerLevel(int v) { setIfChanged(_playerLevel, v > 3 ? 3 : v); }

    // Memory-only flags of the daily-login popup: a different value is stored, never dirty.
    bool hasShowDailyLandingPopup() const { return _hasShowDailyLandingPopup; }
    void SetHasShowDailyLandingPopup(bool v) { _hasShowDailyLandingPopup = v; }
    bool shouldShowDailyLandingPopup() const { return _shouldShowDailyLandingPopup; }
    void SetShouldShowDailyLandingPopup(bool v) { _shouldShowDailyLandingPopup = v; }

    // Stored-only values, set plainly.
    engine::DateTime lastOpenGameDateTime() const { return _lastOpenGameDateTime; }
    // Plain assignment without marking the profile dirty, which sets these dates apart from
    // lastPlayDate and firstInstallDate, whose setters mark it on each call.
    void SetLastOpenGameDateTime(engine::DateTime v) { _lastOpenGameDateTime = v; }
    engine::DateTime lastPushLocalNotificationDateTime() const { return _lastPushLocalNotificationDateTime; }
    void SetLastPushLocalNotificationDateTime(engine::DateTime v) { _lastPushLocalNotificationDateTime = v; }

    // Only Instance can make the key, so the profile is built there alone.
    class ConstructionKey {
        friend class PlayerInfo;
        ConstructionKey() = default;
    };
    // Public so that a library helper such as std::make_unique can call it when it is handed a
    // key; a private constructor would shut the helper out as well. "explicit" keeps a key from
    // being turned into a profile by implicit conversion.
    explicit PlayerInfo(ConstructionKey);

private:
    // Marks the profile even if v equals the stored value, so each call leads to a write at the
    // next SaveIfDirty. T is deduced from both arguments and has to come out the same: passing an
    // int for a bool field does not compile, which catches mixed-up fields.
    template <class T> void setMarking(T& field, const T& v) {
        field = v;
        _dirty = true;
    }
    // Compares before storing, so code that repeats the same value, for instance on every frame,
    // does not cause repeated file writes. T needs operator!=, which engine::DateTime must provide
    // too, as several setters pass one.
    template <class T> void setIfChanged(T& field, const T& v) {
        if (field != v) {
            field = v;
            _dirty = true;
        }
    }
    // Fills the profile from one data block; raises when the block cannot be read.
    void ReadDataBlock(const std::vector<uint8_t>& data, bool& pendingRewardsUnreadable);
    // The flag is a reference parameter that ReadDataBlock takes as well, so the outcome for the
    // pending rewards can reach the caller without an exception. Unreadable rewards can thus be
    // told apart from a block that cannot be read at all.
    void ReadEntries(const LoadedEntries& m, bool& pendingRewardsUnreadable);
    bool _loadedFromSave = false;
    void MigrateCharacterTokens();
    void GiveActiveCharactersTokenEntries();
    void ApplyFixedListLengths();
    void GrantTrialPrize(bool saveAfterCharacterOnly);
    int* CurrentTrialEntry();
    const int* CurrentTrialEntry() const;
    void ReportLevel(int level);
    void RefreshBadge(int type);

    // Currencies, level, score.
    int _amountOfCoins = 0;
    // The initial values in this section and the following ones are what a field holds until the
    // constructor body, loading or InitNew sets it. Several are not zero (5 keys here, 3 free
    // upgrades, 2 lottery views), so clearing the fields to zero does not give the same state.
    // Give each new number or flag an initial value too, since a plain int or bool without one
    // would be indeterminate.
    int _amountOfKeys = 5;
    // 0 lies outside the range 1..999 that SetAmountOfLevel allows, so it can serve as the sign
    // that no level has been set yet. Starting at 1 would make that state look like a real first
    // level.
    int _amountOfLevel = 0;
    int _amountOfExp = 0;
    int _highestScore = 0;
    // Has no key of its own in Key, unlike _hasDoubleCoins. It belongs to the score calculation,
    // where scoreMultiplier doubles its result while double score is on.
    bool _doubleScore = false;
    int _playerLevel = 0;
    int _watchDoublePlayerLevel = 0;
    bool _hasDoubleCoins = false;

    // Characters, outfits, boards.
    std::string _currentCharacter = "WoodMan";
    // Keyed by character id. On this and the maps below, operator[] with an unknown id inserts a
    // default entry, so a mere query should use find; otherwise reading would add characters to
    // the data.
    std::map<std::string, int> _collectedCharacterTokens;
    std::map<std::string, bool> _hasCharacterBeenSeen;
    std::map<std::string, std::vector<int>> _characterThemesUnlocked;
    std::map<std::string, std::vector<int>> _characterThemesSeen;
    std::map<std::string, int> _lastSelectedThemes;
    Helmets::HelmType _currentHelmet = Helmets::HelmType::normal;
    // An absent helmet and one stored as false are different states of the map, although both mean
    // "not unlocked" to a simple check. Code that walks the map meets only the helmets that have
    // an entry.
    std::map<Helmets::HelmType, bool> _helmetUnlockStatus;
    std::map<Helmets::HelmType, bool> _hasHelmetBeenSeen;

    // Power-ups and upgrades.
    std::map<PropType, int> _upgradeAmounts;
    // Kept apart from _upgradeAmounts because stock and tier are separate quantities: using up a
    // consumable lowers an amount, while a tier is raised by IncreasePowerupTier. The same
    // PropType may appear in both maps or in just one of them.
    std::map<PropType, int> _upgradeTiers;
    int _freeUpgradeCount = 3;
    int _freeUpgradeInterval = 120;
    engine::DateTime _lastShowFreeUpgradeDate;

    // Missions, achievements, rewards.
    int _currentTaskSet = -1;
    // Without a value until a progress list is assigned. SetCurrentTaskProgress treats that case
    // as out of range for a mission, so the list has to exist before mission progress can be
    // stored.
    std::optional<std::vector<int>> _currentTaskProgress;
    int _taskCompletedSum = 0;
    std::vector<bool> _taskRewardPayedOut;
    bool _levelTaskComplete = false;
    int _getTaskPlayerLevel = 1;
    std::vector<int> _achievementProgress;
    std::vector<bool> _achievementAwardPayedOut;
    std::vector<CelebrationReward> _pendingRewards;
    std::optional<CelebrationReward> _lastAddedReward;
    // Starts as a null pointer and has no initial value here, so construction has to fill it
    // before anything calls stats(). The profile owns the object; SetStats is the one place in
    // this header that exchanges it.
    std::unique_ptr<Statistics> _stats;
    ::TopRunData _topRunData;

    // What the last save wrote (entries, block, path, the top-run record's text), kept so that the next save
    // (one at every run start) writes over their storage instead of making new texts.
    mutable SavedEntries _savedEntries;
    // Mutable because WriteKeptDataBlock is const and still fills this writer. Constness therefore
    // does not make concurrent calls possible: two saves running at once would write into the same
    // storage. The block that WriteKeptDataBlock returns by reference has to be used up before the
    // next call overwrites it.
    mutable BinaryWriter _savedBlock{8192};
    std::string _savePath;
    // A copy of the record and not a reference, because the live _topRunData can be changed
    // through TopRunData() without notice. Only a separate copy can show whether the record still
    // is the one that the kept text describes.
    mutable ::TopRunData _savedTopRun;
    mutable std::string _savedTopRunJson;
    // Starts false because the record and the text above it hold only default values until a first
    // text has been made. Without the flag, a default record could be mistaken for one whose text
    // already exists.
    mutable bool _savedTopRunKept = false;
    // The data block, written into _savedBlock.
    const std::vector<uint8_t>& WriteKeptDataBlock() const;
    // Returns a reference to text kept in the profile, so the content can change with the next
    // save. A caller that needs it longer has to copy it.
    const std::string& TopRunJson() const;

    // Daily, online-time and offer counters.
    int _dailyLandingInRow = 0;
    // Held as a plain number, unlike the other dates in this section, which are engine::DateTime
    // values. It cannot be compared with them directly.
    int _dailyLandingLastPayoutDayOfYear = 0;
    bool _dailyLandingPayedOut = false;
    bool _dailyLandingDoublePayedOut = false;
    bool _shouldShowDailyLandingPopup = false;
    bool _hasShowDailyLandingPopup = false;
    engine::DateTime _openAppInNewDayStartDateTime;
    int _onlineTotalSeconds = 0;
    // std::vector<bool> stores packed bits, so an element has no address and cannot be bound to a
    // bool&. setIfChanged therefore cannot take a single element; a method that changes one has to
    // compare it and set _dirty itself.
    std::vector<bool> _onlineRewardPayedOut;
    int _lotteryWatchViewRemainCount = 2;
    engine::DateTime _lastLotteryFreeViewDateTime;
    int _lotteryFreeRemainCount = 1;
    engine::DateTime _lastLotteryFreeDateTime;
    int _gameoverUITryCount = 3;
    engine::DateTime _gameoverUITryNextTime;
    int _gameOverDoubleCoinViewCycleCount = 0;
    int _donotClickGameOverDoubleCoinViewCount = 0;
    engine::DateTime _lastGameOverDoubleCoinViewDate;
    int _gameOverDoubleCoinsShowCountOneDay = 0;
    int _gameOverDoubleCoinsShowCountTwoDay = 0;
    int _gameOverDoubleCoinsShowCountLastDay = 0;
    engine::DateTime _lastGameOverDoubleCoinsDateTime;
    int _gameOverFullAdCount = 0;
    engine::DateTime _gameOverFullAdLastDate;
    int _showWatchVideoPopupCount = 0;
    int _watchVideoSuccessNum = 0;
    bool _gameOverDoubleConfirmNoRemind = false;
    // Starts true, unlike _gameOverDoubleConfirmNoRemind just above. The two look alike but begin
    // in opposite states, so they should not be reset together to one value.
    bool _firstGameOverNoRemind = true;

    // Application counters.
    engine::DateTime _firstInstallDate;
    engine::DateTime _lastOpenGameDateTime;
    engine::DateTime _lastPlayDate;
    engine::DateTime _updateDateTime;
    engine::DateTime _lastPushLocalNotificationDateTime;
    int _amountOfOpenGameApp = 0;
    int _openAppCountDaily = 0;
    int _playOnceTimes = 0;
    int _playDailyTimes = 0;
    int _numberOfRuns = 0;
    int _numberOfRunsSinceLastGuideline = 0;
    // Stored and set by callers, in contrast to IsNewUser, which is computed from the mission set.
    // Changing the mission set does not update this flag.
    bool _isNewPlayer = false;
    int _updateRewardIndex = 0;
    bool _updateFromLastApp = false;
    bool _hasFacebookLogin = false;
    bool _transcendByLeadborad = false;
    int _forceNextCityOrder = 0;
    int _amountOfGameChestesOpened = 0;
    int _amountOfSuperChestesOpened = 0;
    bool _hasReceivedFirstMBKey = false;
    bool _hasReceivedFirstSMBKey = false;

    // Trials, tutorial, hints.
    std::vector<int> _currentTrialProgress;
    // -1 is not a valid list index, so it stands apart from a first trial at index 0. Check for it
    // before using the value as a subscript: converted to the unsigned size type of a vector, -1
    // becomes a huge number.
    int _currentTrialIndex = -1;
    int _totalTrialDays = 0;
    int _showTrialPopupCount = 0;
    bool _ignoreTrailRolePopup = false;
    bool _tutorialCompleted = false;
    int _tutorialStep = 0;
    std::map<std::string, int> _wallWalkTutorialCount;
    // This flag and the next start as true and the popup flags below start as false. A fresh state
    // is therefore a mixture of both values and cannot be made by clearing all the flags.
    bool _menuSliderShow = true;
    bool _autoShowChangePlayerName = true;
    bool _hasShownKeysPopup = false;
    bool _hasShownTask1Popup = false;
    bool _shouldShowTask1Popup = false;
    bool _hasShownPlayerMenuPopup = false;
    bool _shouldShownPlayerMenuPopup = false;

    // The only sign that a field has changed. Setters that use setMarking or setIfChanged raise
    // it; a new method that changes a saved field directly has to raise it as well, or the change
    // stays in memory until something else causes a save. A failed write must leave it true, so
    // that a later SaveIfDirty tries again.
    bool _dirty = false;
};

// Ties each key to the text that stands for it in the save file. Every member of Key has a row
// here, and a new member needs one too. In each row the text equals the member's name, so an
// editor's rename of a member that also touches the string would cut the link to existing saves.
ENGINE_ENUM_NAMES(
    PlayerInfo::Key, {PlayerInfo::Key::AmountOfCoins, "AmountOfCoins"}, {PlayerInfo::Key::HighestScore, "HighestScore"},
    {PlayerInfo::Key::DailyLandingPayedOut, "DailyLandingPayedOut"},
    {PlayerInfo::Key::CurrentCharacter, "CurrentCharacter"}, {PlayerInfo::Key::CurrentMissionSet, "CurrentMissionSet"},
    {PlayerInfo::Key::CurrentMissionSetProgress, "CurrentMissionSetProgress"},
    {PlayerInfo::Key::CollectedCharacterTokens, "CollectedCharacterTokens"},
    {PlayerInfo::Key::TranscendByLeadborad, "TranscendByLeadborad"},
    {PlayerInfo::Key::TutorialCompleted, "TutorialCompleted"}, {PlayerInfo::Key::TutorialStep, "TutorialStep"},
    {PlayerInfo::Key::DoubleCoins, "DoubleCoins"}, {PlayerInfo::Key::DailyLandingInRow, "DailyLandingInRow"},
    {PlayerInfo::Key::MissionCompletedSum, "MissionCompletedSum"},
    {PlayerInfo::Key::NumberOfRunsSinceLastGuideline, "NumberOfRunsSinceLastGuideline"},
    {PlayerInfo::Key::AutoShowChangePlayerName, "AutoShowChangePlayerName"},
    {PlayerInfo::Key::HasFacebookLogin, "HasFacebookLogin"},
    {PlayerInfo::Key::HasShownPlayerMenuPopup, "HasShownPlayerMenuPopup"},
    {PlayerInfo::Key::ShouldShownPlayerMenuPopup, "ShouldShownPlayerMenuPopup"},
    {PlayerInfo::Key::FirstGameOverNoRemind, "FirstGameOverNoRemind"},
    {PlayerInfo::Key::HasShownMission1Popup, "HasShownMission1Popup"},
    {PlayerInfo::Key::ShouldShowMission1Popup, "ShouldShowMission1Popup"},
    {PlayerInfo::Key::IgnoreTrailRolePopup, "IgnoreTrailRolePopup"},
    {PlayerInfo::Key::DailyLandingLastPayoutDayOfYear, "DailyLandingLastPayoutDayOfYear"},
    {PlayerInfo::Key::AmountOfSuperMysteryBoxesOpened, "AmountOfSuperMysteryBoxesOpened"},
    {PlayerInfo::Key::HasBoardsBeenSeen, "HasBoardsBeenSeen"},
    {PlayerInfo::Key::UnlockedBoardTypes, "UnlockedBoardTypes"}, {PlayerInfo::Key::CurrentBoard, "CurrentBoard"},
    {PlayerInfo::Key::HasCharacterBeenSeen, "HasCharacterBeenSeen"}, {PlayerInfo::Key::AmountOfKeys, "AmountOfKeys"},
    {PlayerInfo::Key::HasFirstMBKey, "HasFirstMBKey"}, {PlayerInfo::Key::HasFirstSMBKey, "HasFirstSMBKey"},
    {PlayerInfo::Key::HasShownKeysPopup, "HasShownKeysPopup"},
    {PlayerInfo::Key::CharacterThemesUnlocked, "CharacterThemesUnlocked"},
    {PlayerInfo::Key::CharacterLastSelectedThemes, "CharacterLastSelectedThemes"},
    {PlayerInfo::Key::CharacterThemesSeen, "CharacterThemesSeen"}, {PlayerInfo::Key::PendingRewards, "PendingRewards"},
    {PlayerInfo::Key::GameOverDoubleConfirnNoRemind, "GameOverDoubleConfirnNoRemind"},
    {PlayerInfo::Key::NumberOfRuns, "NumberOfRuns"}, {PlayerInfo::Key::Stats, "Stats"},
    {PlayerInfo::Key::FirstInstallDate, "FirstInstallDate"},
    {PlayerInfo::Key::ShowWatchVideoPopupCount, "ShowWatchVideoPopupCount"},
    {PlayerInfo::Key::AmountOfGameChestesOpened, "AmountOfGameChestesOpened"},
    {PlayerInfo::Key::LotteryRemainCount, "LotteryRemainCount"},
    {PlayerInfo::Key::LotteryLastDateTime, "LotteryLastDateTime"},
    {PlayerInfo::Key::ShowTrialPopupCount, "ShowTrialPopupCount"},
    {PlayerInfo::Key::LastShowFreeUpgradeDate, "LastShowFreeUpgradeDate"},
    {PlayerInfo::Key::FreeUpgradeCount, "FreeUpgradeCount"}, {PlayerInfo::Key::MenuSliderShow, "MenuSliderShow"},
    {PlayerInfo::Key::TopRunData, "TopRunData"}, {PlayerInfo::Key::AchievementProgress, "AchievementProgress"},
    {PlayerInfo::Key::AchievementRewardPayedOut, "AchievementRewardPayedOut"},
    {PlayerInfo::Key::GameOverFullAdCount, "GameOverFullAdCount"},
    {PlayerInfo::Key::GameOverFullAdLastDate, "GameOverFullAdLastDate"},
    {PlayerInfo::Key::ForceNextCityOrder, "ForceNextCityOrder"},
    {PlayerInfo::Key::GameOverUITryCount, "GameOverUITryCount"},
    {PlayerInfo::Key::GameOverUITryNextTime, "GameOverUITryNextTime"}, {PlayerInfo::Key::LastPlayTime, "LastPlayTime"},
    {PlayerInfo::Key::UpdateRewardIndex, "UpdateRewardIndex"},
    {PlayerInfo::Key::UpdateFromLastApp, "UpdateFromLastApp"},
    {PlayerInfo::Key::LastPushLocalNotificationDateTime, "LastPushLocalNotificationDateTime"},
    {PlayerInfo::Key::WatchVideoSuccessNum, "WatchVideoSuccessNum"},
    {PlayerInfo::Key::AmountOfOpenGameApp, "AmountOfOpenGameApp"},
    {PlayerInfo::Key::LastOpenGameDateTime, "LastOpenGameDateTime"},
    {PlayerInfo::Key::WallWalkTutorialCount, "WallWalkTutorialCount"},
    {PlayerInfo::Key::GameOverDoubleCoinViewCycleCount, "GameOverDoubleCoinViewCycleCount"},
    {PlayerInfo::Key::DonotClickGameOverDoubleCoinViewCount, "DonotClickGameOverDoubleCoinViewCount"},
    {PlayerInfo::Key::IsNewPlayer, "IsNewPlayer"},
    {PlayerInfo::Key::LastGameOverDoubleCoinViewDate, "LastGameOverDoubleCoinViewDate"},
    {PlayerInfo::Key::LastClearSingleUserDateTime, "LastClearSingleUserDateTime"},
    {PlayerInfo::Key::LastSendSingerUserAverageTime, "LastSendSingerUserAverageTime"},
    {PlayerInfo::Key::LastSendDayAveragePlayTime, "LastSendDayAveragePlayTime"},
    {PlayerInfo::Key::OpenAppCountDaily, "OpenAppCountDaily"}, {PlayerInfo::Key::PlayOnceTimes, "PlayOnceTimes"},
    {PlayerInfo::Key::PlayDailyTimes, "PlayDailyTimes"},
    {PlayerInfo::Key::GameOverDoubleCoinsShowCountOneDay, "GameOverDoubleCoinsShowCountOneDay"},
    {PlayerInfo::Key::GameOverDoubleCoinsShowCountTwoDay, "GameOverDoubleCoinsShowCountTwoDay"},
    {PlayerInfo::Key::GameOverDoubleCoinsShowCountLastDay, "GameOverDoubleCoinsShowCountLastDay"},
    {PlayerInfo::Key::WatchDoublePlayerLevel, "WatchDoublePlayerLevel"}, {PlayerInfo::Key::PlayerLevel, "PlayerLevel"},
    {PlayerInfo::Key::LastGameOverDoubleCoinsDateTime, "LastGameOverDoubleCoinsDateTime"},
    {PlayerInfo::Key::UpdateDateTime, "UpdateDateTime"},
    {PlayerInfo::Key::CurrentTrialProgress, "CurrentTrialProgress"},
    {PlayerInfo::Key::CurrentTrialIndex, "CurrentTrialIndex"}, {PlayerInfo::Key::TotalTrialDays, "TotalTrialDays"},
    {PlayerInfo::Key::OnlineZonePayedOut, "OnlineZonePayedOut"},
    {PlayerInfo::Key::DailyLandingDoublePayedOut, "DailyLandingDoublePayedOut"},
    {PlayerInfo::Key::OpenAppInNewDayStartDateTime, "OpenAppInNewDayStartDateTime"},
    {PlayerInfo::Key::OnlineTotalSeconds, "OnlineTotalSeconds"},
    {PlayerInfo::Key::LotteryFreeCount, "LotteryFreeCount"},
    {PlayerInfo::Key::LotteryFreeLastDateTime, "LotteryFreeLastDateTime"},
    {PlayerInfo::Key::AmountOfLevel, "AmountOfLevel"}, {PlayerInfo::Key::AmountOfExp, "AmountOfExp"},
    {PlayerInfo::Key::LevelTaskComplete, "LevelTaskComplete"},
    {PlayerInfo::Key::TaskRewardPayedOut, "TaskRewardPayedOut"},
    {PlayerInfo::Key::GetTaskPlayerLeve, "GetTaskPlayerLeve"})

template <class E> E PlayerInfo::LoadEnum(const LoadedEntries& entries, Key key, E defaultValue) {
    // The lookup goes in stages: the entry, then a member's name, then a member's number, and the
    // default if none fits. No stage raises for bad text, so one damaged entry costs only its own
    // value and loading goes on.
    auto it = entries.find(key);
    if (it == entries.end()) return defaultValue;
    E value = defaultValue;
    // Names come first because that is the form SaveEnum writes. If parsing fails, value is not
    // used again and the later exits return defaultValue, so it does not matter what the attempt
    // left in it.
    if (engine::TryParseEnum(it->second, value)) return value;
    // A number stands for the member of that value.
    const std::string_view text = engine::detail::trim(it->second);
    // Blank text has to be caught here. For an empty string strtol returns 0 and leaves end at the
    // start, which is also the end of the text, so the check below would pass and the blank entry
    // would be read as the member with the value 0.
    if (text.empty()) return defaultValue;
    char* end = nullptr;
    // strtol reads up to a terminating null character, which a string_view does not promise. The
    // copy supplies one and also drops the blanks that trim removed, so they cannot upset the
    // check of the end position.
    const std::string s(text);
    const long n = std::strtol(s.c_str(), &end, 10);
    // Accepts the number only if it uses up the whole text. With "2x", strtol returns 2 but stops
    // at the second character, so end differs from the end of the string and the default is
    // returned instead of member 2.
    if (end != s.c_str() + s.size()) return defaultValue;
    // Searches the declared members and does not cast n to E, because a cast could produce a value
    // that no member has. Taking Key as an example, "6" gives DailyLandingPayedOut, while "2"
    // matches nothing and gives the default. A number too large for long comes back from strtol as
    // the limit of the type and goes through the same search.
    for (E member : engine::EnumValues<E>())
        if (static_cast<long>(member) == n) return member;
    return defaultValue;
}
