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
#include <span>

using Tarvo::Common::FileUtil;
using Key = PlayerInfo::Key;

namespace {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // The casts matter because tolower is undefined for negative char values other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Character ids renamed since older versions of the save file (compared ignoring letter case).
constexpr std::pair<std::string_view, std::string_view> kLoadRenames[] = {
    {"7", "Girl"}, {"6", "BananaMonkey"}, {"TeaWoMan", "Girl"}, {"turtlefok", "Girl"}, {"lee", "BananaMonkey"}};

// Text-keyed forms of the converters' pair lists and array maps, appended to kept texts.
void appendBoolPairs(std::string& out, const std::map<std::string, bool>& dict) {
    Globals::appendPairs(
        out, dict, [](std::string& o, const std::string& k) { o += k; },
        [](std::string& o, bool v) { o += v ? "True" : "False"; });
}

// A value that is no boolean drops its pair instead of counting as false.
std::map<std::string, bool> stringToBoolPairs(std::string_view text) {
    std::map<std::string, bool> out;
    for (const auto& [k, v] : Globals::convertStringToStringStringDictionary(text)) {
        bool value = false;
        if (Globals::TryParseBool(v, value)) out[k] = value;
    }
    return out;
}

// Writes key-number,number;key-number: a with 1 and 2 and b with 3 become a-1,2;b-3.
// stringToIntListMap reads this form back, so the separators have to change in both.
void appendIntListMap(std::string& out, const std::map<std::string, std::vector<int>>& dict) {
    const size_t start = out.size();
    for (const auto& [key, values] : dict) {
        out += key;
        out += '-';
        for (size_t i = 0; i < values.size(); ++i) {
            if (i) out += ',';
            Globals::appendInt(out, values[i]);
        }
        out += ';';
    }
    // Only a separator written here may be removed; an empty map must leave text that was already
    // in the string untouched.
    if (out.size() > start) out.pop_back();
}

// The data block's entries in write order, written over the texts of the last save so that their storage is
// kept; the keys of one block are all different.
class EntryWriter {
public:
    // The kept entries are held by reference and have to outlive the writer. A new writer starts
    // again at the first slot and overwrites from there.
    explicit EntryWriter(PlayerInfo::SavedEntries& kept) : kept_(kept) {}
    // The (emptied) text of the next entry.
    std::string& Next(Key key) {
        // Growing the list can move its entries, so the text returned for one key must be filled
        // before the next key is asked for.
        if (used_ == kept_.size()) kept_.emplace_back(key, std::string());
        auto& entry = kept_[used_++];
        entry.first = key;
        entry.second.clear();
        return entry.second;
    }
    void Int(Key key, int value) { Globals::appendInt(Next(key), value); }
    void Bool(Key key, bool value) { Next(key) += value ? "True" : "False"; }
    void Text(Key key, std::string_view value) { Next(key) += value; }
    // Whole seconds, no time-zone mark.
    void Date(Key key, engine::DateTime value) { value.AppendTo(Next(key), "MM/dd/yyyy HH:mm:ss"); }
    void IntArray(Key key, const std::vector<int>& values) {
        std::string& out = Next(key);
        for (size_t i = 0; i < values.size(); ++i) {
            if (i) out += ',';
            Globals::appendInt(out, values[i]);
        }
    }
    void BoolArray(Key key, const std::vector<bool>& values) {
        std::string& out = Next(key);
        for (size_t i = 0; i < values.size(); ++i) {
            if (i) out += ',';
            out += values[i] ? "True" : "False";
        }
    }
    template <class E> void Enum(Key key, E value) { Text(key, engine::EnumToString(value)); }
    // A block can have fewer entries than an earlier one, since the mission progress is optional.
    // The view therefore stops at used_, or leftovers of the longer block would be saved again.
    std::span<const std::pair<Key, std::string>> Written() const { return {kept_.data(), used_}; }

private:
    PlayerInfo::SavedEntries& kept_;
    size_t used_ = 0;
};

std::map<std::string, std::vector<int>> stringToIntListMap(std::string_view text) {
    std::map<std::string, std::vector<int>> out;
    for (std::string_view piece : Globals::Split(text, ';')) {
        if (piece.empty()) continue;
        const auto parts = Globals::Split(piece, '-');
        // Exactly one dash may stand in a piece, between key and numbers. A dash inside the key or
        // a minus sign gives more parts, and the whole piece is skipped. A number that cannot be
        // read becomes 0, so the others keep their positions.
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
    // Keys and values alternate in one flat list, so the step is 2: Girl,2,lee,0 gives two pairs.
    // The bound i + 1 leaves out a last key that has no value.
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        if (auto v = Globals::TryParseInt(pieces[i + 1]))
            out[std::string(pieces[i])] = *v;
        else
            engine::Log::Error("Source string could not parse int");
    }
    return out;
}

// A short list is filled with 0 or false and a long one is cut at the end: 3 entries fitted to 5
// keep their values and gain two empty ones.
template <class T> void fitLength(std::vector<T>& list, size_t length, const char* what) {
    if (list.size() == length) return;
    engine::Log::Warning("The saved " + std::string(what) + " list has " + std::to_string(list.size()) +
                         " entries instead of " + std::to_string(length) + "; it was fitted");
    list.resize(length, T{});
}

// A name beside the original that no later listing of the copies picks up, and that no other file has.
std::string asideName(const std::string& file, const std::string& stamp) {
    std::string target = file + ".unreadable-" + stamp;
    // The plain stamped name is tried first, then the same name with -2, -3 and so on until one is
    // free, so files moved aside within the same second do not replace each other.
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
    // These three are the members whose present value feeds into reading: the record and the
    // statistics serve as fallbacks, and the stocks are merged into. Other entries are assigned
    // outright on the next attempt, and the tiers are applied last, after everything has been
    // read.
    auto restore = [&] {
        _topRunData = constructedTopRun;
        _upgradeAmounts = constructedStocks;
        _stats = std::make_unique<Statistics>();
    };

    engine::Files::Flush(); // a queued save first
    // Declared outside the try block because the step that moves the copies aside needs the list
    // even after an exception.
    std::vector<std::string> copies;
    try {
        std::string path, externalPath;
        TryGetLoadPaths(path, externalPath);
        copies = FileUtil::GetFilesForPath(path, false);
        const std::span<const uint8_t> salt(reinterpret_cast<const uint8_t*>(Salt.data()), Salt.size());
        std::vector<std::string> unparsable;
        for (const std::string& copy : copies) {
            std::optional<std::vector<uint8_t>> data = FileUtil::TryLoadFile(copy, salt);
            // A copy that fails here is passed over and keeps its name when an older one loads.
            // One that passes but cannot be parsed is noted in unparsable and renamed after a
            // later success.
            if (!data) {
                LogWarning("The saved profile " + copy +
                           " is damaged (missing, short or its seal does not match); "
                           "trying an older copy");
                continue;
            }
            try {
                bool pendingUnreadable = false;
                ReadDataBlock(*data, pendingUnreadable);
                // The setters used while reading have marked the profile dirty although it now
                // equals the file. Clearing the flag has to follow ReadDataBlock, or each load
                // would lead to a needless save.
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
                // The noted copy is not renamed yet: that happens after another copy has loaded,
                // or below together with all the others if none does.
                unparsable.push_back(copy);
                restore();
            }
        }
    } catch (const std::exception& e) {
        // This catches failures outside a single copy, such as in finding the paths or listing the
        // files. Loading then goes on to a fresh profile instead of stopping the game.
        LogWarning(std::string("The saved profile could not be read: ") + e.what());
        restore();
    }

    // A successful read has returned already, so getting here means that nothing was loaded. An
    // empty list is the plain first start, with nothing to move aside.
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

// Reads in the order in which WriteKeptDataBlock writes: version, text entries, stocks, tiers. An
// exception leaves the profile partly overwritten, which is why Load restores what the next
// attempt builds on.
void PlayerInfo::ReadDataBlock(const std::vector<uint8_t>& data, bool& pendingRewardsUnreadable) {
    BinaryReader reader(data);
    // The number is not used, but it has to be read so that the reader stands at the start of the
    // entries.
    reader.ReadInt32(); // format version, always 1
    const LoadedEntries entries = FileUtil::ReadEnumStringDictionary<Key>(reader);
    ReadEntries(entries, pendingRewardsUnreadable);
    // Saved amounts are laid over the constructed stocks, so a type missing from the save keeps
    // its starting amount.
    for (const auto& [type, amount] : FileUtil::ReadEnumIntDictionary<PropType>(reader))
        _upgradeAmounts[type] = amount;
    // Unlike the stocks, tiers are taken only for types that already have one. A saved type
    // without a tier entry is ignored and does not become tiered.
    for (const auto& [type, tier] : FileUtil::ReadEnumIntDictionary<PropType>(reader))
        if (auto it = _upgradeTiers.find(type); it != _upgradeTiers.end()) it->second = tier;
}

// Each field names its own fallback, so a save without some entry still loads. A new saved field
// needs a line here and one in WriteKeptDataBlock; with just one of them its value does not
// survive a restart.
void PlayerInfo::ReadEntries(const LoadedEntries& m, bool& pendingRewardsUnreadable) {
    // Taken once, so that the date fallbacks of one load all hold the same moment.
    const engine::DateTime now = engine::Clock::UtcNow();
    const engine::DateTime today = engine::Clock::Now().Date();

    SetAmountOfCoins(LoadInt(m, Key::AmountOfCoins, 0));
    SetAmountOfExp(LoadInt(m, Key::AmountOfExp, 0));
    _levelTaskComplete = LoadBool(m, Key::LevelTaskComplete, false);
    // SetHighestScore would upload the saved score on each load.
    ResetHighestScoreTo(LoadInt(m, Key::HighestScore, 0));
    _dailyLandingPayedOut = LoadBool(m, Key::DailyLandingPayedOut, false);
    _dailyLandingDoublePayedOut = LoadBool(m, Key::DailyLandingDoublePayedOut, false);
    _currentCharacter = LoadString(m, Key::CurrentCharacter, "WoodMan");
    // Assigned directly, because InitCurrentTaskSet could reset the progress and ask the track for
    // a new city order. Both have their own entries in the save.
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
    // Rewards that cannot be read are signalled through the flag, not by rejecting the copy, so
    // the rest of the profile still loads. Load then marks the profile dirty.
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
    // The present statistics supply the fallback text, so _stats must not be null here. Parsing
    // finishes before the old object is replaced.
    _stats = std::make_unique<Statistics>(Statistics::Parse(LoadString(m, Key::Stats, _stats->ToString())));
    // No entry and an empty text both mean that there is no list, which is different from a list
    // of zeros: GetCurrentTaskProgress then returns 0, while writing a mission's progress throws.
    if (m.count(Key::CurrentMissionSetProgress) && !m.at(Key::CurrentMissionSetProgress).empty())
        _currentTaskProgress = LoadIntArray(m, Key::CurrentMissionSetProgress, {});
    else
        _currentTaskProgress.reset();
    // The fallback already has the right length, but a saved list is taken at whatever length it
    // has and fitted at the end.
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
    // With -1 the first NextTrial lands on slot 0.
    _currentTrialIndex = LoadInt(m, Key::CurrentTrialIndex, -1);
    _totalTrialDays = LoadInt(m, Key::TotalTrialDays, 0);
    _amountOfGameChestesOpened = LoadInt(m, Key::AmountOfGameChestesOpened, 0);
    _dailyLandingInRow = LoadInt(m, Key::DailyLandingInRow, 0);
    _dailyLandingLastPayoutDayOfYear = LoadInt(m, Key::DailyLandingLastPayoutDayOfYear, 0);
    // 0 makes taskCompletedSum derive the value from the mission set on first use.
    _taskCompletedSum = LoadInt(m, Key::MissionCompletedSum, 0);
    _collectedCharacterTokens =
        Globals::convertStringToStringIntDictionary(LoadString(m, Key::CollectedCharacterTokens, ""));
    // Runs on the tokens just loaded, so that old ids are merged into the present ones before
    // anything else reads them.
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
    // Has to come after all five lists are loaded, since it corrects what the save contained.
    ApplyFixedListLengths();
}

// Other methods index these lists by fixed counts, some with at(), so a save made with a different
// count would throw there or miss slots. Positions are kept and only the tail changes.
void PlayerInfo::ApplyFixedListLengths() {
    fitLength(_taskRewardPayedOut, TaskRewardCount, "mission reward");
    fitLength(_onlineRewardPayedOut, OnlineZoneCount, "online-time zone");
    fitLength(_currentTrialProgress, TrialManager::NUMBER_OF_TRIALS, "trial progress");
    fitLength(_achievementProgress, Achievements::NUMBER_OF_ACHIEVEMENTS, "achievement progress");
    fitLength(_achievementAwardPayedOut, Achievements::NUMBER_OF_ACHIEVEMENTS, "achievement award");
}

// Finds the present name in two steps, first through the rename table and then by the exact
// spelling of an active character. Counts are added together: TeaWoMan with 4 and Girl with 3 end
// as Girl with 7, and TeaWoMan is gone.
void PlayerInfo::MigrateCharacterTokens() {
    CharacterDatabase* db = Characters::Database();
    // Without a database the list is empty, and just the rename table applies.
    const std::vector<const CharacterData*> active = db ? db->ActiveCharacters() : std::vector<const CharacterData*>{};
    // Changes are gathered first and applied after the loop, because adding or erasing entries
    // during the walk would disturb it.
    std::vector<std::string> toRemove;
    std::map<std::string, int64_t> moved;
    for (const auto& [id, count] : _collectedCharacterTokens) {
        std::string name = id;
        for (const auto& [from, to] : kLoadRenames)
            if (equalsIgnoreCase(id, from)) {
                name = std::string(to);
                break;
            }
        // Names are compared without regard to case but taken over as the database spells them, so
        // ids that differ only in case end up in one entry.
        for (const CharacterData* c : active)
            if (equalsIgnoreCase(c->characterID, name)) {
                name = c->characterID;
                break;
            }
        // An entry already under its right name needs no move, and one with a count below 1 has
        // nothing to bring along, so it stays under its old id.
        if (name != id && count >= 1) {
            // Several old ids can lead to one name, as 7, TeaWoMan and turtlefok all lead to Girl,
            // hence the 64-bit sum.
            moved[name] += count;
            toRemove.push_back(id);
        }
    }
    for (const auto& [name, count] : moved) {
        // Creates the entry with 0 if the name had none, so the moved count becomes its whole
        // value. A sum beyond the int range stops at the limit.
        int& entry = _collectedCharacterTokens[name];
        entry = static_cast<int>(std::clamp<int64_t>(int64_t{entry} + count, INT32_MIN, INT32_MAX));
    }
    for (const std::string& id : toRemove)
        _collectedCharacterTokens.erase(id);
    // Comes after the merge, so it works on the final ids.
    GiveActiveCharactersTokenEntries();
}

// ---- Saving ----

std::vector<uint8_t> PlayerInfo::WriteDataBlock() const {
    // Returns a copy, which stays valid when a later save rewrites the kept buffer.
    return WriteKeptDataBlock();
}

// The result refers to a kept buffer that the next call overwrites, so it must be used or copied
// before then. Although const, the method changes the kept entries, the block and the record text,
// so two threads must not run it at the same time.
const std::vector<uint8_t>& PlayerInfo::WriteKeptDataBlock() const {
    // Written over the last save's texts, so that their storage is kept.
    EntryWriter e(_savedEntries);
    e.Int(Key::AmountOfCoins, _amountOfCoins);
    e.Int(Key::AmountOfLevel, _amountOfLevel);
    e.Int(Key::AmountOfExp, _amountOfExp);
    e.Bool(Key::LevelTaskComplete, _levelTaskComplete);
    e.Int(Key::HighestScore, _highestScore);
    e.Bool(Key::DailyLandingPayedOut, _dailyLandingPayedOut);
    e.Bool(Key::DailyLandingDoublePayedOut, _dailyLandingDoublePayedOut);
    e.Text(Key::CurrentCharacter, _currentCharacter);
    e.Int(Key::CurrentMissionSet, _currentTaskSet);
    e.Date(Key::LastShowFreeUpgradeDate, _lastShowFreeUpgradeDate);
    e.Int(Key::FreeUpgradeCount, _freeUpgradeCount);
    e.Bool(Key::TranscendByLeadborad, _transcendByLeadborad);
    e.Int(Key::LotteryRemainCount, _lotteryWatchViewRemainCount);
    e.Date(Key::LotteryLastDateTime, _lastLotteryFreeViewDateTime);
    e.Int(Key::LotteryFreeCount, _lotteryFreeRemainCount);
    e.Date(Key::LotteryFreeLastDateTime, _lastLotteryFreeDateTime);
    e.Date(Key::LastPlayTime, _lastPlayDate);
    e.Int(Key::AmountOfSuperMysteryBoxesOpened, _amountOfSuperChestesOpened);
    e.Bool(Key::HasFirstMBKey, _hasReceivedFirstMBKey);
    e.Bool(Key::HasFirstSMBKey, _hasReceivedFirstSMBKey);
    e.Bool(Key::TutorialCompleted, _tutorialCompleted);
    e.Int(Key::TutorialStep, _tutorialStep);
    e.Int(Key::GetTaskPlayerLeve, _getTaskPlayerLevel);
    e.Bool(Key::DoubleCoins, _hasDoubleCoins);
    e.Date(Key::FirstInstallDate, _firstInstallDate);
    e.Int(Key::ShowWatchVideoPopupCount, _showWatchVideoPopupCount);
    e.Int(Key::ShowTrialPopupCount, _showTrialPopupCount);
    e.Int(Key::NumberOfRunsSinceLastGuideline, _numberOfRunsSinceLastGuideline);
    e.Bool(Key::AutoShowChangePlayerName, _autoShowChangePlayerName);
    e.Bool(Key::HasFacebookLogin, _hasFacebookLogin);
    e.Bool(Key::MenuSliderShow, _menuSliderShow);
    e.Bool(Key::FirstGameOverNoRemind, _firstGameOverNoRemind);
    e.Bool(Key::HasShownMission1Popup, _hasShownTask1Popup);
    e.Bool(Key::ShouldShowMission1Popup, _shouldShowTask1Popup);
    e.Bool(Key::ShouldShownPlayerMenuPopup, _shouldShownPlayerMenuPopup);
    e.Int(Key::GameOverFullAdCount, _gameOverFullAdCount);
    e.Date(Key::GameOverFullAdLastDate, _gameOverFullAdLastDate);
    e.Int(Key::ForceNextCityOrder, _forceNextCityOrder);
    e.Int(Key::GameOverUITryCount, _gameoverUITryCount);
    e.Date(Key::GameOverUITryNextTime, _gameoverUITryNextTime);
    e.Bool(Key::HasShownPlayerMenuPopup, _hasShownPlayerMenuPopup);
    e.Int(Key::GameOverDoubleCoinsShowCountOneDay, _gameOverDoubleCoinsShowCountOneDay);
    e.Int(Key::GameOverDoubleCoinsShowCountTwoDay, _gameOverDoubleCoinsShowCountTwoDay);
    e.Int(Key::GameOverDoubleCoinsShowCountLastDay, _gameOverDoubleCoinsShowCountLastDay);
    e.Int(Key::WatchDoublePlayerLevel, _watchDoublePlayerLevel);
    e.Int(Key::PlayOnceTimes, _playOnceTimes);
    e.Int(Key::PlayDailyTimes, _playDailyTimes);
    e.Date(Key::UpdateDateTime, _updateDateTime);
    e.Int(Key::OpenAppCountDaily, _openAppCountDaily);
    e.Date(Key::LastGameOverDoubleCoinsDateTime, _lastGameOverDoubleCoinsDateTime);
    e.Int(Key::PlayerLevel, _playerLevel);
    e.Bool(Key::IgnoreTrailRolePopup, _ignoreTrailRolePopup);
    e.Bool(Key::HasShownKeysPopup, _hasShownKeysPopup);
    e.Int(Key::UpdateRewardIndex, _updateRewardIndex);
    e.Bool(Key::UpdateFromLastApp, _updateFromLastApp);
    e.Date(Key::LastPushLocalNotificationDateTime, _lastPushLocalNotificationDateTime);
    e.Date(Key::LastOpenGameDateTime, _lastOpenGameDateTime);
    e.Int(Key::WatchVideoSuccessNum, _watchVideoSuccessNum);
    e.Int(Key::AmountOfOpenGameApp, _amountOfOpenGameApp);
    e.Int(Key::GameOverDoubleCoinViewCycleCount, _gameOverDoubleCoinViewCycleCount);
    e.Int(Key::DonotClickGameOverDoubleCoinViewCount, _donotClickGameOverDoubleCoinViewCount);
    e.Bool(Key::IsNewPlayer, _isNewPlayer);
    e.Date(Key::LastGameOverDoubleCoinViewDate, _lastGameOverDoubleCoinViewDate);
    e.Text(Key::TopRunData, TopRunJson());
    // A set without its progress list (changed without a reset) writes no list rather than failing the save.
    if (_currentTaskSet >= 0 && _currentTaskProgress) e.IntArray(Key::CurrentMissionSetProgress, *_currentTaskProgress);
    e.IntArray(Key::AchievementProgress, _achievementProgress);
    e.BoolArray(Key::AchievementRewardPayedOut, _achievementAwardPayedOut);
    e.BoolArray(Key::OnlineZonePayedOut, _onlineRewardPayedOut);
    e.BoolArray(Key::TaskRewardPayedOut, _taskRewardPayedOut);
    e.Int(Key::OnlineTotalSeconds, _onlineTotalSeconds);
    e.Date(Key::OpenAppInNewDayStartDateTime, _openAppInNewDayStartDateTime);
    e.IntArray(Key::CurrentTrialProgress, _currentTrialProgress);
    e.Int(Key::CurrentTrialIndex, _currentTrialIndex);
    e.Int(Key::TotalTrialDays, _totalTrialDays);
    // Next hands out the emptied text of the entry, and the append function writes straight into
    // it, without a temporary string.
    Globals::appendStringIntDictionary(e.Next(Key::CollectedCharacterTokens), _collectedCharacterTokens);
    e.Int(Key::DailyLandingInRow, _dailyLandingInRow);
    e.Int(Key::DailyLandingLastPayoutDayOfYear, _dailyLandingLastPayoutDayOfYear);
    e.Int(Key::MissionCompletedSum, _taskCompletedSum);
    Globals::appendEnumBoolDictionary(e.Next(Key::HasBoardsBeenSeen), _hasHelmetBeenSeen);
    Globals::appendEnumBoolDictionary(e.Next(Key::UnlockedBoardTypes), _helmetUnlockStatus);
    e.Enum(Key::CurrentBoard, _currentHelmet);
    appendBoolPairs(e.Next(Key::HasCharacterBeenSeen), _hasCharacterBeenSeen);
    e.Int(Key::AmountOfKeys, _amountOfKeys);
    appendIntListMap(e.Next(Key::CharacterThemesUnlocked), _characterThemesUnlocked);
    Globals::appendStringIntDictionary(e.Next(Key::CharacterLastSelectedThemes), _lastSelectedThemes);
    appendIntListMap(e.Next(Key::CharacterThemesSeen), _characterThemesSeen);
    Globals::appendStringIntDictionary(e.Next(Key::WallWalkTutorialCount), _wallWalkTutorialCount);
    AppendStringFromRewards(e.Next(Key::PendingRewards), _pendingRewards);
    e.Bool(Key::GameOverDoubleConfirnNoRemind, _gameOverDoubleConfirmNoRemind);
    e.Int(Key::NumberOfRuns, _numberOfRuns);
    // _stats must not be null: the constructor, or the restore step in Load, has to have provided
    // one.
    _stats->AppendTo(e.Next(Key::Stats));
    e.Int(Key::AmountOfGameChestesOpened, _amountOfGameChestesOpened);

    BinaryWriter& writer = _savedBlock;
    // The writer still holds the previous block, and without clearing it the new one would follow
    // the old.
    writer.Clear();
    // The explicit type fixes the width at four bytes, to match ReadInt32 on loading.
    writer.Write(int32_t{1});
    FileUtil::WriteEnumStringDictionary(writer, e.Written());
    // Stocks first, then tiers. Both dictionaries have the same form, so exchanging these two
    // lines would load amounts as tiers without any error.
    FileUtil::WriteEnumIntDictionary(writer, _upgradeAmounts);
    FileUtil::WriteEnumIntDictionary(writer, _upgradeTiers);
    return writer.buffer();
}

const std::string& PlayerInfo::TopRunJson() const {
    const auto same = [](const ::TopRunData& a, const ::TopRunData& b) {
        // A field added to the record has to be compared here as well, or a change in it alone
        // would leave the old text in the save.
        return a.playerName == b.playerName && a.country == b.country && a.weekstring == b.weekstring &&
               a.hasGoldMedal == b.hasGoldMedal && a.hasSliverMedal == b.hasSliverMedal &&
               a.hasBronzeMedal == b.hasBronzeMedal;
    };
    // The record changes seldom; its text is made again only when it did.
    if (!_savedTopRunKept || !same(_savedTopRun, _topRunData)) {
        _savedTopRunJson = _topRunData.ToJson();
        _savedTopRun = _topRunData;
        _savedTopRunKept = true;
    }
    return _savedTopRunJson;
}

void PlayerInfo::Save() {
    try {
        const std::vector<uint8_t>& block = WriteKeptDataBlock();
        // GetSavePath(), into kept storage.
        engine::Files::UserDataPathInto(_savePath);
        _savePath += "/playerdata";
        // Takes the size from the block itself; the reference stays valid because nothing rebuilds
        // the block during this call.
        FileUtil::Save(_savePath, block, Salt, 0, static_cast<int>(block.size()), 1, 5, {}, 0, 0);
        // Reached only if building and handing over the block did not throw; otherwise the flag
        // stays set and the next SaveIfDirty tries again. The write may still be queued at this
        // point, and its failure is picked up by SaveIfDirty.
        _dirty = false;
    } catch (const std::exception& e) {
        LogError(std::string("Error saving player info: ") + e.what());
    }
    // The preferences are saved at the profile's moments, so a kill loses neither.
    engine::Preferences::SaveIfDirty();
}

// The background result has to be asked for before the flag is tested, because Save cleared the
// flag when it handed the block over. The preferences are written on both paths: Save does it
// itself, and the else branch covers an unchanged profile.
void PlayerInfo::SaveIfDirty() {
    if (FileUtil::TakeBackgroundFailure()) _dirty = true; // a queued save landed no copy
    // The statistics' flag is never cleared: once a statistic changed, every save moment writes.
    if (_dirty || _stats->dirty)
        Save();
    else
        engine::Preferences::SaveIfDirty();
}
