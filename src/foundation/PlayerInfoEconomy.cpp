// The profile's currencies, level, best score, score multipliers, power-up stocks and tiers.

#include "foundation/PlayerInfo.h"

#include "progression/Upgrades.h"
#include "run/GameStats.h"
#include "services/ServerManager.h"

#include <algorithm>

namespace {
// SetHighestScore still stores a larger score in the profile but skips both uploads for it.
constexpr int kMaxReportedScore = 99'999'999;
}

// A negative value is stored as 0, so the balance cannot become a debt. ReadEntries loads through
// this setter too, so the event is also raised while the profile is only partly filled.
void PlayerInfo::SetAmountOfCoins(int value) {
    _amountOfCoins = std::max(0, value);
    _dirty = true;
    onCoinsChanged.Raise();
}

void PlayerInfo::SetAmountOfKeys(int value) {
    _amountOfKeys = std::max(0, value);
    _dirty = true;
    onKeysChanged.Raise();
}

void PlayerInfo::SetAmountOfExp(int value) {
    _amountOfExp = std::max(0, value);
    _dirty = true;
    onExpChanged.Raise();
}

// ReportLevel gets the clamped level, so 0 is reported as 1 and 1200 as 999.
void PlayerInfo::SetAmountOfLevel(int value) {
    _amountOfLevel = std::clamp(value, 1, 999);
    _dirty = true;
    ReportLevel(_amountOfLevel);
    onLevelChanged.Raise();
}

// The stored best only rises, but a score is uploaded whether or not it is a new best: with 5000
// stored, 3000 leaves the profile alone and still goes to both uploads. The best is stored first,
// so an upload that throws costs no more than the report.
void PlayerInfo::SetHighestScore(int value) {
    if (value > _highestScore) {
        _highestScore = value;
        _dirty = true;
    }
    if (value > kMaxReportedScore) return;
    try {
        Network::ServerManager& ranking = Network::ServerManager::Instance();
        ranking.UploadScore(value);
        ranking.UploadScoreGlobal(value);
    } catch (const std::exception& e) {
        LogWarning(std::string("The score could not be reported to the ranking service: ") + e.what());
    }
}

// Can lower the best score as well as raise it, and uploads nothing.
void PlayerInfo::ResetHighestScoreTo(int score) {
    if (score != _highestScore) {
        _highestScore = score;
        _dirty = true;
    }
}

void PlayerInfo::AddSaveGemToUnlock() {
    SetAmountOfKeys(_amountOfKeys + 1);
}

// The flag is not part of the saved data block, so a change raises the event without marking the
// profile dirty.
void PlayerInfo::SetDoubleScore(bool value) {
    if (value == _doubleScore) return;
    _doubleScore = value;
    onScoreMultiplierChanged.Raise();
}

void PlayerInfo::TriggerOnScoreMultiplierChanged() {
    onScoreMultiplierChanged.Raise();
}

// Doubling comes last and so covers the boosters too: level 12 with both boosters gives 12 + 5 +
// 10 = 27, doubled 54.
int PlayerInfo::scoreMultiplier() const {
    int m = std::clamp(_amountOfLevel, 1, 999);
    const GameStats& run = GameStats::Instance();
    if (run.scoreBooster5Activated()) m += 5;
    if (run.scoreBooster10Activated()) m += 10;
    return _doubleScore ? m * 2 : m;
}

int PlayerInfo::rawMultiplier() const {
    // The set index is -1 while no set is loaded, so -1 and 0 both give 1; 4 gives 5, and 35 stops
    // at 30.
    return std::clamp(_currentTaskSet + 1, 1, 30);
}

int PlayerInfo::GetUpgradeAmount(PropType type) const {
    return _upgradeAmounts.at(type);
}

void PlayerInfo::SetUpgradeAmount(PropType type, int num) {
    _upgradeAmounts[type] = num;
}

void PlayerInfo::IncreaseUpgradeAmount(PropType type, int amount) {
    auto it = _upgradeAmounts.find(type);
    if (it == _upgradeAmounts.end()) {
        LogError("Trying to increase upgrade amount for a non-consumable");
        return;
    }
    it->second += amount;
    _dirty = true;
    onPowerupAmountChanged.Raise();
}

void PlayerInfo::UseUpgrade(PropType type) {
    auto it = _upgradeAmounts.find(type);
    if (it == _upgradeAmounts.end()) return;
    it->second -= 1;
    _dirty = true;
    onPowerupAmountChanged.Raise();
}

int PlayerInfo::GetCurrentTier(PropType type) const {
    auto it = _upgradeTiers.find(type);
    return it == _upgradeTiers.end() ? 0 : it->second;
}

void PlayerInfo::IncreasePowerupTier(PropType type) {
    auto it = _upgradeTiers.find(type);
    if (it == _upgradeTiers.end()) {
        LogError("Trying to increase tier for a non-tiered upgrade");
        return;
    }
    it->second += 1;
    _dirty = true;
}

int PlayerInfo::GetUpgradeTierSum() const {
    return GetCurrentTier(PropType::flypack) + GetCurrentTier(PropType::doubleMultiplier) +
           GetCurrentTier(PropType::coinmagnet) + GetCurrentTier(PropType::supershoes);
}

// The tier is the position in the durations. A type without tiers uses position 0, because
// GetCurrentTier returns 0 for it.
float PlayerInfo::GetPowerupDuration(PropType type) const {
    auto it = Upgrades::upgrades.find(type);
    if (it == Upgrades::upgrades.end()) return 0;
    return it->second.durations.at(static_cast<size_t>(GetCurrentTier(type)));
}

float PlayerInfo::GetPowerupSpeed(PropType type) const {
    auto it = Upgrades::upgrades.find(type);
    return it == Upgrades::upgrades.end() ? 0 : it->second.speed;
}

float PlayerInfo::GetPowerupLandSpeed(PropType type) const {
    auto it = Upgrades::upgrades.find(type);
    return it == Upgrades::upgrades.end() ? 0 : it->second.landSpeed;
}

// The stamp has two uses: its date tells when the three free upgrades are refilled, and its time,
// which UseFreeUpgrade moves ahead, blocks the next one. After a use at 10:00 with an interval of
// 600, checks fail until 10:10. A refill sets the stamp to now, so it passes at once.
bool PlayerInfo::CheckIfFreeUpgrade() {
    const engine::DateTime now = engine::Clock::UtcNow();
    if ((now.Date() - _lastShowFreeUpgradeDate.Date()).Days() >= 1) {
        _lastShowFreeUpgradeDate = now;
        _freeUpgradeCount = 3;
    }
    return now >= _lastShowFreeUpgradeDate && _freeUpgradeCount > 0;
}

void PlayerInfo::UseFreeUpgrade() {
    _freeUpgradeCount -= 1;
    _lastShowFreeUpgradeDate = engine::Clock::UtcNow().AddSeconds(_freeUpgradeInterval);
}

// This can change state: CheckIfFreeUpgrade may refill the free upgrades on the way. If none is
// available, a power-up whose next tier has a positive price below the coin balance is enough.
bool PlayerInfo::CanIncreasePowerup() {
    // Only the first power-up below the top tier is looked at for a free upgrade.
    for (const auto& [type, tier] : _upgradeTiers)
        if (tier < 3) {
            if (CheckIfFreeUpgrade()) return true;
            break;
        }
    for (const auto& [type, tier] : _upgradeTiers) {
        auto it = Upgrades::upgrades.find(type);
        if (it == Upgrades::upgrades.end()) continue;
        const int price = it->second.getPrice(tier + 1);
        if (price > 0 && price < _amountOfCoins) return true;
    }
    return false;
}
