#include "world/SuperShoes.h"

#include "run/GameStats.h"

SuperShoes& SuperShoes::Instance() {
    static SuperShoes instance;
    return instance;
}

void SuperShoes::ResetInstance() {
    SuperShoes& s = Instance();
    s.Powerup.reset();
    s.current_.reset();
    s.paused_ = false;
    s.stop_ = StopFlag::DONT_STOP;
    s.isActive_ = false;
}

engine::StepRoutine SuperShoes::Begain() {
    Powerup = GameStats::Instance().RegisterPowerup(PropType::supershoes);
    paused_ = false;
    stop_ = StopFlag::DONT_STOP;
    isActive_ = true;
    while (Powerup->timeLeft > 0 && stop_ == StopFlag::DONT_STOP) co_await engine::NextFrame{};
    isActive_ = false;
}

void SuperShoes::StopUse() {
    isActive_ = false;
    stop_ = StopFlag::STOP_NO_ENDING;
}
