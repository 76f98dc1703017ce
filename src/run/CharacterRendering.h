#pragma once
// The runner's presentation: model, animation and effects, reacting to the run's events.

#include "engine/Component.h"
#include "engine/Object.h"

namespace Framework::AnimationProxy {
class AnimatorAdapter;
}

// Scene singleton (CharacterRendering::Instance). Here what the run controller asks of it.
class CharacterRendering : public engine::Behaviour {
public:
    static CharacterRendering* Instance();

    // The model's animation adapter; every character animation goes through it.
    engine::Ref<Framework::AnimationProxy::AnimatorAdapter> characterAnimation;
    // Times the character was rebuilt for a changed selection.
    int refreshCount = 0;

    void describe(engine::Fields& f) override;
    void Initialize();
    // Rebuilds the character when the selected character or outfit changed.
    void RefreshCharacterIfNeeded();
};
