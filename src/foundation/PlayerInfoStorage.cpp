// The profile's save file: the data block, loading with fallback to older copies, saving, token migration.

#include "foundation/PlayerInfo.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "foundation/BinaryReader.h"
#include "foundation/BinaryWriter.h"
#include "foundation/FileUtil.h"
#include "foundation/Globals.h"
#include "progression/Achievements.h"
#include "progression/Characters.h"
#include "progression/TrialManager.h"

#include <algorithm>
#include <cctype>

using Tarvo::Common::FileUtil;
using Key = PlayerInfo::Key;

namespace {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Character ids renamed since older versions of the save file (compared ignoring letter case).
constexpr std::pair<std::string_view, std::string_view> kLoadRenames[] = {
    {"7", "Girl"}, {"6", "BananaMonkey"}, {"TeaWoMan", "Girl"}, {"turtlefok", "Girl"}, {"lee", "BananaMonkey"}};

// Text-keyed forms of the converters' pair lists and array maps.
std::string boolPairsToString(const std::map<std::string, bool>& dict) {
    std::map<std::string, std::string> texts;
    for (const auto& [k, v] : dict)
        texts[k] = Globals::boolText(v);
    return Globals::convertStringStringDictionaryToString(texts);
}

std::map<std::string, bool> stringToBoolPairs(std::string_view text) {
    std::map<std::string, bool> out;
    for (const auto& [k, v] : Globals::convertStringToStringStringDictionary(text)) {
        bool value = false;
        if (Globals::TryParseBool(v, value)) out[k] = value;
    }
    return out;
}

std::string intListMapToString(const std::map<std::string, std::vector<int>>& dict) {
    std::string out;
    for (const auto& [key, values] : dict) {
        out += key;
        out += '-';
        for (size_t i = 0; i < values.size(); ++i) {
            if (i) out += ',';
            out += std::to_string(values[i]);
        }
        out += ';';
    }
    if (!out.empty()) out.pop_back();
    return out;
}

std::map<std::string, std::vector<int>> stringToIntListMap(std::string_view text) {
    std::map<std::string, std::vector<int>> out;
    for (std::string_view piece : Globals::Split(text, ';')) {
        if (piece.empty()) continue;
        const auto parts = Globals::Split(piece, '-');
        if (parts.size() != 2) continue;
        std::vector<int> values;
        for (std::string_view element : Globals::Split(parts[1], ','))
            values.push_back(Globals::TryParseInt(element).value_or(0));
        out[std::string(parts[0])] = std::move(values);
    }
    return out;
}

// Pairs whose value is no integer are reported and skipped.
std::map<std::string, int> stringToLastThemes(std::string_view text) {
    std::map<std::string, int> out;
    const auto pieces = Globals::Split(text, ',');
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        if (auto v = Globals::TryParseInt(pieces[i + 1]))
            out[std::string(pieces[i])] = *v;
        else
            engine::Log::Error("Source string could not parse int");
    }
    return out;
}

template <class T> void fitLength(std::vector<T>& list, size_t length, const char* what) {
    if (list.size() == length) return;
    engine::Log::Warning("The saved " + std::string(what) + " list has " + std::to_string(list.size()) +
                         " entries instead of " + std::to_string(length) + "; it was fitted");
    list.resize(length, T{});
}

// A name beside the original that no later listing of the copies picks up, and that no other file has.
std::string asideName(const std::string& file, const std::string& stamp) {
    std::string target = file + ".unreadable-" + stamp;
    for (int k = 2; engine::Files::Exists(target); ++k)
        target = file + ".unreadable-" + stamp + "-" + std::to_string(k);
    return target;
}

} // namespace

// ---- Loading ----

