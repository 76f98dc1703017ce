/*
 * Keeps the counters, score and active power-ups of a run in one shared object and passes their
 * changes on to the tasks system. Most setters store the new value first, then raise an event or
 * report one step of task progress; zero counts as a reset and reports nothing. Distance becomes
 * score in CalculateScore, which remembers how far it has already counted. Power-ups enter through
 * RegisterPowerup, lose time in UpdatePowerupTimes and leave there, or all at once in
 * ClearPowerups. Reset puts the run's starting values in place.
 */
#include "run/GameStats.h"

#include "engine/Blocks.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "foundation/PlayerInfo.h"
#include "progression/Characters.h"
#include "progression/TasksManager.h"
#include "run/Game.h"
#include "world/Helmet.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace {
std::unique_ptr<GameStats>& instance() {
    static std::unique_ptr<GameStats> stats;
    return stats;
}

// The counter setters leave magnitude at 1, so one call is one step even when the value jumps:
// SetCoins going from 10 to 15 reports 1. The score code passes the points gained instead.
void report(TaskTarget target, int magnitude = 1) {
    TasksManager::Instance().PlayerDidThis(target, magnitude, -1);
}

// Used for streak targets, whose progress is lost when the forbidden act happens, and to restate
// the number of active power-ups from nothing.
void clear(TaskTarget target) {
    TasksManager::Instance().RemoveProgressForThis(target);
}

// These types get no duration lookup in RegisterPowerup; their timeLeft stays as ActiveProp
// initialises it.
bool isHeadstart(PropType type) {
    return type == PropType::headstart500 || type == PropType::headstart2000 || type == PropType::headstartLong ||
           type == PropType::headstart;
}
} // namespace

GameStats& GameStats::Instance() {
    auto& s = instance();
    if (!s) s = std::make_unique<GameStats>();
    return *s;
}

// The old object is destroyed here, so a reference or pointer taken earlier from Instance() must
// not be used afterwards; fetch it again.
void GameStats::ResetInstance() {
    instance() = std::make_unique<GameStats>();
}

// ---- Counters ----

void GameStats::SetCoins(int v) {
    _coins = v;
    OnCoinsChanged.Raise();
    if (v != 0) {
        report(TaskTarget::EarnCoin);
        clear(TaskTarget::NoCoinsWithoutScore);
    }
}

// Negative input is stored as 0. No event is raised here, so a caller that wants listeners told
// must raise OnScoreChanged itself, as CalculateScore does.
void GameStats::SetScore(int v) {
    _score = std::max(v, 0);
}

void GameStats::SetJumps(int v) {
    _jumps = v;
    OnJumpsChanged.Raise();
    if (v != 0) {
        report(TaskTarget::Jump);
        clear(TaskTarget::NoJumpsWithoutScore);
    }
}

void GameStats::SetRolls(int v) {
    _rolls = v;
    OnRollsChanged.Raise();
    if (v != 0) {
        report(TaskTarget::Roll);
        clear(TaskTarget::NoRollsWithoutScore);
    }
}

void GameStats::SetRollsLeftTrack(int v) {
    _rollsLeftTrack = v;
    if (v != 0) report(TaskTarget::RollLeft);
}

void GameStats::SetRollsCenterTrack(int v) {
    _rollsCenterTrack = v;
    if (v != 0) report(TaskTarget::RollCenter);
}

void GameStats::SetRollsRightTrack(int v) {
    _rollsRightTrack = v;
    if (v != 0) report(TaskTarget::RollRight);
}

void GameStats::SetChestPickups(int v) {
    // Setting the same count again neither raises the event nor gives task progress, unlike the
    // plain setters.
    if (v == _chestPickups) return;
    _chestPickups = v;
    OnChestsChanged.Raise();
    if (v != 0) report(TaskTarget::Chestes);
}

void GameStats::SetPickedUpPowerups(int v) {
    _pickedUpPowerups = v;
    if (v != 0) {
        PlayerInfo& profile = PlayerInfo::Instance();
        // The profile's count grows by one per call whatever v is, and Reset does not touch it.
        profile.stats()[Stat::PickupPowerup] = profile.stats()[Stat::PickupPowerup] + 1;
        report(TaskTarget::Powerups);
        clear(TaskTarget::NoPowerUpsWithoutScore);
    }
}

