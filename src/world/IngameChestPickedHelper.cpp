/*
 * Runs the chest notice as a routine: the icon plays over the old count, then the background plays
 * over the new one, and the panel hides. Alongside the clips a timer runs towards delay, and
 * OnPickedChest is raised when it gets there, even if the panel is already hidden. Show restarts
 * everything, so a notice cut short before its delay never raises its event.
 */
#include "world/IngameChestPickedHelper.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/ParticleSystem.h"
#include "run/GameStats.h"
#include "widgets/UILabel.h"

#include <bit>
#include <cstdint>
#include <string>

ENGINE_REGISTER_COMPONENT(IngameChestPickedHelper);

engine::Event<>& IngameChestPickedHelper::OnPickedChest() {
    static engine::Event<> event;
    return event;
}

int IngameChestPickedHelper::CountChests(int chestPickups) {
    if (chestPickups < 0) return 0;
    // Each set bit is one chest: 11 is binary 1011 and counts as 3.
    return std::popcount(static_cast<uint32_t>(chestPickups) & 0x7fffffffu);
}

void IngameChestPickedHelper::describe(engine::Fields& f) {
    f("parent", parent)("iconAnim", iconAnim)("followPs", followPs)("bgAnim", bgAnim)("numberLbl", numberLbl);
    f("delay", delay);
}

void IngameChestPickedHelper::Awake() {
    Hide();
}

void IngameChestPickedHelper::Hide() {
    if (parent) parent->SetActive(false);
}

void IngameChestPickedHelper::SetLabel(int n) {
    if (numberLbl) numberLbl->SetText("x" + std::to_string(n));
}

void IngameChestPickedHelper::Show() {
    if (parent) parent->SetActive(true);
    count = CountChests(GameStats::Instance().chestPickups());
    // The label starts one behind and Notice raises it after the icon clip: with 3 chests it reads
    // "x2", then "x3".
    SetLabel(count - 1);
    // One notice at a time: a new chest restarts it.
    notice_.Stop();
    if (gameObject()->activeInHierarchy()) notice_ = StartRoutine(Notice());
}

void IngameChestPickedHelper::Check() {
    if (hasPlayAction) return;
    // Time stops adding up once the event is raised, which leaves frame at or above delay and so
    // skips the closing wait in Notice.
    frame += engine::Time::deltaTime();
    if (frame >= delay) {
        hasPlayAction = true;
        OnPickedChest().Raise();
    }
}

namespace {
float ClipLength(const engine::Ref<engine::Animation>& anim) {
    // A missing animation or clip counts as zero seconds, so its loop in Notice is passed over.
    return anim && anim->clip ? anim->clip->length() : 0.0f;
}
} // namespace

engine::Routine IngameChestPickedHelper::Notice() {
    frame = 0;
    hasPlayAction = false;
    if (iconAnim) iconAnim->Play();
    Check();
    co_await engine::NextFrame{};

    if (followPs) followPs->Play();
    const float iconLength = ClipLength(iconAnim);
    for (float t = 0; t < iconLength; t += engine::Time::deltaTime()) {
        if (followPs && iconAnim) followPs->transform()->SetLocalPosition(iconAnim->transform()->localPosition());
        Check();
        co_await engine::NextFrame{};
    }

    if (followPs && iconAnim) followPs->transform()->SetLocalPosition(iconAnim->transform()->localPosition());
    if (bgAnim) bgAnim->Play();
    SetLabel(count);
    const float bgLength = ClipLength(bgAnim);
    for (float t = 0; t < bgLength; t += engine::Time::deltaTime()) {
        Check();
        co_await engine::NextFrame{};
    }

    if (parent) parent->SetActive(false);
    // Covers a delay longer than both clips: with 1.5 seconds of clips and a delay of 2, about
    // half a second is waited out here.
    while (frame < delay) {
        frame += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    if (!hasPlayAction) {
        hasPlayAction = true;
        OnPickedChest().Raise();
    }
}