void PlayerInfo::Load() {
    // What loading builds on: a failed attempt must not leave its traces for the next one.
    const ::TopRunData constructedTopRun = _topRunData;
    const std::map<PropType, int> constructedStocks = _upgradeAmounts;
    auto restore = [&] {
        _topRunData = constructedTopRun;
        _upgradeAmounts = constructedStocks;
        _stats = std::make_unique<Statistics>();
    };

    engine::Files::Flush(); // a queued save first
    std::vector<std::string> copies;
    try {
        std::string path, externalPath;
        TryGetLoadPaths(path, externalPath);
        copies = FileUtil::GetFilesForPath(path, false);
        const std::span<const uint8_t> salt(reinterpret_cast<const uint8_t*>(Salt.data()), Salt.size());
        std::vector<std::string> unparsable;
        for (const std::string& copy : copies) {
            std::optional<std::vector<uint8_t>> data = FileUtil::TryLoadFile(copy, salt);
            if (!data) {
                LogWarning("The saved profile " + copy +
                           " is damaged (missing, short or its seal does not match); "
                           "trying an older copy");
                continue;
            }
            try {
                bool pendingUnreadable = false;
                ReadDataBlock(*data, pendingUnreadable);
                _dirty = false;
                _loadedFromSave = true;
                // A sealed copy that cannot be read would stay the newest, and the next saves would rotate over
                // it: it is kept under a new name before anything is written.
                if (!unparsable.empty()) {
                    const std::string stamp = engine::Clock::UtcNow().ToString("yyyyMMddHHmmss");
                    for (const std::string& bad : unparsable) {
                        const std::string target = asideName(bad, stamp);
                        if (engine::Files::Rename(bad, target))
                            LogWarning("The unreadable copy " + bad + " was kept as " + target);
                        else
                            LogWarning("The unreadable copy " + bad + " could not be moved aside");
                    }
                }
                // The unreadable rewards were dropped (and logged); the next save moment writes the rest.
                if (pendingUnreadable) _dirty = true;
                return;
            } catch (const std::exception& e) {
                LogWarning("The saved profile " + copy + " could not be read (" + e.what() + "); trying an older copy");
                unparsable.push_back(copy);
                restore();
            }
        }
    } catch (const std::exception& e) {
        LogWarning(std::string("The saved profile could not be read: ") + e.what());
        restore();
    }

    if (!copies.empty()) {
        // No copy could be read: keep them under new names before a fresh profile fills the slots.
        const std::string stamp = engine::Clock::UtcNow().ToString("yyyyMMddHHmmss");
        for (const std::string& copy : copies) {
            const std::string target = asideName(copy, stamp);
            if (engine::Files::Rename(copy, target))
                LogWarning("No copy of the saved profile could be read; " + copy + " was kept as " + target);
            else
                LogWarning("No copy of the saved profile could be read, and " + copy + " could not be moved aside");
        }
    }
    InitNew();
}

void PlayerInfo::ReadDataBlock(const std::vector<uint8_t>& data, bool& pendingRewardsUnreadable) {
    BinaryReader reader(data);
    reader.ReadInt32(); // format version, always 1
    const LoadedEntries entries = FileUtil::ReadEnumStringDictionary<Key>(reader);
    ReadEntries(entries, pendingRewardsUnreadable);
    for (const auto& [type, amount] : FileUtil::ReadEnumIntDictionary<PropType>(reader))
        _upgradeAmounts[type] = amount;
    for (const auto& [type, tier] : FileUtil::ReadEnumIntDictionary<PropType>(reader))
        if (auto it = _upgradeTiers.find(type); it != _upgradeTiers.end()) it->second = tier;
}

