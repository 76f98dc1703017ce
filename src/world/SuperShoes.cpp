/*
 * Runs the super-shoes power-up as one routine. Begain registers the timer, gives the character
 * the higher jump, the shoe model and the magnet, waits until the time is up or stop_ changes, and
 * then takes them back. Pause and Resume touch only the look and the paused flag. Begain looks the
 * scene objects up again once InvalidateCache has dropped them.
 */
#include "world/SuperShoes.h"

#include "foundation/AudioPlayer.h"
#include "run/Character.h"
#include "run/CharacterModel.h"
#include "run/CharacterRendering.h"
#include "run/GameStats.h"
#include "world/LongMagnet.h"

SuperShoes& SuperShoes::Instance() {
    static SuperShoes instance;
    return instance;
}

void SuperShoes::ResetInstance() {
    SuperShoes& s = Instance();
    s.InvalidateCache();
    s.Powerup.reset();
    s.current_.reset();
    s.paused_ = false;
    s.stop_ = StopFlag::DONT_STOP;
    s.isActive_ = false;
}

void SuperShoes::InvalidateCache() {
    character.reset();
    characterModel.reset();
    characterRendering.reset();
    longMagnet.reset();
}

void SuperShoes::LookUp() {
    character = Character::Instance();
    if (!character) return;
    characterRendering = CharacterRendering::Instance();
    // The presentation hands its model to the character; the two always name the same one.
    characterModel = character->characterModel;
    longMagnet = character->GetComponentInChildren<LongMagnet>(true);
}

void SuperShoes::SetShoeModel(bool on) {
    if (!characterModel) return;
    if (on)
        characterModel->AddSuperShoesModel();
    else
        characterModel->RemoveSuperShoesModel();
}

engine::StepRoutine SuperShoes::Begain() {
    if (!(character && characterModel)) LookUp();
    // Without a model nothing is registered or counted, and neither event is raised.
    if (!characterModel) co_return;

    GameStats& stats = GameStats::Instance();
    stats.SetPickedUpPowerups(stats.pickedUpPowerups() + 1);
    Powerup = stats.RegisterPowerup(PropType::supershoes);
    paused_ = false;
    stop_ = StopFlag::DONT_STOP;
    if (character) character->isJumpingHigher = true;
    paused_ = false;
    if (character && character->isStumbling) character->StopStumble();
    SetShoeModel(true);
    isActive_ = true;
    if (longMagnet) longMagnet->Activate();
    OnSwitchToSuperShoes.Raise();
    stop_ = StopFlag::DONT_STOP;

    while (Powerup && Powerup->timeLeft > 0 && stop_ == StopFlag::DONT_STOP)
        co_await engine::NextFrame{};

    SetShoeModel(false);
    isActive_ = false;
    if (longMagnet) longMagnet->Deactivate();
    // The sound belongs to a timer that ran out; a stop through stop_ with time left is silent.
    if (Powerup && Powerup->timeLeft <= 0)
        if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound("fenwa_Kq_powerDown", true);
    if (character) character->isJumpingHigher = false;
    SuperShoesOnStop.Raise();
}

void SuperShoes::Pause() {
    paused_ = true;
    SetShoeModel(false);
}

void SuperShoes::Resume() {
    paused_ = false;
    // After StopUse or the end of the routine the shoes must not come back on.
    if (isActive_) SetShoeModel(true);
}

void SuperShoes::Reset() {
    paused_ = false;
    if (character) character->isJumpingHigher = false;
}

void SuperShoes::StopUse() {
    // Begain keeps waiting on its timer; clearing the flag also keeps Resume from showing the
    // shoes again.
    isActive_ = false;
    SetShoeModel(false);
}
