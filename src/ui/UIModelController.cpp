/*
 * Builds the 3D character and helmet models shown in menus, trial popups and celebrations, and
 * passes the player's choices on to the profile. The public calls record which character, theme or
 * helmet is wanted and then go through _ActivateModel, which picks the anchor and placement for
 * the screen and instantiates the model. Menu and trial models are cached for later changes, while
 * celebration models are not, so that they can appear without disturbing the cached one.
 * CustomizeControl, at the end, is separate: it holds a rig in a chosen animation frame or resets
 * it to stored start values.
 */
#include "ui/UIModelController.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/AnimatorAdapter.h"
#include "foundation/Layers.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Utility.h"
#include "progression/Characters.h"
#include "run/CharacterModel.h"
#include "ui/UIPosScalesAndWidgetAtlas.h"
#include "world/HelmetManager.h"

ENGINE_REGISTER_COMPONENT(UIModelController);
ENGINE_REGISTER_COMPONENT(CustomizeControl);

namespace {
// One reference shared by the whole program. Being function-local, it is constructed on first use
// and does not depend on the start-up order of other statics.
engine::Ref<UIModelController>& cachedViewer() {
    static engine::Ref<UIModelController> ref;
    return ref;
}

struct Placement {
    engine::Vector3 pos, scl, rot;
};
} // namespace

// Searches the scene while the cached reference is empty, so a new viewer is picked up after the
// old one is gone. The result is null when there is none.
UIModelController* UIModelController::Instance() {
    auto& ref = cachedViewer();
    if (!ref) ref = engine::FindObjectOfType<UIModelController>(true);
    return ref.get();
}

void UIModelController::describe(engine::Fields& f) {
    f("CharacterAnchor", CharacterAnchor)("GameOverAnchor", GameOverAnchor);
    f("CelebrationPopupAnchor", CelebrationPopupAnchor)("TutorialPopupAnchor", TutorialPopupAnchor);
    f("PauseScreenAnchor", PauseScreenAnchor)("ModelPrefab", ModelPrefab);
    f("unifiedMenuPreviewClip", unifiedMenuPreviewClip)("highScoreClips", highScoreClips);
}

void UIModelController::ClearChildren(engine::GameObject* anchor) {
    if (!anchor) return;
    const auto& kids = anchor->transform()->children();
    // The children are copied out first because destroying one at once alters the list being
    // walked.
    std::vector<engine::Transform*> children(kids.begin(), kids.end());
    for (engine::Transform* c : children)
        engine::DestroyImmediate(c->gameObject());
}

