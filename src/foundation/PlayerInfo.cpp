/*
 * Holds the single player profile, gives it its starting values and converts its fields to and
 * from text entries. Instance builds the profile on first use, and the constructor sets defaults
 * before it calls Load. InitNew overwrites the state with that of a fresh profile. The Load
 * helpers return the caller's default for an absent key, and the Save helpers all end in
 * SaveString, which keeps one entry per key. Lists are joined with commas, pending rewards with
 * semicolons.
 */
#include "foundation/PlayerInfo.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "foundation/Globals.h"
#include "foundation/Utils.h"
#include "progression/Achievements.h"
#include "progression/Characters.h"
#include "progression/TrialManager.h"
#include "services/ServerManager.h"

#include <algorithm>
#include <charconv>

namespace {
// A function-local static is created on first call, so the slot is usable even from another file's
// static initialisation.
std::unique_ptr<PlayerInfo>& instanceSlot() {
    static std::unique_ptr<PlayerInfo> instance;
    return instance;
}
// The profile while its constructor runs, so that a call back into Instance does not build a second one.
PlayerInfo*& underConstruction() {
    static PlayerInfo* p = nullptr;
    return p;
}

// Null means the key is absent, which differs from a present but empty text. The pointer refers
// into entries and is valid only while that entry exists.
const std::string* findEntry(const PlayerInfo::LoadedEntries& entries, PlayerInfo::Key key) {
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

// The pieces from Split are views; they are copied because the list converters take strings.
std::vector<std::string> splitOwned(std::string_view text, char separator) {
    std::vector<std::string> out;
    for (std::string_view piece : Globals::Split(text, separator))
        out.emplace_back(piece);
    return out;
}

// Puts the separator between parts only. An empty list gives an empty text, for which the array
// readers return their default.
std::string join(const std::vector<std::string>& parts, char separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}
} // namespace

// ---- Instance ----

PlayerInfo& PlayerInfo::Instance() {
    auto& slot = instanceSlot();
    if (slot) return *slot;
    // Reached when code run by the constructor asks for the profile: the slot is still empty then,
    // and building another would recurse. The caller gets an object that may be only partly
    // loaded.
    if (PlayerInfo* building = underConstruction()) {
        engine::Log::Error("PlayerInfo.Instance was asked for while the profile is being built");
        return *building;
    }
    // The constructor loads the save file; only then is the instance stored.
    auto created = std::make_unique<PlayerInfo>(ConstructionKey{});
    slot = std::move(created);
    return *slot;
}

bool PlayerInfo::HasInstance() {
    return instanceSlot() != nullptr;
}

// Destroys the profile without saving it here. References from Instance become invalid, and the
// next Instance call builds and loads a new one.
void PlayerInfo::ResetInstance() {
    instanceSlot().reset();
}

PlayerInfo::PlayerInfo(ConstructionKey) {
    // Must be set before Load, so that a nested Instance call finds this object; it is cleared
    // once Load has returned.
    underConstruction() = this;
    _currentCharacter = "WoodMan";
    _currentTaskSet = -1;
    _freeUpgradeInterval = 120;
    // Creates the map entries, not just their values: InitNew walks the entries already present
    // and adds none itself.
    for (PropType t :
         {PropType::helmet, PropType::headstart500, PropType::headstart2000, PropType::chest, PropType::scorebooster})
        _upgradeAmounts[t] = 0;
    for (PropType t : {PropType::flypack, PropType::supershoes, PropType::coinmagnet, PropType::doubleMultiplier})
        _upgradeTiers[t] = 0;
    _gameOverDoubleConfirmNoRemind = false;
    _shouldShowDailyLandingPopup = false;
    _hasShowDailyLandingPopup = false;
    _collectedCharacterTokens.clear();
    _stats = std::make_unique<Statistics>();
    _topRunData = ::TopRunData();
    // The progress and payout lists get their full length here, so they can be indexed by position
    // even before anything is loaded.
    _taskRewardPayedOut.assign(TaskRewardCount, false);
    _achievementProgress.assign(Achievements::NUMBER_OF_ACHIEVEMENTS, 0);
    _achievementAwardPayedOut.assign(Achievements::NUMBER_OF_ACHIEVEMENTS, false);
    _onlineRewardPayedOut.assign(OnlineZoneCount, false);
    _currentTrialProgress.assign(TrialManager::NUMBER_OF_TRIALS, 0);
    Load();
    underConstruction() = nullptr;
}

PlayerInfo::~PlayerInfo() {
    if (underConstruction() == this) underConstruction() = nullptr;
}

// ---- A fresh profile ----

void PlayerInfo::InitNew() {
    const engine::DateTime now = engine::Clock::UtcNow();
    // A date without time of day, used only for _gameOverFullAdLastDate; the other dates set here
    // take the UTC moment in now.
    const engine::DateTime today = engine::Clock::Now().Date();

    SetAmountOfCoins(0);
    SetAmountOfLevel(1);
    SetAmountOfExp(0);

    SetAmountOfKeys(5);
    _highestScore = 0;
    _playerLevel = 0;
    _watchDoublePlayerLevel = 0;
    _hasDoubleCoins = false;

    _currentCharacter = "WoodMan";
    _hasCharacterBeenSeen.clear();
    _characterThemesUnlocked.clear();
    _characterThemesSeen.clear();
    _lastSelectedThemes.clear();
    _currentHelmet = Helmets::HelmType::normal;
    _helmetUnlockStatus.clear();
    _hasHelmetBeenSeen.clear();

    _freeUpgradeCount = 3;
    _lastShowFreeUpgradeDate = now;

    _currentTaskSet = -1;
    _currentTaskProgress.reset();
    _taskCompletedSum = 0;
    _taskRewardPayedOut.assign(TaskRewardCount, false);
    _levelTaskComplete = false;
    _getTaskPlayerLevel = 1;
    _achievementProgress.assign(Achievements::NUMBER_OF_ACHIEVEMENTS, 0);
    _achievementAwardPayedOut.assign(Achievements::NUMBER_OF_ACHIEVEMENTS, false);
    _pendingRewards.clear();
    // A new object replaces the old statistics, so a pointer to the previous ones must not be kept
    // across this call.
    _stats = std::make_unique<Statistics>();

    _dailyLandingInRow = 0;
    _dailyLandingLastPayoutDayOfYear = 0;
    _dailyLandingPayedOut = false;
    _dailyLandingDoublePayedOut = false;
    _openAppInNewDayStartDateTime = now;
    _onlineTotalSeconds = 0;
    _onlineRewardPayedOut.assign(OnlineZoneCount, false);
    _lotteryWatchViewRemainCount = 2;
    _lastLotteryFreeViewDateTime = now;
    _lotteryFreeRemainCount = 1;
    _lastLotteryFreeDateTime = now;
    _gameoverUITryCount = 3;
    _gameoverUITryNextTime = now;
    _gameOverDoubleCoinViewCycleCount = 0;
    _donotClickGameOverDoubleCoinViewCount = 0;
    _lastGameOverDoubleCoinViewDate = now;
    _gameOverDoubleCoinsShowCountOneDay = 0;
    _gameOverDoubleCoinsShowCountTwoDay = 0;
    _gameOverDoubleCoinsShowCountLastDay = 0;
    _lastGameOverDoubleCoinsDateTime = now;
    _gameOverFullAdCount = 0;
    _gameOverFullAdLastDate = today;
    _showWatchVideoPopupCount = 0;
    _watchVideoSuccessNum = 0;
    _gameOverDoubleConfirmNoRemind = false;
    _firstGameOverNoRemind = true;

    _firstInstallDate = now;
    _lastOpenGameDateTime = now;
    _lastPlayDate = now;
    _updateDateTime = now;
    _lastPushLocalNotificationDateTime = now;
    _amountOfOpenGameApp = 0;
    _openAppCountDaily = 0;
    _playOnceTimes = 0;
    _playDailyTimes = 0;
    _numberOfRuns = 0;
    _numberOfRunsSinceLastGuideline = 0;
    _isNewPlayer = false;
    _updateRewardIndex = 0;
    _updateFromLastApp = false;
    _hasFacebookLogin = false;
    _transcendByLeadborad = false;
    _forceNextCityOrder = 0;
    _amountOfGameChestesOpened = 0;
    _amountOfSuperChestesOpened = 0;
    _hasReceivedFirstMBKey = false;
    _hasReceivedFirstSMBKey = false;

    _currentTrialProgress.assign(TrialManager::NUMBER_OF_TRIALS, 0);
    _currentTrialIndex = -1;
    _totalTrialDays = 0;
    _showTrialPopupCount = 0;
    _ignoreTrailRolePopup = false;
    _tutorialCompleted = false;
    _tutorialStep = 0;
    _wallWalkTutorialCount.clear();
    _menuSliderShow = true;
    _autoShowChangePlayerName = true;
    _hasShownKeysPopup = false;
    _hasShownTask1Popup = false;
    _shouldShowTask1Popup = false;
    _hasShownPlayerMenuPopup = false;
    _shouldShownPlayerMenuPopup = false;

    // Clearing has to come first: the call below leaves existing counts alone, so old tokens would
    // otherwise survive into the fresh profile.
    _collectedCharacterTokens.clear();
    GiveActiveCharactersTokenEntries();

    // A fresh profile owns three of the helmet item and none of the others.
    for (auto& [type, amount] : _upgradeAmounts)
        amount = type == PropType::helmet ? 3 : 0;
    for (auto& [type, tier] : _upgradeTiers)
        tier = 0;

    _dirty = true;
}

// Ensures an entry for each active character. try_emplace adds a missing one with 0 and leaves a
// present one alone, so a count of 5 stays 5 and repeated calls do no harm. Without a character
// database nothing changes.
void PlayerInfo::GiveActiveCharactersTokenEntries() {
    CharacterDatabase* db = Characters::Database();
    if (!db) return;
    for (const CharacterData* c : db->ActiveCharacters())
        _collectedCharacterTokens.try_emplace(c->characterID, 0);
}

// ---- Paths ----

std::string PlayerInfo::GetSavePath() {
    return Globals::GetUserDataPath() + "/playerdata";
}

// There is a single save location, so externalPath comes back empty. The result is true even when
// no file exists at the path, as nothing is checked on disk.
bool PlayerInfo::TryGetLoadPaths(std::string& path, std::string& externalPath) {
    path = GetSavePath();
    externalPath.clear();
    return true;
}

// ---- Entry readers ----

int PlayerInfo::LoadInt(const LoadedEntries& entries, Key key, int defaultValue) {
    // Outer blanks and one leading plus are dropped before parsing, so " +12 " reads as 12. Text
    // that TryParseInt rejects gives the default, just like an absent key.
    const std::string* text = findEntry(entries, key);
    if (!text) return defaultValue;
    std::string_view t = engine::detail::trim(*text);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    return Globals::TryParseInt(t).value_or(defaultValue);
}

int64_t PlayerInfo::LoadLong(const LoadedEntries& entries, Key key, int64_t defaultValue) {
    const std::string* text = findEntry(entries, key);
    if (!text) return defaultValue;
    std::string_view t = engine::detail::trim(*text);
    // std::from_chars accepts a leading minus but not a plus, so the plus is removed by hand.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    int64_t value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The number must use up the whole text: "12x" stops at the x and gives the default, as does a
    // value beyond 64 bits, which sets ec.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return defaultValue;
    return value;
}

bool PlayerInfo::LoadBool(const LoadedEntries& entries, Key key, bool defaultValue) {
    const std::string* text = findEntry(entries, key);
    if (!text) return defaultValue;
    // A separate variable, used only when parsing succeeds, so whatever a failed parse leaves in
    // it does not matter.
    bool value = defaultValue;
    return Globals::TryParseBool(engine::detail::trim(*text), value) ? value : defaultValue;
}

// A stored empty text is returned as it is; only an absent key gives the default. The array
// readers treat both alike.
std::string PlayerInfo::LoadString(const LoadedEntries& entries, Key key, const std::string& defaultValue) {
    const std::string* text = findEntry(entries, key);
    return text ? *text : defaultValue;
}

engine::DateTime PlayerInfo::LoadDateTime(const LoadedEntries& entries, Key key, engine::DateTime defaultValue) {
    const std::string* text = findEntry(entries, key);
    if (!text) return defaultValue;
    return Utils::StringToDateTime(*text, defaultValue);
}

// The default is used whole or not at all. A stored list is not padded or cut to the default's
// length here, so a caller that needs a fixed size must see to it.
std::vector<int> PlayerInfo::LoadIntArray(const LoadedEntries& entries, Key key, const std::vector<int>& defaultValue) {
    const std::string* text = findEntry(entries, key);
    if (!text || text->empty()) return defaultValue;
    return Globals::convertAllStringToInt(splitOwned(*text, ','));
}

// Follows the same rules as LoadIntArray, including the default for an empty text.
std::vector<bool> PlayerInfo::LoadBoolArray(const LoadedEntries& entries, Key key,
                                            const std::vector<bool>& defaultValue) {
    const std::string* text = findEntry(entries, key);
    if (!text || text->empty()) return defaultValue;
    return Globals::convertAllStringToBool(splitOwned(*text, ','));
}

// ---- Entry writers ----

void PlayerInfo::SaveString(SavedEntries& entries, Key key, const std::string& value) {
    // Saving a key again overwrites its text in place, so the list has no duplicates and keeps the
    // order in which keys were first saved. The search is linear in the number of entries.
    for (auto& entry : entries)
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    entries.emplace_back(key, value);
}

void PlayerInfo::SaveInt(SavedEntries& entries, Key key, int value) {
    SaveString(entries, key, std::to_string(value));
}

void PlayerInfo::SaveLong(SavedEntries& entries, Key key, int64_t value) {
    SaveString(entries, key, std::to_string(value));
}

void PlayerInfo::SaveBool(SavedEntries& entries, Key key, bool value) {
    SaveString(entries, key, Globals::boolText(value));
}

// The text does not tell UTC from local time, so a key has to be read back with the same meaning
// it was saved with.
void PlayerInfo::SaveDateTime(SavedEntries& entries, Key key, engine::DateTime value) {
    // Whole seconds, no time-zone mark.
    SaveString(entries, key, value.ToString("MM/dd/yyyy HH:mm:ss"));
}

// The values 3, 0 and 7 become "3,0,7", the form LoadIntArray splits again.
void PlayerInfo::SaveIntArray(SavedEntries& entries, Key key, const std::vector<int>& value) {
    SaveString(entries, key, join(Globals::convertAllIntToString(value), ','));
}

void PlayerInfo::SaveBoolArray(SavedEntries& entries, Key key, const std::vector<bool>& value) {
    SaveString(entries, key, join(Globals::convertAllBoolToString(value), ','));
}

// ---- Pending rewards ----

std::vector<CelebrationReward> PlayerInfo::GetRewardsFromString(std::string_view text, bool* unreadable) {
    std::vector<CelebrationReward> rewards;
    // Reset first, so that the flag speaks of this call alone. Callers that do not need it may
    // pass null.
    if (unreadable) *unreadable = false;
    for (std::string_view part : Globals::Split(text, ';')) {
        // Empty pieces are skipped without a warning, so an empty text yields an empty queue and
        // leaves unreadable false.
        if (part.empty()) continue;
        CelebrationReward reward;
        if (!reward.PopulateFromString(part)) {
            // One unreadable reward is dropped; the rest of the queue stays.
            LogWarning("A pending reward could not be read and was dropped: " + std::string(part));
            // Stays true even if later rewards parse, so the caller can tell that the returned
            // list is incomplete.
            if (unreadable) *unreadable = true;
            continue;
        }
        rewards.push_back(std::move(reward));
    }
    return rewards;
}

std::string PlayerInfo::GetStringFromRewards(const std::vector<CelebrationReward>& rewards) {
    std::string out;
    AppendStringFromRewards(out, rewards);
    return out;
}

// Adds to out without clearing it and writes semicolons only between rewards; if out already holds
// rewards, the caller must add the separator. A reward's own text must not contain a semicolon,
// because GetRewardsFromString splits there.
void PlayerInfo::AppendStringFromRewards(std::string& out, const std::vector<CelebrationReward>& rewards) {
    for (size_t i = 0; i < rewards.size(); ++i) {
        if (i) out += ';';
        rewards[i].AppendTo(out);
    }
}

void PlayerInfo::LogError(const std::string& message) {
    engine::Log::Error(message);
}

void PlayerInfo::LogWarning(const std::string& message) {
    engine::Log::Warning(message);
}

// ---- The ranking service ----

void PlayerInfo::ReportLevel(int level) {
    // The ranking service is optional to the profile: whatever it does must not break loading or play.
    try {
        // The Instance call is inside the try as well, so a standard exception thrown while
        // obtaining the service is handled like one from the upload.
        Network::ServerManager::Instance().UploadPlayerLevel(std::to_string(level));
    } catch (const std::exception& e) {
        // The failure ends as a warning; the level is neither queued nor sent again from here.
        LogWarning(std::string("The player level could not be reported to the ranking service: ") + e.what());
    }
}
