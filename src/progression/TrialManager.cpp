/*
 * Keeps one locked character, outfit or board on offer, following a calendar counted in days from
 * a fixed start date. Instance loads the schedule and settles it through Init, Check and, when the
 * stored offer has run out or been unlocked, Next. The position in the order and the total of days
 * live in PlayerInfo, so the offer is found again from the profile, while currentTrialInfo holds
 * the working copy. Begin lends the offered item by changing the profile's selection, and End puts
 * the old selection back unless the item was won. OnEnable handles a loan that no End settled.
 */
#include "progression/TrialManager.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "foundation/PlayerInfo.h"
#include "progression/Characters.h"
#include "world/HelmetManager.h"

ENGINE_REGISTER_DATA_AS(TrialManager, "TrialManager");

namespace {
std::shared_ptr<TrialManager>& instance() {
    static std::shared_ptr<TrialManager> m;
    return m;
}
// A calendar walk that never reaches today (offers of no days) must still end.
constexpr int kMaxCalendarSteps = 100'000;
// Caps the failed picks within one call of Next, so a schedule whose offers are broken or already
// unlocked ends in endTrials.
constexpr int kMaxFruitlessPicks = 4;
} // namespace

// The quoted names are the keys of the data, so they must keep their spelling even if a member is
// renamed.
void TrialInfo::describe(engine::Fields& f) {
    f("type", type)("characterType", characterType)("characterThemeId", characterThemeId)("helmetType", helmetType)(
        "days", days)("aim", aim)("taskAim", taskAim)("icon", icon)("idel", idel)("alert", alert);
}

// Here m refers to the shared slot itself, which is filled before Init runs. Without the asset,
// the default orders point into an empty infos, so the picks fail and Init ends with no offer.
TrialManager& TrialManager::Instance() {
    auto& m = instance();
    if (!m) {
        m = engine::Assets::Load<TrialManager>("Data/TrialManager");
        if (!m) {
            engine::Log::Warning("The trial schedule Data/TrialManager is missing; no trials are offered");
            m = std::make_shared<TrialManager>();
        }
        // The schedule is settled when it is first asked for, after start-up has loaded the profile.
        m->Init();
        m->OnEnable();
    }
    return *m;
}

// Null becomes an empty manager instead of clearing the slot, so Instance won't load the asset
// afterwards. Init and OnEnable are not run here; a caller that needs a settled schedule calls
// them itself.
void TrialManager::SetInstance(std::shared_ptr<TrialManager> manager) {
    instance() = manager ? std::move(manager) : std::make_shared<TrialManager>();
}

// Lists the designer fields alone; the state of a running trial, such as preCharacter, is left out
// and starts from its defaults.
void TrialManager::describe(engine::Fields& f) {
    f("infos", infos)("orders", orders)("year", year)("month", month)("day", day)("isContinue", isContinue);
}

// Logs problems without changing either list, since orders refers to infos by position.
// CurrentTrialIndex and pick pass over the bad entries later.
void TrialManager::OnLoaded() {
    if (orders.size() < NUMBER_OF_TRIALS)
        engine::Log::Warning("Trial schedule: " + std::to_string(orders.size()) + " orders for " +
                             std::to_string(NUMBER_OF_TRIALS) + " trial slots; the missing ones are skipped");
    for (size_t i = 0; i < orders.size(); ++i)
        if (orders[i] < 0 || static_cast<size_t>(orders[i]) >= infos.size())
            engine::Log::Warning("Trial schedule: order " + std::to_string(i) + " names offer " +
                                 std::to_string(orders[i]) + ", which does not exist; it is skipped");
    for (size_t i = 0; i < infos.size(); ++i)
        if (infos[i].days < 1)
            engine::Log::Warning("Trial schedule: offer " + std::to_string(i) + " lasts " +
                                 std::to_string(infos[i].days) + " days; it is skipped");
}

void TrialManager::Init() {
    engine::DateTime start;
    if (!engine::DateTime::TryCreate(year, month, day, 0, 0, 0, 0, engine::DateTimeKind::Utc, start)) {
        engine::Log::Warning("Trial schedule: the start date is not a date; no trials are offered");
        endTrials();
        return;
    }
    begainDateTime = start;
    PlayerInfo& profile = PlayerInfo::Instance();
    // The reset runs once per stored preferences. Index and day total are cleared together,
    // because the total has meaning only for the offers already passed through.
    if (!engine::Preferences::HasKey("NewTrialOrder1")) {
        profile.SetCurrentTrialIndex(-1);
        profile.SetTotalTrialDays(0);
        engine::Preferences::SetInt("NewTrialOrder1", 1);
    }
    Check();
}