// Creates a model for a screen and returns its object, or null when the screen shows none or
// something it needs is absent. A celebration caller raises isShownInCelebrate just before
// calling; that spares the cached model once and the flag is lowered here, so the following
// ordinary call clears the old models as usual.
engine::GameObject* UIModelController::_ActivateModel(const std::string& characterName, int modelIndex,
                                                      ModelScreen screen) {
    // A celebration model never takes the cached menu model away.
    if (_cachedActiveModel && !isShownInCelebrate)
        ClearModels();
    else
        isShownInCelebrate = false;

    CharacterDatabase* db = Characters::Database();
    const CharacterData* data = db ? db->GetCharacterData(characterName) : nullptr;
    if (!data) {
        engine::Log::Warning("Character is missing or locked: " + characterName + ", falling back to WoodMan.",
                             gameObject());
        // An unknown name still yields a model as long as the fallback character is in the
        // database; with no database the result is null.
        data = db ? db->GetCharacterData("WoodMan") : nullptr;
        if (!data) return nullptr;
    }
    // A character without a prefab of its own uses the shared one set on this component.
    std::shared_ptr<engine::Template> prefab = data->modelPrefab ? data->modelPrefab : ModelPrefab;
    // Recorded before the screen is checked, so it changes even for screens that show no model.
    // ActivateTutorialPopup later reads it to choose between try and idle animations.
    _currentActivatedScreenModel = screen;

    UIPosScalesAndWidgetAtlas* s = UIPosScalesAndWidgetAtlas::Instance();
    engine::GameObject* parent = nullptr;
    Placement place;
    // Decides whether the new model replaces _cachedActiveModel at the end. The three celebration
    // cases turn it off, so helmet and menu calls keep working on the model behind the
    // celebration.
    bool cache = true;
    switch (screen) {
    case ModelScreen::Character:
        parent = CharacterAnchor.get();
        place = {s->characterScreenCharacterModelLocalPos, s->characterScreenCharacterModelLocalScl,
                 s->characterScreenCharacterModelLocalRot};
        break;
    // Both trial popups share an anchor and a placement; they differ further down, where the
    // helmet popup also mounts a helmet and plays the try animation.
    case ModelScreen::TrialRolePopup:
    case ModelScreen::TrialHelmetPopup:
        parent = TutorialPopupAnchor.get();
        place = {s->tryCharacterModelLocalPos, s->tryCharacterModelLocalScl, s->tryCharacterModelLocalRot};
        break;
    case ModelScreen::Helms:
        parent = CharacterAnchor.get();
        place = {s->helmetScreenCharacterModelLocalPos, s->helmetScreenCharacterModelLocalScl,
                 s->helmetScreenCharacterModelLocalRot};
        break;
    case ModelScreen::CelebrationCharacterUnlock:
        parent = TutorialPopupAnchor.get();
        place = {s->celebrationCharacterUnlockCharacterModelLocalPos,
                 s->celebrationCharacterUnlockCharacterModelLocalScl,
                 s->celebrationCharacterUnlockCharacterModelLocalRot};
        cache = false;
        break;
    case ModelScreen::CelebrationHelmUnlock:
        parent = TutorialPopupAnchor.get();
        place = {s->celebrationHelmUnlockCharacterModelLocalPos, s->celebrationHelmUnlockCharacterModelLocalScl,
                 s->celebrationHelmUnlockCharacterModelLocalRot};
        cache = false;
        break;
    case ModelScreen::CelebrationHighScore:
        parent = TutorialPopupAnchor.get();
        place = {s->celebrationHighScoreCharacterModelLocalPos, s->celebrationHighScoreCharacterModelLocalScl,
                 s->celebrationHighScoreCharacterModelLocalRot};
        cache = false;
        break;
    default:
        return nullptr; // the game-over screen and the rest show no model
    }
    if (!parent || !prefab) return nullptr;

    engine::GameObject* go = engine::Instantiate(prefab, parent->transform());
    if (!go) return nullptr;
    engine::Transform* t = go->transform();
    t->SetLocalPosition(place.pos);
    t->SetLocalScale(place.scl);
    t->SetLocalRotation(engine::Quaternion::Euler(place.rot.x, place.rot.y, place.rot.z));
    // The component may be absent. The object is then still placed and returned, but gets no
    // theme, animation or helmet.
    CharacterModel* model = go->GetComponent<CharacterModel>();
    if (model) {
        model->ChangeCharacterModel(modelIndex);
        model->HideAllPowerups();
        // The start animation depends on the screen. Helms falls to the default: its animation
        // starts later, when ShowHelmetMenuModel is called with updateAnimation set.
        switch (screen) {
        case ModelScreen::Character:
        case ModelScreen::TrialRolePopup:
        case ModelScreen::CelebrationCharacterUnlock:
            model->StartIdleAnimations();
            break;
        case ModelScreen::TrialHelmetPopup:
            model->StartTryAnimation();
            // The helmet type is read from a member, not a parameter, so the caller has to set it
            // before activating this screen. The celebration case below works the same way with
            // its own member.
            _ChangeHelmetOnModel(_currentTryHelmType, model, model->GetHelmetRoot(), false);
            break;
        case ModelScreen::CelebrationHelmUnlock:
            _ChangeHelmetOnModel(_currentCelebrateHelmType, model, model->GetHelmetRoot(), false);
            break;
        case ModelScreen::CelebrationHighScore:
            model->StartHighScoreAnimations();
            break;
        default:
            break;
        }
    }
    // Done after the helmet is mounted, so a helmet within the model's hierarchy takes the
    // anchor's layer as well.
    Utility::SetLayerRecursively(t, parent->layer());
    // Other screens leave the flag as the last celebration set it.
    if (screen == ModelScreen::CelebrationCharacterUnlock || screen == ModelScreen::CelebrationHelmUnlock ||
        screen == ModelScreen::CelebrationHighScore)
        _isCelebrationCharacterScreen = screen == ModelScreen::CelebrationCharacterUnlock;
    if (cache) _cachedActiveModel = model;
    return go;
}

