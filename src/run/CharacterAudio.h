#pragma once
// The runner's own sounds: lane change, jump, roll, landing and stumbles, the turbo head start and the score
// booster, with vibration for stumbles and the booster.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "run/Character.h"

#include <map>
#include <string>

class Game;
class Helmet;

// On the runner's object; works through its subscriptions, set up once before its first frame.
class CharacterAudio : public engine::Behaviour {
public:
    engine::Ref<Character> character;
    engine::Ref<Game> game;
    Helmet* helmet = nullptr;
    std::map<Character::StumbleType, std::string> stumbleClips{{Character::StumbleType::Normal, "fenwa_Kq_stumble"},
                                                               {Character::StumbleType::Bush, "fenwa_Kq_stumble_bush"},
                                                               {Character::StumbleType::Side, "fenwa_Kq_stumble_side"}};

    void Start() override;
    void OnDestroy() override;

    void OnChangeTrack();
    void OnJump();
    void OnRoll();
    void OnLanding();
    void OnStumble(Character::StumbleType type);
    void OnTurboHeadstart();
    void OnScoreBoostActivated();

private:
    engine::Subscriptions subscriptions_;
};