// The total includes the current offer's own days: a start on 1 January with a total of 13 ends on
// 14 January at 00:00 UTC.
engine::DateTime TrialManager::OfferEnd() const {
    return begainDateTime.AddDays(PlayerInfo::Instance().totalTrialDays());
}

// The exact end moment still counts as lasting.
bool TrialManager::OfferLasts() const {
    return !(OfferEnd() < engine::Clock::UtcNow());
}

// Resolves in two steps, from profile index to orders to infos: with orders {2, 0, 1}, index 0
// gives offer 2. An order that names no offer also gives -1.
int TrialManager::CurrentTrialIndex() const {
    const int index = PlayerInfo::Instance().currentTrialIndex();
    if (index < 0 || static_cast<size_t>(index) >= orders.size()) return -1;
    const int slot = orders[static_cast<size_t>(index)];
    if (slot < 0 || static_cast<size_t>(slot) >= infos.size()) return -1;
    return slot;
}

void TrialManager::Check() {
    const int index = PlayerInfo::Instance().currentTrialIndex();
    if (index >= 0 && index < NUMBER_OF_TRIALS) {
        const int slot = CurrentTrialIndex();
        if (slot >= 0) {
            // Must be set before the test below, as CheckTrialValidly without arguments reads
            // currentTrialInfo.
            currentTrialInfo = infos[static_cast<size_t>(slot)];
            if (OfferLasts() && CheckTrialValidly()) return;
        }
    }
    Next();
}

// Calls NextTrial first, then resolves the slot from the profile's index. The returned pointer
// refers into currentTrialInfo, so it holds only until that is reset.
const TrialInfo* TrialManager::pick() {
    const int index = PlayerInfo::Instance().NextTrial();
    const int slot = CurrentTrialIndex();
    (void)index;
    if (slot < 0 || infos[static_cast<size_t>(slot)].days < 1) {
        currentTrialInfo.reset();
        return nullptr;
    }
    currentTrialInfo = infos[static_cast<size_t>(slot)];
    return &*currentTrialInfo;
}

void TrialManager::Next() {
    PlayerInfo& profile = PlayerInfo::Instance();
    if (isContinue) {
        for (int i = 0; i < kMaxFruitlessPicks; ++i) {
            const TrialInfo* info = pick();
            if (!info || !CheckTrialValidly()) continue;
            const engine::DateTime today = engine::Clock::UtcNow().Date();
            const int elapsed = (today - begainDateTime.Date()).Days();
            // Makes the offer run from today whatever the gap since the last one. With 10 days
            // elapsed and an offer of 3, the total is 13, which ends three days after today's
            // midnight; a start date in the future gives a negative elapsed and the same result.
            profile.SetTotalTrialDays(elapsed + info->days);
            nothingElse = false;
            return;
        }
        endTrials();
        return;
    }
    // Replays the calendar from the stored total until an offer reaches the present. Valid offers
    // that are already over don't count as fruitless, and the count is not reset between failures.
    int fruitless = 0;
    for (int steps = 0; steps < kMaxCalendarSteps && fruitless < kMaxFruitlessPicks; ++steps) {
        const TrialInfo* info = pick();
        if (!info) {
            ++fruitless;
            continue;
        }
        // Added before the validity test, so an offer the player already owns still uses up its
        // days and later offers keep their dates.
        profile.SetTotalTrialDays(profile.totalTrialDays() + info->days);
        if (!CheckTrialValidly()) {
            ++fruitless;
            continue;
        }
        if (OfferLasts()) {
            nothingElse = false;
            return;
        }
    }
    endTrials();
}

// Index -1 makes the next Check go straight to Next, so a later start searches again. The day
// total is kept.
void TrialManager::endTrials() {
    nothingElse = true;
    currentTrialInfo.reset();
    PlayerInfo::Instance().SetCurrentTrialIndex(-1);
}

bool TrialManager::CheckTrialValidly() const {
    return CheckTrialValidly(currentTrialInfo);
}

// Valid means still locked: a board not unlocked, an outfit not owned, or a character with fewer
// symbols collected than its price. A character missing from the database is not valid.
bool TrialManager::CheckTrialValidly(const std::optional<TrialInfo>& info) const {
    if (!info) return false;
    PlayerInfo& profile = PlayerInfo::Instance();
    if (info->type == TrialType::Helmet) return !HelmetManager::Instance().isHelmetUnlocked(info->helmetType);
    CharacterDatabase* db = Characters::Database();
    const CharacterData* c = db ? db->GetCharacterData(info->characterType) : nullptr;
    if (!c) return false;
    if (info->characterThemeId > 0)
        return !profile.IsThemeUnlockedForCharacter(info->characterType, info->characterThemeId);
    return profile.GetCollectedSymbols(info->characterType) < c->price;
}

