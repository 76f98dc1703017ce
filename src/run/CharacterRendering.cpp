#include "run/CharacterRendering.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "foundation/AnimatorAdapter.h"
#include "run/SceneInstance.h"

ENGINE_REGISTER_COMPONENT(CharacterRendering);

CharacterRendering* CharacterRendering::Instance() {
    return SceneInstance<CharacterRendering>();
}

void CharacterRendering::describe(engine::Fields& f) {
    f("characterAnimation", characterAnimation);
}

void CharacterRendering::Initialize() {
    if (!characterAnimation)
        characterAnimation.reset(gameObject()->GetComponentInChildren<Framework::AnimationProxy::AnimatorAdapter>(true));
}

void CharacterRendering::RefreshCharacterIfNeeded() {
    ++refreshCount;
}
