#include "world/DoubleScoreMultiplier.h"

#include "run/GameStats.h"

DoubleScoreMultiplier& DoubleScoreMultiplier::Instance() {
    static DoubleScoreMultiplier instance;
    return instance;
}

void DoubleScoreMultiplier::ResetInstance() {
    DoubleScoreMultiplier& s = Instance();
    s.Powerup.reset();
    s.current_.reset();
    s.paused_ = false;
    s.stop_ = StopFlag::DONT_STOP;
}

engine::StepRoutine DoubleScoreMultiplier::Begain() {
    Powerup = GameStats::Instance().RegisterPowerup(PropType::doubleMultiplier);
    paused_ = false;
    stop_ = StopFlag::DONT_STOP;
    while (Powerup->timeLeft > 0 && stop_ == StopFlag::DONT_STOP) co_await engine::NextFrame{};
}