// Rebuilds the model only if the character or theme differs from the one shown or no model is
// cached. Otherwise the existing model is kept, its powerups are hidden and its animations resume.
void UIModelController::ShowMenuCharacterModel(const std::string& charType, int themeIndex) {
    if (charType != _currentCharacterShownModel || themeIndex != _currentCThemeShownIndex || !_cachedActiveModel) {
        _currentCharacterShownModel = charType;
        _currentCThemeShownIndex = themeIndex;
        _ChangeCharacterModel(charType, themeIndex);
        return;
    }
    _cachedActiveModel->HideAllPowerups();
    _cachedActiveModel->ResumeAnimations();
}

void UIModelController::_ChangeCharacterModel(const std::string& characterName, int themeIndex) {
    if (CharacterModel* cached = _cachedActiveModel.get()) {
        // The cached model is removed here and its reference emptied, so _ActivateModel finds
        // nothing cached and skips ClearModels. That leaves models under the other anchors alone,
        // where a full clear would destroy them too.
        ClearPreloadedHelmets();
        engine::DestroyImmediate(cached->gameObject());
        _cachedActiveModel.reset();
    }
    _ActivateModel(characterName, themeIndex, ModelScreen::Character);
}

// Works on the cached model, so it does nothing until a menu or trial model has been activated.
void UIModelController::ShowHelmetMenuModel(Helmets::HelmType currentHelmShown, bool updateAnimation) {
    CharacterModel* model = _cachedActiveModel.get();
    if (!model) return;
    _currentHelmetShown = currentHelmShown;
    _ChangeHelmetOnModel(currentHelmShown, model, model->GetHelmetRoot(), updateAnimation);
}

// Swaps the helmet on a model. A board already built for this type is switched back on; otherwise
// one is instantiated and remembered in m_PreloadedMenuHelmets, so browsing back and forth builds
// each type once until the map is cleared.
void UIModelController::_ChangeHelmetOnModel(Helmets::HelmType helmType, CharacterModel* model,
                                             engine::GameObject* helmetGO, bool updateAnimation) {
    if (!model) return;
    // The old board is hidden, not destroyed, since the map may still offer it for reuse. Asking
    // for the type already worn hides it here and shows it again below.
    if (engine::GameObject* current = model->currentHelmet.get()) current->SetActive(false);
    auto it = m_PreloadedMenuHelmets.find(helmType);
    // An entry can outlive its board, so the reference is tested as well as the key.
    if (it != m_PreloadedMenuHelmets.end() && it->second) {
        it->second->SetActive(true);
        model->currentHelmet = it->second;
        model->currentHelmetType = helmType;
    } else {
        RailvaneBase::Data::HelmetData* data = HelmetManager::Instance().GetHelmetData(helmType);
        if (data && data->helmetPrefab) {
            // The mount point is the object passed in, then the model's helmet root, then the
            // model itself.
            engine::Transform* parent = helmetGO                 ? helmetGO->transform()
                                        : model->GetHelmetRoot() ? model->GetHelmetRoot()->transform()
                                                                 : model->transform();
            // Instantiating under the parent keeps the template's own local placement.
            if (engine::GameObject* board = engine::Instantiate(data->helmetPrefab, parent)) {
                board->SetName(helmetGO ? helmetGO->name() : "helmet");
                const int layer = Layers::Instance()._3DGUI;
                // A negative layer leaves the layers of the template as they are.
                if (layer >= 0)
                    for (engine::Renderer* r : board->GetComponentsInChildren<engine::Renderer>(true))
                        r->gameObject()->SetLayer(layer);
                board->SetActive(true);
                model->currentHelmet = board;
                model->currentHelmetType = helmType;
                m_PreloadedMenuHelmets[helmType] = board;
            }
        }
    }
    if (updateAnimation && unifiedMenuPreviewClip) {
        if (auto* anim = model->GetAnimation()) {
            const std::string& name = unifiedMenuPreviewClip->name;
            // The clip is added once per model and set to loop before that. Later helmet changes
            // on the same model go straight to the cross-fade.
            if (!anim->HasAnimation(name)) {
                unifiedMenuPreviewClip->wrapMode = engine::WrapMode::Loop;
                anim->AddClip(unifiedMenuPreviewClip, name);
            }
            anim->CrossFade(name, 0.2f);
        }
    }
}