void GameStats::SetFlypackPickups(int v) {
    _flypackPickups = v;
    if (v != 0) {
        ReportOneOfEachPowerupIfApplicable(PropType::flypack);
        report(TaskTarget::Jetpack);
    } else {
        // Zero makes the type countable again for the one-of-each target, which is why Reset goes
        // through this setter instead of writing the field.
        ResetOneOfEach(PropType::flypack);
    }
}

void GameStats::SetSuperShoesPickups(int v) {
    _superShoesPickups = v;
    if (v != 0) {
        ReportOneOfEachPowerupIfApplicable(PropType::supershoes);
        report(TaskTarget::SuperSneakers);
    } else {
        ResetOneOfEach(PropType::supershoes);
    }
}

void GameStats::SetCoinMagnetsPickups(int v) {
    _coinMagnetsPickups = v;
    if (v != 0) {
        ReportOneOfEachPowerupIfApplicable(PropType::coinmagnet);
        report(TaskTarget::Magnets);
    } else {
        ResetOneOfEach(PropType::coinmagnet);
    }
}

void GameStats::SetDoubleMultiplierPickups(int v) {
    _doubleMultiplierPickups = v;
    if (v != 0) {
        ReportOneOfEachPowerupIfApplicable(PropType::doubleMultiplier);
        report(TaskTarget::DoubleMultiplier);
    } else {
        ResetOneOfEach(PropType::doubleMultiplier);
    }
}

void GameStats::SetPowerJumperPickups(int v) {
    _powerJumperPickups = v;
    if (v != 0) report(TaskTarget::PickUpPowerJumpers);
}

void GameStats::SetCoinsCoinMagnet(int v) {
    _coinsCoinMagnet = v;
    if (v != 0) report(TaskTarget::CoinsWithMagnet);
}

void GameStats::SetCoinsCollectedOnLeftTrack(int v) {
    _coinsCollectedOnLeftTrack = v;
    if (v != 0) report(TaskTarget::CollectCoinsLeftLane);
}

void GameStats::SetCoinsCollectedOnCenterTrack(int v) {
    _coinsCollectedOnCenterTrack = v;
    if (v != 0) report(TaskTarget::CollectCoinsCenterLane);
}

void GameStats::SetCoinsCollectedOnRightTrack(int v) {
    _coinsCollectedOnRightTrack = v;
    if (v != 0) report(TaskTarget::CollectCoinsRightLane);
}

void GameStats::SetCoinsInAir(int v) {
    _coinsInAir = v;
    if (v != 0) report(TaskTarget::EarnCoinWithoutTouchingGround);
}

void GameStats::SetCoinsWithFlypack(int v) {
    _allCoinsInFlypack = v;
    if (v != 0) report(TaskTarget::CoinsWithJetpack);
}

void GameStats::SetCoinsWithSpringJump(int v) {
    _coinsWithSpringJump = v;
    if (v != 0) report(TaskTarget::CollectCoinsWithPowerJumper);
}

void GameStats::SetCoinsWithHelmet(int v) {
    if (v == _coinsWithHelmet) return;
    _coinsWithHelmet = v;
    OnCoinsWithHelmetChanged.Raise();
}

void GameStats::SetSaveMeSymbolPickup(int v) {
    _saveMeSymbolPickup = v;
    if (v != 0) report(TaskTarget::PickupKeys);
}

void GameStats::SetBarrierHit(int v) {
    _barrierHit = v;
    if (v != 0) report(TaskTarget::CrashBarriers);
}

void GameStats::SetTrainHit(int v) {
    _trainHit = v;
    if (v != 0) report(TaskTarget::CrashTrains);
}

void GameStats::SetMovingTrainHit(int v) {
    _movingTrainHit = v;
    // Standing and moving hits are counted apart but feed the same task target; buses and cars
    // work the same way.
    if (v != 0) report(TaskTarget::CrashTrains);
}

void GameStats::SetBusHit(int v) {
    _busHit = v;
    if (v != 0) report(TaskTarget::CrashBuses);
}

