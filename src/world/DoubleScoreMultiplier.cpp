/*
 * Runs the double score as a routine: it raises the profile's flag, waits frame by frame on the
 * registered timer, and lowers the flag when the time or a stop ends the wait.
 */
#include "world/DoubleScoreMultiplier.h"

#include "foundation/AudioPlayer.h"
#include "foundation/PlayerInfo.h"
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

void DoubleScoreMultiplier::Reset() {
    paused_ = false;
    PlayerInfo::Instance().SetDoubleScore(false);
}

engine::StepRoutine DoubleScoreMultiplier::Begain() {
    GameStats& stats = GameStats::Instance();
    stats.SetPickedUpPowerups(stats.pickedUpPowerups() + 1);
    paused_ = false;
    // The instance is shared between runs, so a stop left from an earlier one would end the loop
    // below at once.
    stop_ = StopFlag::DONT_STOP;
    Powerup = stats.RegisterPowerup(PropType::doubleMultiplier);
    PlayerInfo::Instance().SetDoubleScore(true);
    while (Powerup && Powerup->timeLeft > 0 && stop_ == StopFlag::DONT_STOP)
        co_await engine::NextFrame{};
    PlayerInfo::Instance().SetDoubleScore(false);
    // A routine stopped with time left ends silently; only a timer that ran out plays the sound.
    if (Powerup && Powerup->timeLeft <= 0)
        if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound("fenwa_Kq_powerDown", true);
}
