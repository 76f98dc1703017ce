#pragma once
// Everything counted during one run: coins, score and metres, the counters that feed the missions, and the
// active power-up timers with their count-down.

#include "engine/Event.h"
#include "progression/PropType.h"
#include "run/ActiveProp.h"

#include <map>
#include <memory>
#include <vector>

// The run's statistics, one instance made on first use and kept for the application's life; Reset at each intro.
// Counters are written through setters, which report to the missions; every writer adds one (x := x + 1).
class GameStats {
public:
    static GameStats& Instance();

    engine::Event<> OnCoinsChanged;
    engine::Event<> OnGameOverPlayLotteryCountIncreased;
    engine::Event<> OnScoreChanged;
    engine::Event<> OnJumpsChanged;
    engine::Event<> OnRollsChanged;
    engine::Event<> OnChestsChanged;
    engine::Event<> OnCoinsWithHelmetChanged;
    // Board cool-down progress, 1 at its start down to 0.
    engine::Event<float> OnHelmetInCooling;

    // Whole metres run, written every frame by Game::UpdateMeters.
    float meters = 0;
    // Counted by the character's statistics without a notice.
    int trackChanges = 0;
    int jumpHighBarrier = 0;
    int fallIntoWater = 0;
    // Super chests picked up in this run; written straight, with no report.
    int superChestPickups = 0;

    // ---- Counters (getter, setter) ----
    int coins() const { return _coins; }
    void SetCoins(int v);
    int score() const { return _score; }
    // Never below 0.
    void SetScore(int v);
    int jumps() const { return _jumps; }
    void SetJumps(int v);
    int rolls() const { return _rolls; }
    void SetRolls(int v);
    int rollsLeftTrack() const { return _rollsLeftTrack; }
    void SetRollsLeftTrack(int v);
    int rollsCenterTrack() const { return _rollsCenterTrack; }
    void SetRollsCenterTrack(int v);
    int rollsRightTrack() const { return _rollsRightTrack; }
    void SetRollsRightTrack(int v);
    // One bit per chest: the chest with track chest index i adds 2^(i-1).
    int chestPickups() const { return _chestPickups; }
    void SetChestPickups(int v);
    int pickedUpPowerups() const { return _pickedUpPowerups; }
    void SetPickedUpPowerups(int v);
    int flypackPickups() const { return _flypackPickups; }
    void SetFlypackPickups(int v);
    int superShoesPickups() const { return _superShoesPickups; }
    void SetSuperShoesPickups(int v);
    int coinMagnetsPickups() const { return _coinMagnetsPickups; }
    void SetCoinMagnetsPickups(int v);
    int doubleMultiplierPickups() const { return _doubleMultiplierPickups; }
    void SetDoubleMultiplierPickups(int v);
    int powerJumperPickups() const { return _powerJumperPickups; }
    void SetPowerJumperPickups(int v);
    int coinsCoinMagnet() const { return _coinsCoinMagnet; }
    void SetCoinsCoinMagnet(int v);
    int coinsCollectedOnLeftTrack() const { return _coinsCollectedOnLeftTrack; }
    void SetCoinsCollectedOnLeftTrack(int v);
    int coinsCollectedOnCenterTrack() const { return _coinsCollectedOnCenterTrack; }
    void SetCoinsCollectedOnCenterTrack(int v);
    int coinsCollectedOnRightTrack() const { return _coinsCollectedOnRightTrack; }
    void SetCoinsCollectedOnRightTrack(int v);
    int coinsInAir() const { return _coinsInAir; }
    void SetCoinsInAir(int v);
    // Writes allCoinsInFlypack.
    int coinsWithFlypack() const { return _allCoinsInFlypack; }
    void SetCoinsWithFlypack(int v);
    int coinsWithSpringJump() const { return _coinsWithSpringJump; }
    void SetCoinsWithSpringJump(int v);
    int coinsWithHelmet() const { return _coinsWithHelmet; }
    void SetCoinsWithHelmet(int v);
    // Keys picked up.
    int saveMeSymbolPickup() const { return _saveMeSymbolPickup; }
    void SetSaveMeSymbolPickup(int v);
    int barrierHit() const { return _barrierHit; }
    void SetBarrierHit(int v);
    int trainHit() const { return _trainHit; }
    void SetTrainHit(int v);
    int movingTrainHit() const { return _movingTrainHit; }
    void SetMovingTrainHit(int v);
    int busHit() const { return _busHit; }
    void SetBusHit(int v);
    int movingBusHit() const { return _movingBusHit; }
    void SetMovingBusHit(int v);
    int carHit() const { return _carHit; }
    void SetCarHit(int v);
    int movingCarHit() const { return _movingCarHit; }
    void SetMovingCarHit(int v);
    int flowerBedHit() const { return _flowerBedHit; }
    void SetFlowerBedHit(int v);
    int jumpsOverTrains() const { return _jumpsOverTrains; }
    void SetJumpsOverTrains(int v);
    int jumpsOverBuses() const { return _jumpsOverBuses; }
    void SetJumpsOverBuses(int v);
    int jumpsOverCars() const { return _jumpsOverCars; }
    void SetJumpsOverCars(int v);
    int rollUnderBarrier() const { return _rollUnderBarrier; }
    void SetRollUnderBarrier(int v);
    int jumpBarrier() const { return _jumpBarrier; }
    void SetJumpBarrier(int v);
    bool scoreBooster5Activated() const { return _scoreBooster5Activated; }
    // Store, then always let the profile announce the new multiplier.
    void SetScoreBooster5Activated(bool on);
    bool scoreBooster10Activated() const { return _scoreBooster10Activated; }
    void SetScoreBooster10Activated(bool on);
    // Prize-wheel spins on this run's game-over screen; from 2 on each write raises the event.
    int gameOverPlayLotteryCount() const { return _gameOverPlayLotteryCount; }
    void SetGameOverPlayLotteryCount(int v);
    // Free revives left in this run.
    int reviveCount() const { return _reviveCount; }
    void SetReviveCount(int v) { _reviveCount = v; }
    int allCoinsInFlypack() const { return _allCoinsInFlypack; }
    void SetAllCoinsInFlypack(int v) { _allCoinsInFlypack = v; }
    // The power-up count-down stands still (after a crash).
    bool PAUSEPOWERUPS() const { return _pausePowerups; }
    void SetPAUSEPOWERUPS(bool on) { _pausePowerups = on; }
    float metersLastUsedForScore() const { return _metersLastUsedForScore; }