void GameStats::SetMovingBusHit(int v) {
    _movingBusHit = v;
    if (v != 0) report(TaskTarget::CrashBuses);
}

void GameStats::SetCarHit(int v) {
    _carHit = v;
    if (v != 0) report(TaskTarget::CrashCars);
}

void GameStats::SetMovingCarHit(int v) {
    _movingCarHit = v;
    if (v != 0) report(TaskTarget::CrashCars);
}

void GameStats::SetFlowerBedHit(int v) {
    _flowerBedHit = v;
    if (v != 0) report(TaskTarget::CrashFlowerBeds);
}

void GameStats::SetJumpsOverTrains(int v) {
    _jumpsOverTrains = v;
    if (v != 0) report(TaskTarget::JumpTrain);
}

void GameStats::SetJumpsOverBuses(int v) {
    _jumpsOverBuses = v;
    if (v != 0) report(TaskTarget::JumpBus);
}

void GameStats::SetJumpsOverCars(int v) {
    _jumpsOverCars = v;
    if (v != 0) report(TaskTarget::JumpCar);
}

void GameStats::SetRollUnderBarrier(int v) {
    _rollUnderBarrier = v;
    // Rolling under and jumping over each advance their own target and the shared dodge target, so
    // one barrier gives two reports.
    if (v != 0) {
        report(TaskTarget::RollUnderBarriers);
        report(TaskTarget::DodgeBarriers);
    }
}

void GameStats::SetJumpBarrier(int v) {
    _jumpBarrier = v;
    if (v != 0) {
        report(TaskTarget::JumpBarriers);
        report(TaskTarget::DodgeBarriers);
    }
}

void GameStats::SetScoreBooster5Activated(bool on) {
    _scoreBooster5Activated = on;
    // Triggered after the flag is stored, so listeners that read it see the new state. It fires
    // even when the flag did not change.
    PlayerInfo::Instance().TriggerOnScoreMultiplierChanged();
}

void GameStats::SetScoreBooster10Activated(bool on) {
    _scoreBooster10Activated = on;
    PlayerInfo::Instance().TriggerOnScoreMultiplierChanged();
}

void GameStats::SetGameOverPlayLotteryCount(int v) {
    _gameOverPlayLotteryCount = v;
    // The first play is silent; the event comes with a count of 2 and again for each higher value
    // set.
    if (v >= 2) OnGameOverPlayLotteryCountIncreased.Raise();
}

void GameStats::ReportOneOfEachPowerupIfApplicable(PropType type) {
    // Checked before the type is marked, so a pickup made while the target is inactive does not
    // use up that type.
    if (!TasksManager::Instance().IsTaskTargetActive(TaskTarget::OneOfEachPowerup)) return;
    auto it = taskEachPowerupPickupStatus.find(type);
    // A type without an entry is ignored, and a marked one counts once until it is reset: flypack,
    // flypack, supershoes gives two reports.
    if (it == taskEachPowerupPickupStatus.end() || it->second) return;
    it->second = true;
    report(TaskTarget::OneOfEachPowerup);
}

void GameStats::ResetOneOfEach(PropType type) {
    taskEachPowerupPickupStatus[type] = false;
}

// ---- Power-up timers ----

void GameStats::ReportActivePowerups() {
    // The report adds to the progress, so the old number has to go first. With 2 active and then
    // 3, leaving this out would give 5 instead of 3.
    clear(TaskTarget::ActivePowerups);
    report(TaskTarget::ActivePowerups, static_cast<int>(listOfActivePowerups.size()));
}