// Tests again on each call, since the offer may have expired or been unlocked since the last
// Check.
std::optional<TrialInfo> TrialManager::SelectValidlyTrialInfo() const {
    if (currentTrialInfo && OfferLasts() && CheckTrialValidly()) return currentTrialInfo;
    return std::nullopt;
}

// Compares with the current offer alone, without asking whether it still lasts or is still locked.
bool TrialManager::IsCurrentCharacterTrial(const std::string& characterType, int themeId) const {
    return currentTrialInfo && currentTrialInfo->type == TrialType::Character &&
           currentTrialInfo->characterType == characterType && currentTrialInfo->characterThemeId == themeId;
}

bool TrialManager::HasTrialCharacter(const std::string& characterType) const {
    return currentTrialInfo && currentTrialInfo->type == TrialType::Character &&
           currentTrialInfo->characterType == characterType;
}

bool TrialManager::IsCurrentHelmetTrial(Helmets::HelmType type) const {
    return currentTrialInfo && currentTrialInfo->type == TrialType::Helmet && currentTrialInfo->helmetType == type;
}

bool TrialManager::HasHelmetTrial(Helmets::HelmType type) const {
    return IsCurrentHelmetTrial(type);
}

bool TrialManager::CheckOnMainScreen() const {
    return !preUseTryRole && currentTrialInfo.has_value() && !nothingElse;
}

// Pair each call with End: a second Begin in between would save the lent item as the selection to
// return to.
void TrialManager::Begin() {
    if (!currentTrialInfo) return;
    triedTrialInfo = currentTrialInfo;
    PlayerInfo& profile = PlayerInfo::Instance();
    if (currentTrialInfo->type == TrialType::Helmet) {
        IsTestHelm = true;
        preHelmet = profile.currentHelmet();
        profile.SetCurrentHelmet(currentTrialInfo->helmetType);
    } else {
        IsTestChar = true;
        preCharacter = profile.currentCharacter();
        preCharacterSkin = profile.currentThemeIndex();
        profile.SetCurrentCharacter(currentTrialInfo->characterType);
        profile.SetCurrentThemeIndex(currentTrialInfo->characterThemeId);
    }
}

// Judges the win by triedTrialInfo, because currentTrialInfo may have moved to another offer since
// Begin. Without a running trial it changes no selection.
void TrialManager::End() {
    PlayerInfo& profile = PlayerInfo::Instance();
    // Winning selected the prize; giving the old selection back would take it away again at once.
    const bool won = triedTrialInfo && owns(*triedTrialInfo);
    if (IsTestChar) {
        IsTestChar = false;
        preUseTryRole = true;
        if (!won) {
            profile.SetCurrentCharacter(preCharacter);
            profile.SetCurrentThemeIndex(preCharacterSkin);
        }
        profile.SaveIfDirty();
    }
    if (IsTestHelm) {
        IsTestHelm = false;
        preUseTryRole = true;
        if (!won) profile.SetCurrentHelmet(preHelmet);
        profile.SaveIfDirty();
    }
    triedTrialInfo.reset();
}

// Not the plain opposite of CheckTrialValidly: for a character missing from the database both
// return false.
bool TrialManager::owns(const TrialInfo& info) const {
    PlayerInfo& profile = PlayerInfo::Instance();
    if (info.type == TrialType::Helmet) return HelmetManager::Instance().isHelmetUnlocked(info.helmetType);
    if (info.characterThemeId > 0)
        return profile.IsThemeUnlockedForCharacter(info.characterType, info.characterThemeId);
    CharacterDatabase* db = Characters::Database();
    const CharacterData* c = db ? db->GetCharacterData(info.characterType) : nullptr;
    return c && profile.GetCollectedSymbols(info.characterType) >= c->price;
}

// The selection saved by Begin is held in memory only, so after a restart a lent item is replaced
// by a default. It searches the whole of infos, since the lent item need not be the current offer.
// The first match settles each kind.
void TrialManager::OnEnable() {
    PlayerInfo& profile = PlayerInfo::Instance();
    for (const TrialInfo& info : infos) {
        if (info.type != TrialType::Character) continue;
        if (info.characterType != profile.currentCharacter() || info.characterThemeId != profile.currentThemeIndex())
            continue;
        if (!owns(info)) {
            profile.SetCurrentCharacter("WoodMan");
            profile.SetCurrentThemeIndex(0);
        }
        break;
    }
    for (const TrialInfo& info : infos) {
        if (info.type != TrialType::Helmet || info.helmetType != profile.currentHelmet()) continue;
        if (!HelmetManager::Instance().isHelmetUnlocked(info.helmetType))
            profile.SetCurrentHelmet(Helmets::HelmType::normal);
        break;
    }
}