    // ---- Power-up timers ----
    // Starts a timer of the player's upgrade tier (head starts: 0), replacing any timer of the same kind.
    std::shared_ptr<ActiveProp> RegisterPowerup(PropType type);
    // Counts the timers down; called once per frame by the run controller.
    void UpdatePowerupTimes(float deltaTime);
    // Every board timer to 0: it goes into its cool-down.
    void RemoveHoverHelmPowerup();
    void ClearPowerups();
    // The list itself (the in-run power-up bars read it).
    std::vector<std::shared_ptr<ActiveProp>>& GetActivePowerups() { return listOfActivePowerups; }

    // ---- Score ----
    // Turns the metres gained since the last call into score.
    void CalculateScore();
    void AddScoreForPickup(PropType type);
    static int CoinToScoreConversion(int coins);
    void ResetScore();
    // Clears the run; called at each intro.
    void Reset();

    // Tests: a fresh statistics object in place of the single one.
    static void ResetInstance();

private:
    void ReportOneOfEachPowerupIfApplicable(PropType type);
    void ResetOneOfEach(PropType type);
    void ReportActivePowerups();

    int _reviveCount = 0;
    int _allCoinsInFlypack = 0;
    int _barrierHit = 0;
    int _coinsCollectedOnLeftTrack = 0;
    int _coinsCollectedOnCenterTrack = 0;
    int _coinsCollectedOnRightTrack = 0;
    int _coinMagnetsPickups = 0;
    int _coinsCoinMagnet = 0;
    int _coinsInAir = 0;
    int _coinsWithSpringJump = 0;
    int _coinsWithHelmet = 0;
    int _rollUnderBarrier = 0;
    int _jumpBarrier = 0;
    int _doubleMultiplierPickups = 0;
    int _flypackPickups = 0;
    int _superShoesPickups = 0;
    int _jumps = 0;
    int _rolls = 0;
    std::vector<std::shared_ptr<ActiveProp>> listOfActivePowerups;
    float _metersLastUsedForScore = 0;
    std::map<PropType, bool> taskEachPowerupPickupStatus;
    int _trainHit = 0;
    int _busHit = 0;
    int _carHit = 0;
    int _flowerBedHit = 0;
    int _movingTrainHit = 0;
    int _movingBusHit = 0;
    int _movingCarHit = 0;
    int _jumpsOverTrains = 0;
    int _jumpsOverBuses = 0;
    int _jumpsOverCars = 0;
    int _chestPickups = 0;
    int _pickedUpPowerups = 0;
    int _powerJumperPickups = 0;
    int _rollsLeftTrack = 0;
    int _rollsCenterTrack = 0;
    int _rollsRightTrack = 0;
    int _saveMeSymbolPickup = 0;
    int _score = 0;
    bool _scoreBooster5Activated = false;
    bool _scoreBooster10Activated = false;
    int _coins = 0;
    bool _pausePowerups = false;
    int _gameOverPlayLotteryCount = 0;
};
