/*
 * Keeps a pool of entries for one-off clips and a single current music loop. Awake registers the
 * one instance, fills the pool and looks up the loops among the children. PlayAudioClip picks an
 * entry and starts its routine on this object, while SetLoopState and BackgroundSoundChange work
 * on the loops alone. The loops are stored as components and cast to SoundLoop when used, so a
 * kind that was not found comes out as null.
 */
#include "foundation/SoundManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "foundation/ChestOpenSound.h"
#include "foundation/ChestShowSound.h"
#include "foundation/IngameLoop.h"
#include "foundation/ReviveLoop.h"
#include "foundation/StartSound.h"
#include "foundation/TopMenuLoop.h"
#include "foundation/UnlockSound.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(SoundManager);

namespace {

// The reference is built on first use, and Instance() gives null until a manager's Awake has set
// it.
engine::Ref<SoundManager>& registered() {
    static engine::Ref<SoundManager> r;
    return r;
}

// The first loop among the children whose registered type name is the given one.
engine::Component* findLoopByTypeName(engine::GameObject* go, const char* typeName) {
    for (auto* c : go->GetComponentsInChildren<engine::Component>(true))
        if (c->typeName() == typeName && dynamic_cast<SoundLoop*>(c)) return c;
    return nullptr;
}

} // namespace

SoundManager* SoundManager::Instance() {
    return registered().get();
}

void SoundManager::describe(engine::Fields& f) {
    f("initialCapacity", initialCapacity)("maxCapacity", maxCapacity);
}

void SoundManager::Awake() {
    // A second manager destroys its own object and returns before it touches the registration or
    // makes entries.
    if (registered() && registered().get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    registered() = this;
    _soundList.clear();
    // At least one entry is made, even with an initialCapacity of 0 or less.
    for (int i = 0; i < std::max(1, initialCapacity); ++i)
        addEntry();
    flyback = findLoopByTypeName(gameObject(), "FlybackLoop");
    magnet = findLoopByTypeName(gameObject(), "MagnetLoop");
    revive = GetComponentInChildren<ReviveLoop>(true);
    chestOpen = GetComponentInChildren<ChestOpenSound>(true);
    unlock = GetComponentInChildren<UnlockSound>(true);
    start = GetComponentInChildren<StartSound>(true);
    chestShow = GetComponentInChildren<ChestShowSound>(true);
    topmenu = GetComponentInChildren<TopMenuLoop>(true);
    ingame = GetComponentInChildren<IngameLoop>(true);
    // With no current loop, BackgroundSoundChange does nothing until SetLoopState has chosen one.
    currentSound_.reset();
}

SoundInfo* SoundManager::addEntry() {
    _soundList.push_back(std::make_shared<SoundInfo>(this));
    return _soundList.back().get();
}

SoundLoop* SoundManager::currentSound() const {
    return dynamic_cast<SoundLoop*>(currentSound_.get());
}

SoundLoop* SoundManager::GetLoop(LoopType loop) const {
    engine::Component* c = nullptr;
    switch (loop) {
    case LoopType::flypack:
        c = flyback.get();
        break;
    case LoopType::magnet:
        c = magnet.get();
        break;
    case LoopType::revive:
        c = revive.get();
        break;
    case LoopType::unlock:
        c = unlock.get();
        break;
    case LoopType::start:
        c = start.get();
        break;
    case LoopType::chestopen:
        c = chestOpen.get();
        break;
    case LoopType::chestshow:
        c = chestShow.get();
        break;
    case LoopType::ingame:
        c = ingame.get();
        break;
    case LoopType::topmenu:
        c = topmenu.get();
        break;
    case LoopType::none:
        break;
    }
    return dynamic_cast<SoundLoop*>(c);
}

void SoundManager::SetLoopState(LoopType loop) {
    if (loop == LoopType::none) return;
    // This only switches the current loop: the former one is not stopped and the new one not
    // started. A kind without a component makes the current loop null.
    currentSound_ = dynamic_cast<engine::Component*>(GetLoop(loop));
}

void SoundManager::BackgroundSoundChange(bool stop) {
    SoundLoop* loop = currentSound();
    if (!loop) return;
    if (stop)
        loop->Stop();
    else
        loop->Play();
}

SoundInfo* SoundManager::PlayAudioClip(const AudioClipInfo& info) {
    if (!info.Clip) return nullptr;
    return PlayAudioClip(info.Clip, info.Rollof, info.minVolume, info.maxVolume, info.minPitch, info.maxPitch,
                         transform()->position());
}

SoundInfo* SoundManager::PlayAudioClip(std::shared_ptr<engine::AudioClip> clip, engine::AudioRolloffMode rolloff,
                                       float minVolume, float maxVolume, float minPitch, float maxPitch,
                                       engine::Vector3 position) {
    if (!clip) return nullptr;
    SoundInfo* holder = nullptr;
    SoundInfo* unused = nullptr;
    SoundInfo* lastFree = nullptr;
    // One pass finds three candidates: holder and unused keep their first match, lastFree the last
    // free entry. With free entries named "a", "empty", "empty" and a clip "b", holder stays null,
    // unused is the second and lastFree the third. Busy entries are skipped, so a clip already
    // playing can sound again on another entry.
    for (auto& e : _soundList) {
        if (!e->available) continue;
        if (!holder && e->_name == clip->name()) holder = e.get();
        if (!unused && e->_name == "empty") unused = e.get();
        lastFree = e.get();
    }
    if (holder) {
        holder->playing = StartRoutine(holder->Play(rolloff, minVolume, maxVolume, minPitch, maxPitch, position));
        return holder;
    }
    SoundInfo* chosen = unused ? unused : lastFree;
    if (!chosen) {
        // With 5 entries all busy and a maxCapacity of 50 a sixth is made; at 50 the first entry
        // is taken over instead.
        if (static_cast<int>(_soundList.size()) < maxCapacity) {
            chosen = addEntry();
        } else if (!_soundList.empty()) {
            // Every entry is busy and no more may be made: the first of the list gives way.
            chosen = _soundList.front().get();
            // The old routine must end first, or it would wake after its wait and stop the source
            // in the middle of the new clip.
            chosen->playing.Stop();
            if (auto* s = chosen->audioSource.get()) s->Stop();
            // The stopped routine no longer reaches its own end, so the flag is set back here.
            chosen->available = true;
        }
    }
    // Reached with null only if the list is empty and maxCapacity is 0 or less.
    if (!chosen) return nullptr;
    chosen->playing =
        StartRoutine(chosen->Play(std::move(clip), rolloff, minVolume, maxVolume, minPitch, maxPitch, position));
    return chosen;
}

void SoundManager::removeSound(SoundInfo* s) {
    // Only the list's share is dropped; a routine still playing the entry holds its own.
    _soundList.erase(std::remove_if(_soundList.begin(), _soundList.end(),
                                    [s](const std::shared_ptr<SoundInfo>& e) { return e.get() == s; }),
                     _soundList.end());
}
