#include "run/StageMenuSequence.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/anim/AnimationClip.h"
#include "foundation/AnimatorAdapter.h"
#include "run/Character.h"
#include "run/CharacterModel.h"
#include "run/Game.h"

ENGINE_REGISTER_COMPONENT(LoopMode);
ENGINE_REGISTER_COMPONENT(OrderMode);
ENGINE_REGISTER_COMPONENT(RandomMode);

void StageMenuSequence::describe(engine::Fields& f) {
    f("anim", anim)("followStage", followStage);
}

void StageMenuSequence::Start() {
    if (!followStage) return;
    if (Game* game = Game::Instance()) {
        stage_ += game->OnStageMenuSequence.Subscribe([this] { StartPlayIdleRummagesAnimation(); });
        stage_ += game->OnIntroRun.Subscribe([this] {
            OnNewGameStart();
            StopPlayIdleRummagesAnimation();
        });
    }
}

void StageMenuSequence::Update() {
    if (followStage) OnUpdate();
}

void StageMenuSequence::OnDestroy() {
    stage_.Clear();
}

void StageMenuSequence::StartPlayIdleRummagesAnimation() {
    if (anim)
        for (const Clip& c : Clips())
            if (c) (*anim)[c->name];
    Prepare();
    animationRoutine = Play();
    OnUpdate();
}

void StageMenuSequence::OnUpdate() {
    if (animationRoutine && animationRoutine.step()) animationRoutine.reset();
}

void StageMenuSequence::StopPlayIdleRummagesAnimation() {
    if (anim)
        for (const Clip& c : Clips())
            if (c) anim->RemoveClip(c->name);
    CleanUp();
    isPlay = false;
    animationTime = 0;
}

void StageMenuSequence::OnNewGameStart() {
    isPlay = false;
    animationTime = 0;
}

engine::StepRoutine StageMenuSequence::Play() {
    isPlay = true;
    OnFirstStep();
    while (true) {
        // A clip boundary.
        if (!isPlay) {
            OnRoutineEnd();
            co_return;
        }
        Clip clip = NextClip();
        if (clip && anim) anim->Play(clip->name, 0);
        animationTime = clip ? clip->length() : 0.0f;
        // The countdown: this step and the following ones until it has run out.
        while (true) {
            if (animationTime > 0) animationTime -= engine::Time::deltaTime();
            const bool due = animationTime <= 0;
            co_await engine::NextFrame{};
            if (due) break;
        }
    }
}

void LoopMode::describe(engine::Fields& f) {
    StageMenuSequence::describe(f);
    f("loopClip", loopClip);
}

void OrderMode::describe(engine::Fields& f) {
    StageMenuSequence::describe(f);
    f("orders", orders);
}

StageMenuSequence::Clip OrderMode::NextClip() {
    if (orders.empty()) return nullptr;
    selectIndex = std::clamp(selectIndex + 1, 0, static_cast<int>(orders.size()) - 1);
    return orders[selectIndex];
}

void RandomMode::describe(engine::Fields& f) {
    StageMenuSequence::describe(f);
    f("idelRummages", idelRummages);
}

void RandomMode::Start() {
    if (!anim)
        if (Character* runner = Character::Instance())
            if (runner->characterModel) anim = runner->characterModel->GetAnimation();
    StageMenuSequence::Start();
}

void RandomMode::Prepare() {
    selectClip = nullptr;
    // A rebuilt runner model leaves the old adapter behind.
    if (!anim)
        if (Character* runner = Character::Instance())
            if (runner->characterModel) anim = runner->characterModel->GetAnimation();
    if (Character* runner = Character::Instance())
        runner->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
}

StageMenuSequence::Clip RandomMode::NextClip() {
    candidates_.clear();
    for (const Clip& c : idelRummages)
        if (c && c != selectClip) candidates_.push_back(c);
    if (candidates_.empty()) {
        if (!selectClip && !idelRummages.empty()) selectClip = idelRummages.front();
        return selectClip;
    }
    selectClip = candidates_[engine::Random::Range(0, static_cast<int>(candidates_.size()))];
    return selectClip;
}
