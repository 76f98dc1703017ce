/*
 * Works through the in-run loop that SoundManager holds and has no audio source of its own: Play
 * swaps the menu clip in and Stop resets it. Both do nothing while there is no manager or loop.
 */
#include "foundation/TopMenuLoop.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "foundation/IngameLoop.h"
#include "foundation/SoundManager.h"

ENGINE_REGISTER_COMPONENT(TopMenuLoop);

namespace {
IngameLoop* ingameLoop() {
    SoundManager* m = SoundManager::Instance();
    return m ? m->ingame.get() : nullptr;
}
} // namespace

void TopMenuLoop::describe(engine::Fields& f) {
    f("topmenuLoop", topmenuLoop);
}

void TopMenuLoop::Play() {
    if (IngameLoop* loop = ingameLoop()) loop->ChangeAudioClip(topmenuLoop);
}

void TopMenuLoop::Stop() {
    if (IngameLoop* loop = ingameLoop()) loop->ResetAudioClip();
}