void PlayerInfo::ReadEntries(const LoadedEntries& m, bool& pendingRewardsUnreadable) {
    const engine::DateTime now = engine::Clock::UtcNow();
    const engine::DateTime today = engine::Clock::Now().Date();

    SetAmountOfCoins(LoadInt(m, Key::AmountOfCoins, 0));
    SetAmountOfExp(LoadInt(m, Key::AmountOfExp, 0));
    _levelTaskComplete = LoadBool(m, Key::LevelTaskComplete, false);
    ResetHighestScoreTo(LoadInt(m, Key::HighestScore, 0));
    _dailyLandingPayedOut = LoadBool(m, Key::DailyLandingPayedOut, false);
    _dailyLandingDoublePayedOut = LoadBool(m, Key::DailyLandingDoublePayedOut, false);
    _currentCharacter = LoadString(m, Key::CurrentCharacter, "WoodMan");
    _currentTaskSet = LoadInt(m, Key::CurrentMissionSet, -1);
    SetAmountOfLevel(LoadInt(m, Key::AmountOfLevel, 1));
    _transcendByLeadborad = LoadBool(m, Key::TranscendByLeadborad, false);
    _amountOfSuperChestesOpened = LoadInt(m, Key::AmountOfSuperMysteryBoxesOpened, 0);
    _hasReceivedFirstMBKey = LoadBool(m, Key::HasFirstMBKey, false);
    _lotteryWatchViewRemainCount = LoadInt(m, Key::LotteryRemainCount, 2);
    _lotteryFreeRemainCount = LoadInt(m, Key::LotteryFreeCount, 1);
    _lastLotteryFreeViewDateTime = LoadDateTime(m, Key::LotteryLastDateTime, now);
    _lastLotteryFreeDateTime = LoadDateTime(m, Key::LotteryFreeLastDateTime, now);
    _lastPlayDate = LoadDateTime(m, Key::LastPlayTime, now);
    _hasReceivedFirstSMBKey = LoadBool(m, Key::HasFirstSMBKey, false);
    _menuSliderShow = LoadBool(m, Key::MenuSliderShow, true);
    _gameOverFullAdCount = LoadInt(m, Key::GameOverFullAdCount, 0);
    _gameOverFullAdLastDate = LoadDateTime(m, Key::GameOverFullAdLastDate, today);
    _forceNextCityOrder = LoadInt(m, Key::ForceNextCityOrder, 0);
    _tutorialCompleted = LoadBool(m, Key::TutorialCompleted, false);
    _tutorialStep = LoadInt(m, Key::TutorialStep, 0);
    _getTaskPlayerLevel = LoadInt(m, Key::GetTaskPlayerLeve, 1);
    _hasDoubleCoins = LoadBool(m, Key::DoubleCoins, false);
    _numberOfRunsSinceLastGuideline = LoadInt(m, Key::NumberOfRunsSinceLastGuideline, 0);
    _autoShowChangePlayerName = LoadBool(m, Key::AutoShowChangePlayerName, true);
    _hasFacebookLogin = LoadBool(m, Key::HasFacebookLogin, false);
    _firstGameOverNoRemind = LoadBool(m, Key::FirstGameOverNoRemind, true);
    _hasShownTask1Popup = LoadBool(m, Key::HasShownMission1Popup, false);
    _shouldShowTask1Popup = LoadBool(m, Key::ShouldShowMission1Popup, false);
    _shouldShownPlayerMenuPopup = LoadBool(m, Key::ShouldShownPlayerMenuPopup, false);
    _ignoreTrailRolePopup = LoadBool(m, Key::IgnoreTrailRolePopup, false);
    _gameoverUITryCount = LoadInt(m, Key::GameOverUITryCount, 3);
    _gameoverUITryNextTime = LoadDateTime(m, Key::GameOverUITryNextTime, now);
    _gameOverDoubleCoinsShowCountOneDay = LoadInt(m, Key::GameOverDoubleCoinsShowCountOneDay, 0);
    _gameOverDoubleCoinsShowCountTwoDay = LoadInt(m, Key::GameOverDoubleCoinsShowCountTwoDay, 0);
    _gameOverDoubleCoinsShowCountLastDay = LoadInt(m, Key::GameOverDoubleCoinsShowCountLastDay, 0);
    _lastGameOverDoubleCoinsDateTime = LoadDateTime(m, Key::LastGameOverDoubleCoinsDateTime, now);
    _watchDoublePlayerLevel = LoadInt(m, Key::WatchDoublePlayerLevel, 0);
    _playerLevel = LoadInt(m, Key::PlayerLevel, 0);
    _hasShownKeysPopup = LoadBool(m, Key::HasShownKeysPopup, false);
    _hasShownPlayerMenuPopup = LoadBool(m, Key::HasShownPlayerMenuPopup, false);
    SetAmountOfKeys(LoadInt(m, Key::AmountOfKeys, 5));
    _isNewPlayer = LoadBool(m, Key::IsNewPlayer, false);
    _gameOverDoubleCoinViewCycleCount = LoadInt(m, Key::GameOverDoubleCoinViewCycleCount, 0);
    _donotClickGameOverDoubleCoinViewCount = LoadInt(m, Key::DonotClickGameOverDoubleCoinViewCount, 0);
    // Applied onto the record made by the constructor, so a missing entry keeps it.
    _topRunData.Parse(LoadString(m, Key::TopRunData, _topRunData.ToJson()));
    _lastGameOverDoubleCoinViewDate = LoadDateTime(m, Key::LastGameOverDoubleCoinViewDate, now);
    _pendingRewards = GetRewardsFromString(LoadString(m, Key::PendingRewards, ""), &pendingRewardsUnreadable);
    _gameOverDoubleConfirmNoRemind = LoadBool(m, Key::GameOverDoubleConfirnNoRemind, false);
    _lastShowFreeUpgradeDate = LoadDateTime(m, Key::LastShowFreeUpgradeDate, now);
    _lastPushLocalNotificationDateTime = LoadDateTime(m, Key::LastPushLocalNotificationDateTime, now);
    _lastOpenGameDateTime = LoadDateTime(m, Key::LastOpenGameDateTime, now);
    _watchVideoSuccessNum = LoadInt(m, Key::WatchVideoSuccessNum, 0);
    _amountOfOpenGameApp = LoadInt(m, Key::AmountOfOpenGameApp, 0);
    _freeUpgradeCount = LoadInt(m, Key::FreeUpgradeCount, 3);
    _showTrialPopupCount = LoadInt(m, Key::ShowTrialPopupCount, 0);
    _firstInstallDate = LoadDateTime(m, Key::FirstInstallDate, now);
    _updateRewardIndex = LoadInt(m, Key::UpdateRewardIndex, 0);
    _updateFromLastApp = LoadBool(m, Key::UpdateFromLastApp, false);
    _playOnceTimes = LoadInt(m, Key::PlayOnceTimes, 0);
    _playDailyTimes = LoadInt(m, Key::PlayDailyTimes, 0);
    _updateDateTime = LoadDateTime(m, Key::UpdateDateTime, now);
    _openAppCountDaily = LoadInt(m, Key::OpenAppCountDaily, 0);
    _showWatchVideoPopupCount = LoadInt(m, Key::ShowWatchVideoPopupCount, 0);
    _numberOfRuns = LoadInt(m, Key::NumberOfRuns, 0);
    _stats = std::make_unique<Statistics>(Statistics::Parse(LoadString(m, Key::Stats, _stats->ToString())));
    if (m.count(Key::CurrentMissionSetProgress) && !m.at(Key::CurrentMissionSetProgress).empty())
        _currentTaskProgress = LoadIntArray(m, Key::CurrentMissionSetProgress, {});
    else
        _currentTaskProgress.reset();
    _achievementProgress =
        LoadIntArray(m, Key::AchievementProgress, std::vector<int>(Achievements::NUMBER_OF_ACHIEVEMENTS, 0));
    _achievementAwardPayedOut = LoadBoolArray(m, Key::AchievementRewardPayedOut,
                                              std::vector<bool>(Achievements::NUMBER_OF_ACHIEVEMENTS, false));
    _openAppInNewDayStartDateTime = LoadDateTime(m, Key::OpenAppInNewDayStartDateTime, now);
    _onlineTotalSeconds = LoadInt(m, Key::OnlineTotalSeconds, 0);
    _onlineRewardPayedOut = LoadBoolArray(m, Key::OnlineZonePayedOut, std::vector<bool>(OnlineZoneCount, false));
    _taskRewardPayedOut = LoadBoolArray(m, Key::TaskRewardPayedOut, std::vector<bool>(TaskRewardCount, false));
    _currentTrialProgress =
        LoadIntArray(m, Key::CurrentTrialProgress, std::vector<int>(TrialManager::NUMBER_OF_TRIALS, 0));
    _currentTrialIndex = LoadInt(m, Key::CurrentTrialIndex, -1);
    _totalTrialDays = LoadInt(m, Key::TotalTrialDays, 0);
    _amountOfGameChestesOpened = LoadInt(m, Key::AmountOfGameChestesOpened, 0);
    _dailyLandingInRow = LoadInt(m, Key::DailyLandingInRow, 0);
    _dailyLandingLastPayoutDayOfYear = LoadInt(m, Key::DailyLandingLastPayoutDayOfYear, 0);
    _taskCompletedSum = LoadInt(m, Key::MissionCompletedSum, 0);
    _collectedCharacterTokens =
        Globals::convertStringToStringIntDictionary(LoadString(m, Key::CollectedCharacterTokens, ""));
    MigrateCharacterTokens();
    _hasHelmetBeenSeen =
        Globals::convertStringToEnumBoolDictionary<Helmets::HelmType>(LoadString(m, Key::HasBoardsBeenSeen, ""));
    _helmetUnlockStatus =
        Globals::convertStringToEnumBoolDictionary<Helmets::HelmType>(LoadString(m, Key::UnlockedBoardTypes, ""));
    _currentHelmet = LoadEnum(m, Key::CurrentBoard, Helmets::HelmType::normal);
    _hasCharacterBeenSeen = stringToBoolPairs(LoadString(m, Key::HasCharacterBeenSeen, ""));
    _characterThemesUnlocked = stringToIntListMap(LoadString(m, Key::CharacterThemesUnlocked, ""));
    _lastSelectedThemes = stringToLastThemes(LoadString(m, Key::CharacterLastSelectedThemes, ""));
    _characterThemesSeen = stringToIntListMap(LoadString(m, Key::CharacterThemesSeen, ""));
    _wallWalkTutorialCount = Globals::convertStringToStringIntDictionary(LoadString(m, Key::WallWalkTutorialCount, ""));
    ApplyFixedListLengths();
}

