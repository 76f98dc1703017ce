/*
 * Connects a character's model to the run and the menus: it holds the mount points, keeps the
 * loaded board, and switches power-up meshes and animations. Awake settles the body renderer and
 * the board root, then loads the equipped board hidden, so that ShowHelmetModel usually just has
 * to reveal it. currentHelmet is shared by that path and by SetNewHelmet, each of which destroys
 * the previous board before putting in its own. Module models are tracked in a list of their own
 * and removed together.
 */
#include "run/CharacterModel.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/AnimatorAdapter.h"
#include "foundation/Layers.h"
#include "foundation/PlayerInfo.h"
#include "progression/TrialManager.h"
#include "run/AvatarAnimations.h"
#include "run/Character.h"
#include "world/HelmetManager.h"
#include "world/SuperShoes.h"

using Framework::AnimationProxy::AnimatorAdapter;

ENGINE_REGISTER_COMPONENT(CharacterModel);

namespace {

// The board catalogue names each design's model template once boards carry one.
template <class Data> std::shared_ptr<engine::Template> boardTemplateOf(Data* data) {
    // The test is made at compile time: a Data type without a helmetPrefab member takes the other
    // branch and yields null. This has to stay a template, since only there is the branch not
    // taken left uncompiled.
    if constexpr (requires { data->helmetPrefab; })
        return data ? data->helmetPrefab : nullptr;
    else
        return nullptr;
}

void putOnLayer(engine::GameObject* go, int layer) {
    // A negative layer leaves the object on the layer it has.
    if (!go || layer < 0) return;
    go->SetLayer(layer);
}

} // namespace

// Runtime state such as currentHelmet and helmetRoot is left out; Awake sets it up again.
void CharacterModel::describe(engine::Fields& f) {
    f("currentRender", currentRender)("leftShoeInstance", leftShoeInstance)("rightShoeInstance", rightShoeInstance);
    f("meshHelmet", meshHelmet)("meshCoinMagnet", meshCoinMagnet)("animFlypack", animFlypack);
    f("meshFlypack", meshFlypack)("meshBlobShadow", meshBlobShadow)("characterAnimation", characterAnimation);
    f("shadow", shadow)("flypackCloudPosition", flypackCloudPosition)("headJoint", headJoint);
    f("footJoint", footJoint)("rightHand", rightHand)("_animationComponent", _animationComponent);
    f("raftRoot", raftRoot);
}

void CharacterModel::Awake() {
    if (!currentRender) {
        // A renderer assigned beforehand wins; otherwise this object is searched first and then
        // its children.
        currentRender = GetComponent<engine::SkinnedMeshRenderer>();
        if (!currentRender) currentRender = GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    }
    // helmetRoot must be settled before the preload at the end, which creates the board under it.
    if (meshHelmet) {
        helmetRoot = meshHelmet->transform();
    } else {
        helmetRoot = transform()->FindDeep("BoneHelmet");
        if (!helmetRoot)
            engine::Log::Error(
                "[CharacterModel] " + gameObject()->name() +
                    " has neither meshHelmet nor a bone named \"BoneHelmet\"; the board cannot be shown.",
                gameObject());
    }
    PreloadHelmetModel();
}

// A miss is not remembered, so the search is repeated on later calls until an animator is found.
engine::Animator* CharacterModel::findAnimator() {
    if (!_cachedAnimator) _cachedAnimator = GetComponentInChildren<engine::Animator>(true);
    return _cachedAnimator.get();
}

void CharacterModel::OnEnable() {
    engine::Animator* animator = findAnimator();
    if (!animator) return;
    animator->SetEnabled(true);
    // The rebind happens on the first enable that finds an animator. Later enables just switch it
    // on, so they don't throw away its state. The zero-time update applies the starting pose
    // without advancing the animation.
    if (!_hasInitializedAnimator) {
        _hasInitializedAnimator = true;
        animator->Rebind();
        animator->Update(0.0f);
    }
}