// Keeps at most one entry per type: picking up a type again replaces its entry and starts a full
// duration. The returned object is the one whose timeLeft is counted down; an object from an
// earlier pickup of that type no longer changes.
std::shared_ptr<ActiveProp> GameStats::RegisterPowerup(PropType type) {
    // From the block pools: a run picks up a power-up every few seconds.
    auto prop = std::allocate_shared<ActiveProp>(engine::BlockAllocator<ActiveProp>());
    prop->type = type;
    prop->timeActivated = engine::Time::time();
    if (!isHeadstart(type)) {
        try {
            prop->timeLeft = PlayerInfo::Instance().GetPowerupDuration(type);
        } catch (const std::exception& e) {
            // An upgrade tier beyond the duration list is a data error; the power-up then lasts no time.
            engine::Log::Error("No duration for the upgrade tier of " + std::string(engine::EnumToString(type)) + ": " +
                               e.what());
            // The entry is still listed, and the first unpaused update with a positive step takes
            // it below zero.
            prop->timeLeft = 0;
        }
    }
    // Walking backwards keeps the indices still to be visited valid after an erase.
    for (size_t i = listOfActivePowerups.size(); i-- > 0;)
        if (listOfActivePowerups[i]->type == type) listOfActivePowerups.erase(listOfActivePowerups.begin() + i);
    AddScoreForPickup(type);
    listOfActivePowerups.push_back(prop);
    ReportActivePowerups();
    return prop;
}

void GameStats::UpdatePowerupTimes(float deltaTime) {
    // Pausing also holds the helmet's cooling, which runs on the same timer.
    if (_pausePowerups) return;
    Game* game = Game::Instance();
    const bool highMode = game && (game->IsInFlypackMode() || game->IsInSpringJumpMode() || game->IsInBoundJumpMode());
    const bool flypackMode = game && game->IsInFlypackMode();
    for (size_t i = listOfActivePowerups.size(); i-- > 0;) {
        if (i >= listOfActivePowerups.size()) continue; // a listener shortened the list
        // The copy keeps the power-up alive if a listener removes it from the list during this
        // pass.
        std::shared_ptr<ActiveProp> prop = listOfActivePowerups[i];
        // Helmet and super shoes lose no time while the runner is in a flypack, spring jump or
        // bound jump.
        if (highMode && (prop->type == PropType::helmet || prop->type == PropType::supershoes)) continue;
        prop->timeLeft -= deltaTime;
        if (prop->timeLeft >= 0) continue;
        // The flypack's entry outlives its time until the mode itself has ended; timeLeft goes on
        // falling below zero meanwhile.
        if (prop->type == PropType::flypack && flypackMode) continue;
        if (prop->type == PropType::helmet) {
            const float d = Helmet::Instance().WaitForParticlesDelay + PlayerInfo::Instance().GetHelmCoolDown();
            // Below zero, timeLeft measures the cooling, and listeners get a share falling from 1
            // to 0. With d = 4, a timeLeft of -1 raises 0.75, and at -4 the helmet is reset and
            // removed. A d of 0 never reaches the division.
            if (prop->timeLeft > -d) {
                OnHelmetInCooling.Raise(prop->timeLeft / d + 1);
                continue;
            }
            Helmet::Instance().HardReset();
        }
        // Searched afresh because the calls above may have changed the list, so i may no longer
        // point at this entry.
        auto it = std::find(listOfActivePowerups.begin(), listOfActivePowerups.end(), prop);
        if (it != listOfActivePowerups.end()) listOfActivePowerups.erase(it);
        ReportActivePowerups();
    }
}

// Sets the time to zero instead of erasing the entry, so the next updates still take the helmet
// through its cooling and HardReset.
void GameStats::RemoveHoverHelmPowerup() {
    for (auto& prop : listOfActivePowerups)
        if (prop->type == PropType::helmet) prop->timeLeft = 0;
}

// Drops the entries at once, without the helmet's cooling or HardReset.
void GameStats::ClearPowerups() {
    listOfActivePowerups.clear();
    clear(TaskTarget::ActivePowerups);
}

// ---- Score ----

