#pragma once
// On the running character: turns its moves, passes, crashes and stumbles into the run's statistics, and
// stumbles against named obstacles into mission events.

#include "engine/Component.h"
#include "engine/Event.h"
#include "progression/TaskTarget.h"

#include <string>
#include <vector>

class Character;
class GameStats;

class CharacterStats : public engine::Behaviour {
public:
    void Start() override;

    // The mission event of a stumble against a collider of that name (exact spelling); none for the sides.
    static TaskTarget StumbleTarget(const std::string& colliderName);

    Character* character = nullptr;
    GameStats* stats = nullptr;

private:
    std::vector<engine::Subscription> subs_;
};