void PlayerInfo::ApplyFixedListLengths() {
    fitLength(_taskRewardPayedOut, TaskRewardCount, "mission reward");
    fitLength(_onlineRewardPayedOut, OnlineZoneCount, "online-time zone");
    fitLength(_currentTrialProgress, TrialManager::NUMBER_OF_TRIALS, "trial progress");
    fitLength(_achievementProgress, Achievements::NUMBER_OF_ACHIEVEMENTS, "achievement progress");
    fitLength(_achievementAwardPayedOut, Achievements::NUMBER_OF_ACHIEVEMENTS, "achievement award");
}

void PlayerInfo::MigrateCharacterTokens() {
    CharacterDatabase* db = Characters::Database();
    const std::vector<const CharacterData*> active = db ? db->ActiveCharacters() : std::vector<const CharacterData*>{};
    std::vector<std::string> toRemove;
    std::map<std::string, int64_t> moved;
    for (const auto& [id, count] : _collectedCharacterTokens) {
        std::string name = id;
        for (const auto& [from, to] : kLoadRenames)
            if (equalsIgnoreCase(id, from)) {
                name = std::string(to);
                break;
            }
        for (const CharacterData* c : active)
            if (equalsIgnoreCase(c->characterID, name)) {
                name = c->characterID;
                break;
            }
        if (name != id && count >= 1) {
            moved[name] += count;
            toRemove.push_back(id);
        }
    }
    for (const auto& [name, count] : moved) {
        int& entry = _collectedCharacterTokens[name];
        entry = static_cast<int>(std::clamp<int64_t>(int64_t{entry} + count, INT32_MIN, INT32_MAX));
    }
    for (const std::string& id : toRemove)
        _collectedCharacterTokens.erase(id);
    GiveActiveCharactersTokenEntries();
}