void GameStats::CalculateScore() {
    // Nothing is scored until meters passes the mark already counted, so a standstill or a smaller
    // value gives no points.
    if (!(_metersLastUsedForScore < meters)) return;
    const float gained = meters - _metersLastUsedForScore;
    _metersLastUsedForScore = meters;
    // The cast drops the fraction: 2.5 metres at multiplier 3 give 7 points.
    const int add = static_cast<int>(gained * static_cast<float>(PlayerInfo::Instance().scoreMultiplier()));
    SetScore(_score + add);
    report(TaskTarget::Score, add);
    report(TaskTarget::NoCoinsWithoutScore, add);
    report(TaskTarget::NoRollsWithoutScore, add);
    report(TaskTarget::NoJumpsWithoutScore, add);
    // A helmet alone does not stop progress on the target for scoring without power-ups; another
    // active type does.
    if (listOfActivePowerups.empty() ||
        (listOfActivePowerups.size() == 1 && listOfActivePowerups[0]->type == PropType::helmet))
        report(TaskTarget::NoPowerUpsWithoutScore, add);
    if (_scoreBooster5Activated) report(TaskTarget::ScoreWithScorebooster, add);
    OnScoreChanged.Raise();
}

// Types not named in the switch, such as the helmet and the headstarts, earn nothing. Chests and
// letters score like power-ups but still advance the target for scoring without them.
void GameStats::AddScoreForPickup(PropType type) {
    bool powerup = false;
    switch (type) {
    case PropType::chest:
    case PropType::letters:
        break;
    case PropType::flypack:
    case PropType::supershoes:
    case PropType::coinmagnet:
    case PropType::doubleMultiplier:
        powerup = true;
        break;
    default:
        return;
    }
    // With a multiplier of 4 a pickup is worth 120 points.
    const int add = 30 * PlayerInfo::Instance().scoreMultiplier();
    SetScore(_score + add);
    report(TaskTarget::Score, add);
    report(TaskTarget::NoCoinsWithoutScore, add);
    report(TaskTarget::NoRollsWithoutScore, add);
    report(TaskTarget::NoJumpsWithoutScore, add);
    if (!powerup) report(TaskTarget::NoPowerUpsWithoutScore, add);
}

// Only computes a value and leaves the score alone: 10 coins at a raw multiplier of 3 give 60.
int GameStats::CoinToScoreConversion(int coins) {
    return coins * PlayerInfo::Instance().rawMultiplier() * 2;
}

// The distance itself stays, so unless meters is zeroed too, the next CalculateScore counts it
// from the start again.
void GameStats::ResetScore() {
    _score = 0;
    _metersLastUsedForScore = 0;
}

// Setters are used where listeners or the one-of-each marks must follow, plain writes elsewhere.
// Events fire midway: when OnCoinsChanged is raised, jumps, rolls and meters still hold the
// previous run's values.
void GameStats::Reset() {
    ClearPowerups();
    listOfActivePowerups.reserve(16); // every power-up at once
    _score = 0;
    _metersLastUsedForScore = 0;
    SetCoins(0);
    _coinsCoinMagnet = 0;
    SetCoinsWithHelmet(0);
    _allCoinsInFlypack = 0;
    SetScoreBooster5Activated(false);
    SetScoreBooster10Activated(false);
    _jumps = 0;
    OnJumpsChanged.Raise();
    // Must go back together with _metersLastUsedForScore; a mark left at 500 would hold back the
    // score for the next run's first 500 metres.
    meters = 0;
    _rolls = 0;
    OnRollsChanged.Raise();
    _rollsCenterTrack = _rollsLeftTrack = _rollsRightTrack = 0;
    _rollUnderBarrier = _jumpBarrier = _barrierHit = 0;
    _trainHit = _busHit = _carHit = _flowerBedHit = _movingTrainHit = _movingBusHit = _movingCarHit = 0;
    _jumpsOverTrains = _jumpsOverBuses = _jumpsOverCars = 0;
    trackChanges = jumpHighBarrier = fallIntoWater = 0;
    SetFlypackPickups(0);
    SetSuperShoesPickups(0);
    SetCoinMagnetsPickups(0);
    _chestPickups = 0;
    _pickedUpPowerups = 0;
    SetDoubleMultiplierPickups(0);
    _gameOverPlayLotteryCount = 0;
    // A character missing from the catalogue has no free revives.
    int freeRevives = 0;
    if (CharacterDatabase* db = Characters::Database())
        if (const CharacterData* data = db->GetCharacterData(PlayerInfo::Instance().currentCharacter()))
            freeRevives = data->freeReviveCount;
    // Starts at the selected character's free revives, or 0 when the catalogue or the character is
    // not found.
    _reviveCount = freeRevives;
}
