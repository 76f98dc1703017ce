#include "world/CoinMagnet.h"

#include "run/GameStats.h"

CoinMagnet& CoinMagnet::Instance() {
    static CoinMagnet instance;
    return instance;
}

void CoinMagnet::ResetInstance() {
    CoinMagnet& s = Instance();
    s.Powerup.reset();
    s.current_.reset();
    s.paused_ = false;
    s.stop_ = StopFlag::DONT_STOP;
    s.isActive_ = false;
}

engine::StepRoutine CoinMagnet::Begain() {
    Powerup = GameStats::Instance().RegisterPowerup(PropType::coinmagnet);
    paused_ = false;
    stop_ = StopFlag::DONT_STOP;
    isActive_ = true;
    while (Powerup->timeLeft > 0 && stop_ == StopFlag::DONT_STOP) co_await engine::NextFrame{};
    isActive_ = false;
}
