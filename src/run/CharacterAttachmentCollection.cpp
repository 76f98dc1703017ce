#include "run/CharacterAttachmentCollection.h"

#include "world/CoinMagnet.h"
#include "world/DoubleScoreMultiplier.h"
#include "world/Helmet.h"
#include "world/SuperShoes.h"

#include <algorithm>

CharacterAttachmentCollection::CharacterAttachmentCollection()
    : coinMagnet(&::CoinMagnet::Instance()), doubleScireMutiplier(&::DoubleScoreMultiplier::Instance()),
      helmet(&::Helmet::Instance()), superShoes(&::SuperShoes::Instance()) {
    // Room for every power-up at once, so that one more running does not grow the lists mid-run.
    modifiers.reserve(16);
    deadModifiers.reserve(16);
    pass_.reserve(16);
}

void CharacterAttachmentCollection::Add(ICharacterAttachment* modifier) {
    if (!modifier) return;
    if (IsActive(modifier))
        modifier->Reset();
    else
        modifiers.push_back(modifier);
    // The old routine of the same attachment is dropped without its end.
    modifier->SetCurrent(modifier->Begain());
}

bool CharacterAttachmentCollection::IsActive(const ICharacterAttachment* modifier) const {
    return modifier && std::find(modifiers.begin(), modifiers.end(), modifier) != modifiers.end();
}

void CharacterAttachmentCollection::Update() {
    if (modifiers.empty() || updating_) return;
    updating_ = true;
    deadModifiers.clear();
    // Members added during the pass wait for the next one; the pass walks a copy so that additions and resets
    // from inside a routine cannot disturb it.
    std::vector<ICharacterAttachment*>& pass = pass_;
    pass.assign(modifiers.begin(), modifiers.end());
    for (ICharacterAttachment* m : pass) {
        if (!IsActive(m) || m->Paused()) continue;
        if (m->Current().step()) deadModifiers.push_back(m);
    }
    for (ICharacterAttachment* m : deadModifiers) {
        // Re-added during the pass with a fresh routine: it stays.
        if (!m->Current().finished()) continue;
        auto it = std::find(modifiers.begin(), modifiers.end(), m);
        if (it != modifiers.end()) modifiers.erase(it);
    }
    deadModifiers.clear();
    pass.clear();
    updating_ = false;
}

void CharacterAttachmentCollection::PauseInFlypackMode() {
    const size_t n = modifiers.size();
    for (size_t i = 0; i < n && i < modifiers.size(); ++i)
        if (modifiers[i]->ShouldPauseInFlypack()) modifiers[i]->Pause();
}

void CharacterAttachmentCollection::Pause() {
    const size_t n = modifiers.size();
    for (size_t i = 0; i < n && i < modifiers.size(); ++i)
        modifiers[i]->Pause();
}

void CharacterAttachmentCollection::Resume() {
    const size_t n = modifiers.size();
    for (size_t i = 0; i < n && i < modifiers.size(); ++i)
        modifiers[i]->Resume();
}

void CharacterAttachmentCollection::Stop() {
    const size_t n = modifiers.size();
    for (size_t i = 0; i < n && i < modifiers.size(); ++i)
        modifiers[i]->SetStop(StopFlag::STOP);
}

void CharacterAttachmentCollection::StopWithNoEnding() {
    const size_t n = modifiers.size();
    for (size_t i = 0; i < n && i < modifiers.size(); ++i)
        modifiers[i]->SetStop(StopFlag::STOP_NO_ENDING);
}

void CharacterAttachmentCollection::Reset() {
    const size_t n = modifiers.size();
    for (size_t i = 0; i < n && i < modifiers.size(); ++i)
        modifiers[i]->Reset();
    modifiers.clear();
}

::CoinMagnet* CharacterAttachmentCollection::CoinMagnet() const {
    return coinMagnet;
}

::DoubleScoreMultiplier* CharacterAttachmentCollection::DoubleScoreMultiplier() const {
    return doubleScireMutiplier;
}

::Helmet* CharacterAttachmentCollection::Helmet() const {
    return helmet;
}

::SuperShoes* CharacterAttachmentCollection::SuperShoes() const {
    return superShoes;
}