// ---- Saving ----

std::vector<uint8_t> PlayerInfo::WriteDataBlock() const {
    SavedEntries e;
    e.reserve(100);
    SaveInt(e, Key::AmountOfCoins, _amountOfCoins);
    SaveInt(e, Key::AmountOfLevel, _amountOfLevel);
    SaveInt(e, Key::AmountOfExp, _amountOfExp);
    SaveBool(e, Key::LevelTaskComplete, _levelTaskComplete);
    SaveInt(e, Key::HighestScore, _highestScore);
    SaveBool(e, Key::DailyLandingPayedOut, _dailyLandingPayedOut);
    SaveBool(e, Key::DailyLandingDoublePayedOut, _dailyLandingDoublePayedOut);
    SaveString(e, Key::CurrentCharacter, _currentCharacter);
    SaveInt(e, Key::CurrentMissionSet, _currentTaskSet);
    SaveDateTime(e, Key::LastShowFreeUpgradeDate, _lastShowFreeUpgradeDate);
    SaveInt(e, Key::FreeUpgradeCount, _freeUpgradeCount);
    SaveBool(e, Key::TranscendByLeadborad, _transcendByLeadborad);
    SaveInt(e, Key::LotteryRemainCount, _lotteryWatchViewRemainCount);
    SaveDateTime(e, Key::LotteryLastDateTime, _lastLotteryFreeViewDateTime);
    SaveInt(e, Key::LotteryFreeCount, _lotteryFreeRemainCount);
    SaveDateTime(e, Key::LotteryFreeLastDateTime, _lastLotteryFreeDateTime);
    SaveDateTime(e, Key::LastPlayTime, _lastPlayDate);
    SaveInt(e, Key::AmountOfSuperMysteryBoxesOpened, _amountOfSuperChestesOpened);
    SaveBool(e, Key::HasFirstMBKey, _hasReceivedFirstMBKey);
    SaveBool(e, Key::HasFirstSMBKey, _hasReceivedFirstSMBKey);
    SaveBool(e, Key::TutorialCompleted, _tutorialCompleted);
    SaveInt(e, Key::TutorialStep, _tutorialStep);
    SaveInt(e, Key::GetTaskPlayerLeve, _getTaskPlayerLevel);
    SaveBool(e, Key::DoubleCoins, _hasDoubleCoins);
    SaveDateTime(e, Key::FirstInstallDate, _firstInstallDate);
    SaveInt(e, Key::ShowWatchVideoPopupCount, _showWatchVideoPopupCount);
    SaveInt(e, Key::ShowTrialPopupCount, _showTrialPopupCount);
    SaveInt(e, Key::NumberOfRunsSinceLastGuideline, _numberOfRunsSinceLastGuideline);
    SaveBool(e, Key::AutoShowChangePlayerName, _autoShowChangePlayerName);
    SaveBool(e, Key::HasFacebookLogin, _hasFacebookLogin);
    SaveBool(e, Key::MenuSliderShow, _menuSliderShow);
    SaveBool(e, Key::FirstGameOverNoRemind, _firstGameOverNoRemind);
    SaveBool(e, Key::HasShownMission1Popup, _hasShownTask1Popup);
    SaveBool(e, Key::ShouldShowMission1Popup, _shouldShowTask1Popup);
    SaveBool(e, Key::ShouldShownPlayerMenuPopup, _shouldShownPlayerMenuPopup);
    SaveInt(e, Key::GameOverFullAdCount, _gameOverFullAdCount);
    SaveDateTime(e, Key::GameOverFullAdLastDate, _gameOverFullAdLastDate);
    SaveInt(e, Key::ForceNextCityOrder, _forceNextCityOrder);
    SaveInt(e, Key::GameOverUITryCount, _gameoverUITryCount);
    SaveDateTime(e, Key::GameOverUITryNextTime, _gameoverUITryNextTime);
    SaveBool(e, Key::HasShownPlayerMenuPopup, _hasShownPlayerMenuPopup);
    SaveInt(e, Key::GameOverDoubleCoinsShowCountOneDay, _gameOverDoubleCoinsShowCountOneDay);
    SaveInt(e, Key::GameOverDoubleCoinsShowCountTwoDay, _gameOverDoubleCoinsShowCountTwoDay);
    SaveInt(e, Key::GameOverDoubleCoinsShowCountLastDay, _gameOverDoubleCoinsShowCountLastDay);
    SaveInt(e, Key::WatchDoublePlayerLevel, _watchDoublePlayerLevel);
    SaveInt(e, Key::PlayOnceTimes, _playOnceTimes);
    SaveInt(e, Key::PlayDailyTimes, _playDailyTimes);
    SaveDateTime(e, Key::UpdateDateTime, _updateDateTime);
    SaveInt(e, Key::OpenAppCountDaily, _openAppCountDaily);
    SaveDateTime(e, Key::LastGameOverDoubleCoinsDateTime, _lastGameOverDoubleCoinsDateTime);
    SaveInt(e, Key::PlayerLevel, _playerLevel);
    SaveBool(e, Key::IgnoreTrailRolePopup, _ignoreTrailRolePopup);
    SaveBool(e, Key::HasShownKeysPopup, _hasShownKeysPopup);
    SaveInt(e, Key::UpdateRewardIndex, _updateRewardIndex);
    SaveBool(e, Key::UpdateFromLastApp, _updateFromLastApp);
    SaveDateTime(e, Key::LastPushLocalNotificationDateTime, _lastPushLocalNotificationDateTime);
    SaveDateTime(e, Key::LastOpenGameDateTime, _lastOpenGameDateTime);
    SaveInt(e, Key::WatchVideoSuccessNum, _watchVideoSuccessNum);
    SaveInt(e, Key::AmountOfOpenGameApp, _amountOfOpenGameApp);
    SaveInt(e, Key::GameOverDoubleCoinViewCycleCount, _gameOverDoubleCoinViewCycleCount);
    SaveInt(e, Key::DonotClickGameOverDoubleCoinViewCount, _donotClickGameOverDoubleCoinViewCount);
    SaveBool(e, Key::IsNewPlayer, _isNewPlayer);
    SaveDateTime(e, Key::LastGameOverDoubleCoinViewDate, _lastGameOverDoubleCoinViewDate);
    SaveString(e, Key::TopRunData, _topRunData.ToJson());
    // A set without its progress list (changed without a reset) writes no list rather than failing the save.
    if (_currentTaskSet >= 0 && _currentTaskProgress)
        SaveIntArray(e, Key::CurrentMissionSetProgress, *_currentTaskProgress);
    SaveIntArray(e, Key::AchievementProgress, _achievementProgress);
    SaveBoolArray(e, Key::AchievementRewardPayedOut, _achievementAwardPayedOut);
    SaveBoolArray(e, Key::OnlineZonePayedOut, _onlineRewardPayedOut);
    SaveBoolArray(e, Key::TaskRewardPayedOut, _taskRewardPayedOut);
    SaveInt(e, Key::OnlineTotalSeconds, _onlineTotalSeconds);
    SaveDateTime(e, Key::OpenAppInNewDayStartDateTime, _openAppInNewDayStartDateTime);
    SaveIntArray(e, Key::CurrentTrialProgress, _currentTrialProgress);
    SaveInt(e, Key::CurrentTrialIndex, _currentTrialIndex);
    SaveInt(e, Key::TotalTrialDays, _totalTrialDays);
    SaveString(e, Key::CollectedCharacterTokens,
               Globals::convertStringIntDictionaryToString(_collectedCharacterTokens));
    SaveInt(e, Key::DailyLandingInRow, _dailyLandingInRow);
    SaveInt(e, Key::DailyLandingLastPayoutDayOfYear, _dailyLandingLastPayoutDayOfYear);
    SaveInt(e, Key::MissionCompletedSum, _taskCompletedSum);
    SaveString(e, Key::HasBoardsBeenSeen, Globals::convertEnumBoolDictionaryToString(_hasHelmetBeenSeen));
    SaveString(e, Key::UnlockedBoardTypes, Globals::convertEnumBoolDictionaryToString(_helmetUnlockStatus));
    SaveEnum(e, Key::CurrentBoard, _currentHelmet);
    SaveString(e, Key::HasCharacterBeenSeen, boolPairsToString(_hasCharacterBeenSeen));
    SaveInt(e, Key::AmountOfKeys, _amountOfKeys);
    SaveString(e, Key::CharacterThemesUnlocked, intListMapToString(_characterThemesUnlocked));
    SaveString(e, Key::CharacterLastSelectedThemes, Globals::convertStringIntDictionaryToString(_lastSelectedThemes));
    SaveString(e, Key::CharacterThemesSeen, intListMapToString(_characterThemesSeen));
    SaveString(e, Key::WallWalkTutorialCount, Globals::convertStringIntDictionaryToString(_wallWalkTutorialCount));
    SaveString(e, Key::PendingRewards, GetStringFromRewards(_pendingRewards));
    SaveBool(e, Key::GameOverDoubleConfirnNoRemind, _gameOverDoubleConfirmNoRemind);
    SaveInt(e, Key::NumberOfRuns, _numberOfRuns);
    SaveString(e, Key::Stats, _stats->ToString());
    SaveInt(e, Key::AmountOfGameChestesOpened, _amountOfGameChestesOpened);

    BinaryWriter writer(8192);
    writer.Write(int32_t{1});
    FileUtil::WriteEnumStringDictionary(writer, e);
    FileUtil::WriteEnumIntDictionary(writer, _upgradeAmounts);
    FileUtil::WriteEnumIntDictionary(writer, _upgradeTiers);
    return writer.Take();
}

void PlayerInfo::Save() {
    try {
        const std::vector<uint8_t> block = WriteDataBlock();
        FileUtil::Save(GetSavePath(), block, Salt, 0, static_cast<int>(block.size()), 1, 5, {}, 0, 0);
        _dirty = false;
    } catch (const std::exception& e) {
        LogError(std::string("Error saving player info: ") + e.what());
    }
    // The preferences are saved at the profile's moments, so a kill loses neither.
    engine::Preferences::SaveIfDirty();
}

void PlayerInfo::SaveIfDirty() {
    if (FileUtil::TakeBackgroundFailure()) _dirty = true; // a queued save landed no copy
    // The statistics' flag is never cleared: once a statistic changed, every save moment writes.
    if (_dirty || _stats->dirty)
        Save();
    else
        engine::Preferences::SaveIfDirty();
}