// Shows the character and theme from the profile rather than those last browsed, and records them
// as the ones shown.
void UIModelController::ActivateHelmetModel() {
    PlayerInfo& profile = PlayerInfo::Instance();
    _currentCharacterShownModel = profile.currentCharacter();
    _currentCThemeShownIndex = profile.currentThemeIndex();
    _ActivateModel(_currentCharacterShownModel, _currentCThemeShownIndex, ModelScreen::Helms);
}

void UIModelController::ActivateTrailRoleModel(const std::string& characterType, int themeIndex) {
    _currentCharacterShownModel = characterType;
    _currentCThemeShownIndex = themeIndex;
    _ActivateModel(characterType, themeIndex, ModelScreen::TrialRolePopup);
}

// The helmet type must be stored before _ActivateModel runs, because the model is fitted with it
// during activation.
void UIModelController::ActivateTrailHelmetModel(Helmets::HelmType helmType) {
    PlayerInfo& profile = PlayerInfo::Instance();
    _currentCharacterShownModel = profile.currentCharacter();
    _currentCThemeShownIndex = profile.currentThemeIndex();
    _currentTryHelmType = helmType;
    _ActivateModel(_currentCharacterShownModel, _currentCThemeShownIndex, ModelScreen::TrialHelmetPopup);
}

// GameOver has no case in _ActivateModel, so no model is built. What remains is the clearing of
// the old menu models and the record of the current screen.
void UIModelController::ActivateGameOverModel() {
    PlayerInfo& profile = PlayerInfo::Instance();
    _ActivateModel(profile.currentCharacter(), profile.currentThemeIndex(), ModelScreen::GameOver);
}

// Raising the flag first is what lets the cached menu model survive the activation. The model goes
// under TutorialPopupAnchor and is removed by DeactivateCelebrationPopupModels.
void UIModelController::ShowCharacterInCelebration(const std::string& charType, int themeIndex, ModelScreen screen) {
    isShownInCelebrate = true;
    _ActivateModel(charType, themeIndex, screen);
}

void UIModelController::ActivateCelebrationHelmWithStripes(Helmets::HelmType helmType, ModelScreen screen) {
    isShownInCelebrate = true;
    _currentCelebrateHelmType = helmType;
    PlayerInfo& profile = PlayerInfo::Instance();
    // A high score celebrates the character being played; other screens use the character last
    // shown in the viewer, which may be one the player is only browsing.
    const std::string character =
        screen == ModelScreen::CelebrationHighScore ? profile.currentCharacter() : _currentCharacterShownModel;
    _ActivateModel(character, profile.currentThemeIndex(), screen);
}

// Ends the routines running on this component and removes the celebration model.
// TutorialPopupAnchor is the one to clear because the celebration screens place their models
// there, as the trial popups do. Models under CharacterAnchor stay.
void UIModelController::DeactivateCelebrationPopupModels() {
    StopAllRoutines();
    isAnimationPlaying = false;
    isShownInCelebrate = false;
    ClearChildren(TutorialPopupAnchor.get());
}

// Empties the reference before destroying the models, so nothing here points at a destroyed model.
// The celebration and trial models go too, since their anchor is among those cleared.
void UIModelController::ClearModels() {
    ClearPreloadedHelmets();
    _cachedActiveModel.reset();
    ClearChildren(CharacterAnchor.get());
    ClearChildren(GameOverAnchor.get());
    ClearChildren(TutorialPopupAnchor.get());
    ClearChildren(CelebrationPopupAnchor.get());
}

void UIModelController::ClearTutorialPopup() {
    ClearChildren(TutorialPopupAnchor.get());
}

// Drops the boards collected so far and then has the cached model load its helmet again, so that
// it starts from the equipped state.
void UIModelController::SyncEquippedModelData() {
    ClearPreloadedHelmets();
    if (CharacterModel* model = _cachedActiveModel.get()) model->PreloadHelmetModel();
}