void CharacterModel::PreloadHelmetModel() {
    // The old board goes at once, and the reference is cleared before loading, so a failed load
    // below leaves null and not a stale board.
    if (currentHelmet) engine::DestroyImmediate(currentHelmet.get());
    currentHelmet = nullptr;
    std::shared_ptr<engine::Template> board =
        boardTemplateOf(HelmetManager::Instance().GetHelmetData(PlayerInfo::Instance().currentHelmet()));
    if (!board) {
        engine::Log::Warning("[CharacterModel] The equipped board's model template was not found; using the default "
                             "board.",
                             gameObject());
        board = engine::Assets::LoadTemplate(FallbackBoardPath);
    }
    if (!board) return;
    // The template's own local placement is kept under the board root.
    engine::GameObject* go = engine::Instantiate(board, helmetRoot.get());
    if (!go) return;
    // Hidden until ShowHelmetModel turns it on.
    go->SetActive(false);
    currentHelmet = go;
    // Records the equipped type even when the fallback board was used, so the next ride doesn't
    // load the fallback again.
    currentHelmetType = PlayerInfo::Instance().currentHelmet();
}

engine::GameObject* CharacterModel::ShowHelmetModel() {
    // The board is kept between rides (built once instead of at every pick-up mid-run); a ride starts it at rest,
    // as a new one would be.
    if (!currentHelmet || currentHelmetType != PlayerInfo::Instance().currentHelmet())
        PreloadHelmetModel();
    else if (auto* anim = currentHelmet->GetComponent<engine::Animation>())
        anim->Stop();
    if (currentHelmet) currentHelmet->SetActive(true);
    return currentHelmet.get();
}

engine::GameObject* CharacterModel::SetNewHelmet(engine::Transform* root,
                                                 const std::shared_ptr<engine::Template>& newHelm,
                                                 const std::string& helmName) {
    // The old board and its modules are removed before newHelm is checked, so passing null simply
    // clears the display.
    if (currentHelmet) engine::Destroy(currentHelmet.get());
    currentHelmet = nullptr;
    DeleteHelmModels();
    if (!newHelm) return nullptr;
    engine::GameObject* go = engine::Instantiate(newHelm, root);
    if (!go) return nullptr;
    go->SetName(helmName);
    const int layer = Layers::Instance()._3DGUI;
    // The layer is set on each renderer under root, not just on those of the new board.
    if (root)
        for (engine::Renderer* r : root->gameObject()->GetComponentsInChildren<engine::Renderer>(true))
            putOnLayer(r->gameObject(), layer);
    currentHelmet = go;
    return go;
}

void CharacterModel::AddModuleHelmetModel(const std::shared_ptr<engine::Template>& helm, bool isMenu,
                                          engine::Transform* parent) {
    if (!helm) return;
    engine::GameObject* go = engine::Instantiate(helm, parent);
    if (!go) return;
    // Tracked here so that DeleteHelmModels can destroy it later.
    currentModuleHelmModels.push_back(go);
    auto renderers = go->GetComponentsInChildren<engine::Renderer>(true);
    // Keeps the first renderer alone, and none for a model without one, so this list can be
    // shorter than the list of models and their indices need not match.
    if (!renderers.empty()) currentModuleHelmModelsRenderes.push_back(renderers.front());
    if (isMenu) {
        const int layer = Layers::Instance()._3DGUI;
        putOnLayer(go, layer);
        for (engine::Renderer* r : renderers)
            putOnLayer(r->gameObject(), layer);
    }
}

void CharacterModel::AddModuleHelmetMenuFX(const std::shared_ptr<engine::Template>& fx, engine::Transform* parent) {
    if (!fx) return;
    // Effects share the list of module models and are destroyed with them, but add no renderer
    // entry.
    if (engine::GameObject* go = engine::Instantiate(fx, parent)) currentModuleHelmModels.push_back(go);
}

void CharacterModel::DeleteHelmModels() {
    for (auto& m : currentModuleHelmModels)
        if (m) engine::Destroy(m.get());
    currentModuleHelmModels.clear();
    currentModuleHelmModelsRenderes.clear();
}

void CharacterModel::SetRaft(engine::GameObject* raft) {
    if (!raft) return;
    raft->transform()->SetParent(raftRoot.get(), false);
    // The local placement is reset after parenting, because it is measured against the new parent.
    // The raft ends up exactly at raftRoot.
    raft->transform()->SetLocalPosition(engine::Vector3::zero());
    raft->transform()->SetLocalRotation(engine::Quaternion::identity());
    raft->transform()->SetLocalScale(engine::Vector3::one());
    currentRaft = raft;
}

void CharacterModel::RemoveRaft() {
    // Detaches the raft without destroying it; its lifetime belongs to others.
    if (currentRaft) currentRaft->transform()->SetParent(nullptr, true);
    currentRaft = nullptr;
}

