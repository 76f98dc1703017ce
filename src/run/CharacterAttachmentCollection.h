#pragma once
// The active power-up attachments of the run: steps their routines once per frame, pauses and resumes them for
// the high movement modes and stops them all at run start and on the menu stage.

#include "run/ICharacterAttachment.h"

#include <vector>

class CoinMagnet;
class DoubleScoreMultiplier;
class Helmet;
class SuperShoes;

// Owned by the run controller (Game::attachment). The attachments are plain single instances that outlive it.
class CharacterAttachmentCollection {
public:
    // Takes the single magnet, double-score, board and super-shoes attachments.
    CharacterAttachmentCollection();

    // Appends the attachment, or Reset()s it when it is already active; either way it gets a fresh routine.
    // A null attachment is ignored.
    void Add(ICharacterAttachment* modifier);
    bool IsActive(const ICharacterAttachment* modifier) const;
    // One step for every unpaused member present when the pass starts; members whose routine finished are
    // removed after the pass. Members added during the pass are first stepped by the next pass.
    void Update();
    // Pause() on every member whose ShouldPauseInFlypack is true.
    void PauseInFlypackMode();
    void Pause();
    void Resume();
    // Stop := STOP on every member (they end with their ending effects at the next Update).
    void Stop();
    // Stop := STOP_NO_ENDING on every member.
    void StopWithNoEnding();
    // Reset() on every member, then forget them all.
    void Reset();

    ::CoinMagnet* CoinMagnet() const;
    ::DoubleScoreMultiplier* DoubleScoreMultiplier() const;
    ::Helmet* Helmet() const;
    ::SuperShoes* SuperShoes() const;

    // The active attachments in the order they were added.
    const std::vector<ICharacterAttachment*>& modifiersList() const { return modifiers; }

private:
    ::CoinMagnet* coinMagnet = nullptr;
    std::vector<ICharacterAttachment*> deadModifiers;
    ::DoubleScoreMultiplier* doubleScireMutiplier = nullptr;
    ::Helmet* helmet = nullptr;
    std::vector<ICharacterAttachment*> modifiers;
    ::SuperShoes* superShoes = nullptr;
    // Guards against a member's routine calling Update again from inside a pass.
    bool updating_ = false;
    // The members as the pass began (kept, so that a pass allocates nothing).
    std::vector<ICharacterAttachment*> pass_;
};