// Shows or hides the popup's anchor and starts or stops the animations of the models under it.
// Which pair of animation calls is used depends on the screen last activated: the try animation
// for the helmet trial, the idle ones otherwise.
void UIModelController::ActivateTutorialPopup(bool active) {
    engine::GameObject* anchor = TutorialPopupAnchor.get();
    if (!anchor) return;
    anchor->SetActive(active);
    const bool trying = _currentActivatedScreenModel == ModelScreen::TrialHelmetPopup;
    for (CharacterModel* model : anchor->GetComponentsInChildren<CharacterModel>(true)) {
        if (trying) {
            if (active)
                model->StartTryAnimation();
            else
                model->StopTryAnimations();
        } else if (active) {
            model->ResumeAnimations();
        } else {
            model->StopIdleAnimations();
        }
    }
}

void UIModelController::SelectCharacterForPlay(const std::string& characterID, int themeIndex) {
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.SetCurrentCharacter(characterID);
    profile.SetCurrentThemeIndex(themeIndex);
}

// Updates the theme on record together with the profile, so a later ShowMenuCharacterModel with
// the same values finds no change. The character saved is the one shown in the viewer, not the one
// played before.
void UIModelController::SelectThemeForCurrentCharacterModel(int themeIndex) {
    _currentCThemeShownIndex = themeIndex;
    SelectCharacterForPlay(_currentCharacterShownModel, themeIndex);
}

void UIModelController::SelectCurrentHelmShown(Helmets::HelmType currentlyShownHelm) {
    PlayerInfo::Instance().SetCurrentHelmet(currentlyShownHelm);
}

// Gives null both when there is no viewer and when the viewer has nothing cached.
CharacterModel* UIModelController::GetCurrentCachedModel() {
    UIModelController* viewer = Instance();
    return viewer ? viewer->_cachedActiveModel.get() : nullptr;
}

// Plays random high score clips on a model until isAnimationPlaying turns false or the model goes.
// The flag has to be true before the routine starts, or the loop ends without playing. References
// are kept instead of raw pointers because the model can be destroyed during a wait.
engine::Routine UIModelController::AnimateRunningCharacterForBragCelebration(engine::GameObject* model) {
    engine::Ref<engine::GameObject> target(model);
    engine::Animation* anim = model ? model->GetComponentInChildren<engine::Animation>(true) : nullptr;
    engine::Ref<engine::Animation> animation(anim);
    std::vector<std::shared_ptr<engine::AnimationClip>> clips;
    // Empty entries are dropped first, so the count used for the random choice covers playable
    // clips only.
    for (const auto& c : highScoreClips)
        if (c) clips.push_back(c);
    if (!animation || clips.empty()) co_return;
    // A clip the model already has under that name is kept as it is.
    for (const auto& c : clips)
        if (!animation->GetClip(c->name)) animation->AddClip(c, c->name);
    // No index equals -1, so the first choice is never shifted. Later, with three clips, a repeat
    // of 2 becomes (2 + 1) % 3 = 0.
    int previous = -1;
    while (isAnimationPlaying && animation && target) {
        int next = engine::Random::Range(0, static_cast<int>(clips.size()));
        // Another clip than the last, when there is one.
        if (clips.size() > 1 && next == previous) next = (next + 1) % static_cast<int>(clips.size());
        previous = next;
        animation->Play(clips[static_cast<size_t>(next)]->name);
        // A clip of no length would spin here for ever.
        co_await engine::WaitForSeconds(std::max(clips[static_cast<size_t>(next)]->length(), 0.1f));
    }
}

// Runs until the stage object is destroyed, holding each pose for 2.5 seconds. The poses go 0, 1,
// 2 and back to 0, so after the right turn the stage jumps to the left one without passing the
// middle.
engine::Routine UIModelController::AnimateUnlockBackground(engine::GameObject* go) {
    engine::Ref<engine::GameObject> stage(go);
    // Turned left, facing, turned right: the stage swings round the model.
    static const engine::Vector3 rotations[] = {{0, 160, 0}, {0, 180, 0}, {0, 200, 0}};
    static const engine::Vector3 positions[] = {{-0.2f, 0, 0}, {0, 0, 0}, {0.2f, 0, 0}};
    for (int pose = 0; stage; pose = (pose + 1) % 3) {
        UpdateCelebrationRotation(stage.get(), rotations[pose], positions[pose], {});
        co_await engine::WaitForSeconds(2.5f);
    }
}

