#include "run/TopMenuAnimations.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/anim/Animation.h"
#include "run/Boss.h"
#include "run/Character.h"
#include "run/PointAnimationCtrl.h"
#include "run/PointsManager.h"

ENGINE_REGISTER_COMPONENT(TopMenuAnimations);

void TopMenuAnimations::describe(engine::Fields& f) {
    f("managers", managers)("player", player)("enemy", enemy)("enableNPCPerformance", enableNPCPerformance);
}

void TopMenuAnimations::bindActors() {
    if (player && !player->trans)
        if (Character* runner = Character::Instance()) player->trans = runner->transform();
    Boss* boss = Boss::Instance();
    if (!enemy || !boss) return;
    if (!enemy->trans) enemy->trans = boss->transform();
    if (!enemy->targetAnim) enemy->targetAnim = enemy->GetComponent<PointAnimationCtrl>();
    if (PointAnimationCtrl* channel = enemy->targetAnim.get()) {
        if (!channel->anim) channel->anim = boss->guardAnimation;
        // The other chasers mirror the guard's clips on their own clip-list components.
        if (!channel->follow) channel->follow = boss->GetComponentInChildren<engine::Animation>(true);
    }
}

void TopMenuAnimations::StartPlayIdleRummagesAnimation() {
    SetEnabled(true);
    bindActors();
    if (enableNPCPerformance)
        for (auto& m : managers)
            if (m) m->Play();
    if (player) player->Play();
    if (enemy) enemy->Play();
}

void TopMenuAnimations::StopPlayIdleRummagesAnimation() {
    SetEnabled(false);
    if (enableNPCPerformance)
        for (auto& m : managers)
            if (m) m->OnStop();
    if (player) player->OnStop();
    if (enemy) enemy->OnStop();
}

void TopMenuAnimations::OnNewGameStart() {
    if (enableNPCPerformance)
        for (auto& m : managers)
            if (m) m->BreakLoop();
    if (player) player->StartIntroMovement();
    if (enemy) {
        if (enemy->targetAnim) enemy->targetAnim->introModeActive = true;
        enemy->BreakLoop();
    }
}

void TopMenuAnimations::Continue() {
    if (!enableNPCPerformance) return;
    for (auto& m : managers)
        if (m) m->SetWait(false);
}

uint64_t TopMenuAnimations::AddPlayerOnStopEvent(Action action) {
    return player ? player->onStop.Add(std::move(action)) : 0;
}

uint64_t TopMenuAnimations::AddEnemyOnStopEvent(Action action) {
    return enemy ? enemy->onStop.Add(std::move(action)) : 0;
}

void TopMenuAnimations::RemovePlayerOnStopEvent(uint64_t id) {
    if (player && id) player->onStop.Remove(id);
}

void TopMenuAnimations::RemoveEnemyOnStopEvent(uint64_t id) {
    if (enemy && id) enemy->onStop.Remove(id);
}
