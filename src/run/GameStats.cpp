#include "run/GameStats.h"

#include "foundation/PlayerInfo.h"

GameStats& GameStats::Instance() {
    static GameStats instance;
    return instance;
}

void GameStats::SetScoreBooster5Activated(bool on) {
    _scoreBooster5Activated = on;
    PlayerInfo::Instance().TriggerOnScoreMultiplierChanged();
}

void GameStats::SetScoreBooster10Activated(bool on) {
    _scoreBooster10Activated = on;
    PlayerInfo::Instance().TriggerOnScoreMultiplierChanged();
}