// Rotation and position are set in local space, so the stage moves relative to its parent. The
// offset is added to the position only.
void UIModelController::UpdateCelebrationRotation(engine::GameObject* go, engine::Vector3 charRotation,
                                                  engine::Vector3 charPosition, engine::Vector3 charPositionOffset) {
    if (!go) return;
    go->transform()->SetLocalRotation(engine::Quaternion::Euler(charRotation.x, charRotation.y, charRotation.z));
    go->transform()->SetLocalPosition(charPosition + charPositionOffset);
}

// ---- Pose holder ----

void CustomizeControl::describe(engine::Fields& f) {
    f("body", body)("Skins", Skins)("clipdata", clipdata)("adjustAnimation", adjustAnimation)("animClip", animClip);
    f("frame", frame)("totalFrame", totalFrame);
}

// Looks up the animation that OnEnable and ResetTransform work on, starting from this object's
// parents. The second animation comes from the first child, and with no children it stays empty.
void CustomizeControl::Awake() {
    anim.reset(transform()->GetComponentInParent<engine::Animation>());
    if (transform()->childCount() > 0) eyeAnima.reset(transform()->GetChild(0)->GetComponent<engine::Animation>());
}

// Has two modes. Without adjustAnimation the bones are put back to their stored start values; with
// it the chosen clip is added and frozen at one point.
void CustomizeControl::OnEnable() {
    if (!adjustAnimation) {
        ResetTransform();
        return;
    }
    if (!anim || !animClip) return;
    anim->AddClip(animClip, animClip->name);
    anim->clip = animClip;
    if (engine::AnimationState* state = anim->GetState(animClip->name)) {
        // Frame 15 of 30 gives a time of 0.5. The casts matter, since integer division would give
        // 0 for any frame below totalFrame, and a total of 0 or less gives 0 instead of a division
        // by zero.
        state->time = totalFrame > 0 ? static_cast<float>(frame) / static_cast<float>(totalFrame) : 0.0f;
        // With no speed, playing the clip holds the pose at that time instead of running on.
        state->speed = 0;
    }
    anim->Play(animClip->name);
}

void CustomizeControl::OnDisable() {
    // Undoes what OnEnable added, under the same conditions, so the clip does not stay on the
    // shared animation while this component is off.
    if (adjustAnimation && anim && animClip) anim->RemoveClip(animClip->name);
}

// Puts bones back to the start values stored in clipdata. An entry names a bone by path, one
// property and one number, so a full pose takes several entries for the same bone.
void CustomizeControl::ResetTransform() {
    if (!clipdata || !anim) return;
    for (const ClipData& d : clipdata->datas) {
        engine::Transform* bone = anim->transform()->Find(d.path);
        // A path that does not exist in this rig is skipped and the remaining entries still apply.
        if (!bone) continue;
        // Reading the bone afresh for each entry keeps what earlier entries wrote. The copies must
        // be declared before the table, which points into them.
        engine::Vector3 p = bone->localPosition(), s = bone->localScale();
        engine::Quaternion r = bone->localRotation();
        const std::pair<const char*, float*> fields[] = {{"m_LocalPosition.x", &p.x}, {"m_LocalPosition.y", &p.y},
                                                         {"m_LocalPosition.z", &p.z}, {"m_LocalRotation.x", &r.x},
                                                         {"m_LocalRotation.y", &r.y}, {"m_LocalRotation.z", &r.z},
                                                         {"m_LocalRotation.w", &r.w}, {"m_LocalScale.x", &s.x},
                                                         {"m_LocalScale.y", &s.y},    {"m_LocalScale.z", &s.z}};
        // An entry for m_LocalPosition.y with start value 0.5 changes p.y alone; the other nine
        // numbers go back as they were read. A property name outside the table changes nothing.
        for (const auto& [name, field] : fields)
            if (d.propertyName == name) *field = d.startValue;
        bone->SetLocalPosition(p);
        bone->SetLocalRotation(r);
        bone->SetLocalScale(s);
    }
}
