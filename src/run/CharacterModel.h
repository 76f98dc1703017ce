#pragma once
// The root component of a character's model: the bones the rest of the game attaches things to, the power-up
// meshes inside the model, the equipped board and the menu animations.

#include "engine/Component.h"
#include "engine/Object.h"
#include "run/ICharacterModel.h"
#include "world/Helmets.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animation;
class Animator;
class GameObject;
class MeshRenderer;
class Renderer;
class SkinnedMeshRenderer;
class Template;
class Transform;
} // namespace engine

namespace Framework::AnimationProxy {
class AnimatorAdapter;
}

// On the root of every character template (one per catalogue character).
class CharacterModel : public engine::Behaviour, public ICharacterModel {
public:
    // The board template loaded when the equipped board has none of its own.
    static constexpr const char* FallbackBoardPath = "Character_Boy/Boards/board_board";

    // ---- designer fields (the procedural builder fills them when it makes the model) ----
    engine::Ref<engine::SkinnedMeshRenderer> currentRender;
    engine::Ref<engine::GameObject> leftShoeInstance;
    engine::Ref<engine::GameObject> rightShoeInstance;
    engine::Ref<engine::GameObject> meshHelmet;
    engine::Ref<engine::MeshRenderer> meshCoinMagnet;
    engine::Ref<engine::Animation> animFlypack;
    std::vector<engine::Ref<engine::MeshRenderer>> meshFlypack;
    engine::Ref<engine::MeshRenderer> meshBlobShadow;
    engine::Ref<Framework::AnimationProxy::AnimatorAdapter> characterAnimation;
    engine::Ref<engine::MeshRenderer> shadow;
    engine::Ref<engine::Transform> flypackCloudPosition;
    engine::Ref<engine::Transform> headJoint;
    engine::Ref<engine::Transform> footJoint;
    engine::Ref<engine::Transform> rightHand;
    engine::Ref<Framework::AnimationProxy::AnimatorAdapter> _animationComponent;
    engine::Ref<engine::Transform> raftRoot;

    // ---- state ----
    engine::Ref<engine::GameObject> currentRaft;
    engine::Ref<engine::GameObject> currentHelmet;
    // The equipped board currentHelmet was made for.
    Helmets::HelmType currentHelmetType{};
    std::vector<engine::Ref<engine::GameObject>> currentModuleHelmModels;
    std::vector<engine::Ref<engine::Renderer>> currentModuleHelmModelsRenderes;
    engine::Ref<engine::Transform> helmetRoot;
    engine::Ref<engine::Animator> _cachedAnimator;
    bool _hasInitializedAnimator = false;

    engine::Transform* BoneFoot() const { return footJoint.get(); }
    engine::Transform* BoneHead() const override { return headJoint.get(); }
    engine::Transform* BoneHelmet() const override { return helmetRoot.get(); }
    engine::Transform* BoneRightHand() const override { return rightHand.get(); }

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;

    // Loads the equipped board under the board root, hidden.
    void PreloadHelmetModel();
    // The loaded board, shown (loaded first when missing); null when none could be loaded.
    engine::GameObject* ShowHelmetModel();
    engine::GameObject* SetNewHelmet(engine::Transform* root, const std::shared_ptr<engine::Template>& newHelm,
                                     const std::string& helmName);
    void AddModuleHelmetModel(const std::shared_ptr<engine::Template>& helm, bool isMenu, engine::Transform* parent);
    void AddModuleHelmetMenuFX(const std::shared_ptr<engine::Template>& fx, engine::Transform* parent);
    void DeleteHelmModels();
    void SetRaft(engine::GameObject* raft);
    void RemoveRaft();
    void ChangeCharacterOfPlayByPlayerInfo();
    void ChangeCharacterModel(int themeIndex);
    void AddSuperShoesModel();
    void RemoveSuperShoesModel();
    Framework::AnimationProxy::AnimatorAdapter* GetAnimation() const;
    engine::GameObject* GetHelmetRoot() const;
    void HideAllPowerups();
    void HideBlobShadow();
    void StartIdleAnimations();
    void ResumeAnimations();
    void StartTryAnimation();
    void StopTryAnimations();
    void StartHighScoreAnimations();
    void StopIdleAnimations();

private:
    engine::Animator* findAnimator();
};
