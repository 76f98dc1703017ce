#pragma once
// The super-shoes power-up: higher jumps, the shoe model and the long magnet while its timer lasts.

#include "engine/Event.h"
#include "engine/Object.h"
#include "run/ActiveProp.h"
#include "run/ICharacterAttachment.h"

#include <memory>

class Character;
class CharacterModel;
class CharacterRendering;
class LongMagnet;

// A plain single instance made on first use; started by the attachment collection. Paused in jetpack flight.
class SuperShoes : public ICharacterAttachment {
public:
    static SuperShoes& Instance();
    // Tests: back to the state of a new instance.
    static void ResetInstance();

    engine::Ref<Character> character;
    engine::Ref<CharacterModel> characterModel;
    engine::Ref<CharacterRendering> characterRendering;
    engine::Ref<LongMagnet> longMagnet;
    std::shared_ptr<ActiveProp> Powerup;

    // Raised at set-up and at the end; the presentation listens.
    engine::Event<> OnSwitchToSuperShoes;
    engine::Event<> SuperShoesOnStop;

    bool IsActive() const { return isActive_; }
    // Ends the look at once (the run controller going back to the menu clears the higher jump itself).
    void StopUse();
    // Forgets the cached character-side objects (the character model was replaced).
    void InvalidateCache();

    bool ShouldPauseInFlypack() const override { return true; }
    engine::StepRoutine Begain() override;
    void Pause() override;
    void Reset() override;
    void Resume() override;

private:
    void LookUp();
    void SetShoeModel(bool on);
    bool isActive_ = false;
};