void CharacterModel::ChangeCharacterOfPlayByPlayerInfo() {
    ChangeCharacterModel(PlayerInfo::Instance().currentThemeIndex());
}

// Shows the super shoes again if the runner has them active. Without a runner nothing happens.
void CharacterModel::ChangeCharacterModel(int) {
    Character* runner = Character::Instance();
    if (runner && runner->superShoes && runner->superShoes->IsActive()) AddSuperShoesModel();
}

void CharacterModel::AddSuperShoesModel() {
    if (leftShoeInstance) leftShoeInstance->SetActive(true);
    if (rightShoeInstance) rightShoeInstance->SetActive(true);
}

void CharacterModel::RemoveSuperShoesModel() {
    if (leftShoeInstance) leftShoeInstance->SetActive(false);
    if (rightShoeInstance) rightShoeInstance->SetActive(false);
}

// characterAnimation takes precedence over _animationComponent. The result is null when neither is
// set, so callers check it.
AnimatorAdapter* CharacterModel::GetAnimation() const {
    return characterAnimation ? characterAnimation.get() : _animationComponent.get();
}

engine::GameObject* CharacterModel::GetHelmetRoot() const {
    return helmetRoot ? helmetRoot->gameObject() : nullptr;
}

void CharacterModel::HideAllPowerups() {
    if (currentHelmet) currentHelmet->SetActive(false);
    // Only the renderer is switched off here. helmetRoot is this object's transform, so
    // deactivating the object would also hide boards placed under it later.
    if (meshHelmet)
        if (auto* r = meshHelmet->GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
    for (auto& r : meshFlypack)
        if (r) r->SetEnabled(false);
    if (animFlypack) animFlypack->Stop();
    RemoveSuperShoesModel();
    if (meshCoinMagnet) meshCoinMagnet->SetEnabled(false);
}

void CharacterModel::HideBlobShadow() {
    if (meshBlobShadow) meshBlobShadow->SetEnabled(false);
}

void CharacterModel::StartIdleAnimations() {
    if (currentRender)
        if (auto* avatar = currentRender->GetComponent<AvatarAnimations>()) avatar->StartIdleAnimations();
    engine::Animator* animator = findAnimator();
    // An animator in an inactive hierarchy is left alone; an active one restarts from its default
    // pose.
    if (animator && animator->gameObject()->activeInHierarchy()) {
        animator->SetEnabled(true);
        animator->Rebind();
        animator->Update(0.0f);
    }
}

void CharacterModel::ResumeAnimations() {
    engine::Animator* animator = findAnimator();
    if (!animator || !animator->gameObject()->activeInHierarchy()) return;
    animator->SetEnabled(true);
    // Unlike StartIdleAnimations this doesn't rebind, so the animation goes on from where it
    // stopped. Only a speed of 0 is replaced; 0.5, for example, is kept.
    if (animator->speed == 0) animator->speed = 1;
}

void CharacterModel::StartTryAnimation() {
    AnimatorAdapter* adapter = GetAnimation();
    auto& trial = TrialManager::Instance().currentTrialInfo;
    if (!currentRender || !adapter || !trial) return;
    // Registers a clip with the adapter under its name unless a state of that name exists. Empty
    // names and clips missing from the library are passed over.
    auto addOnce = [&](const std::string& name) {
        if (name.empty()) return;
        if (adapter->m_States.find(name) == adapter->m_States.end())
            if (auto clip = engine::ClipLibrary::Find(name)) adapter->AddClip(clip, name);
    };
    addOnce(trial->idel);
    adapter->Play(trial->idel, 0);
    addOnce(trial->alert);
    // Queued after the idle clip started above, with a blend of 0.1, so the order of these two
    // calls sets the order of playback.
    adapter->CrossFadeQueued(trial->alert, 0.1f);
}

void CharacterModel::StopTryAnimations() {
    if (!currentRender) return;
    if (AnimatorAdapter* adapter = GetAnimation()) adapter->Stop();
}

void CharacterModel::StartHighScoreAnimations() {
    if (currentRender)
        if (auto* avatar = currentRender->GetComponent<AvatarAnimations>()) avatar->StartHighscoreAnimations();
}

void CharacterModel::StopIdleAnimations() {
    if (currentRender)
        if (auto* avatar = currentRender->GetComponent<AvatarAnimations>()) avatar->StopIdleAnimations();
}
