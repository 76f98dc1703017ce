#pragma once
// The menu model viewer: the player's 3-D character (and board) inside the menus, cached between the character and
// board screens, and the selection of character, outfit and board written to the profile.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/AnimationCtrl.h"
#include "world/Helmets.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animation;
class AnimationClip;
class GameObject;
class SkinnedMeshRenderer;
class Template;
} // namespace engine
class CharacterModel;

// One per interface scene, under which the models are made.
class UIModelController : public engine::Behaviour {
public:
    enum class ModelScreen {
        Character = 0,
        GameOver = 1,
        TrialRolePopup = 2,
        TrialHelmetPopup = 3,
        Popup = 4,
        Helms = 5,
        CelebrationCharacterUnlock = 6,
        CelebrationHelmUnlock = 7,
        CelebrationHighScore = 8,
        DuelResultPopup = 9,
        CelebrationTopRun = 10,
    };

    // The viewer of the loaded scenes, found on first use; null when there is none.
    static UIModelController* Instance();

    engine::Ref<engine::GameObject> CharacterAnchor;
    engine::Ref<engine::GameObject> GameOverAnchor;
    engine::Ref<engine::GameObject> CelebrationPopupAnchor;
    engine::Ref<engine::GameObject> TutorialPopupAnchor;
    engine::Ref<engine::GameObject> PauseScreenAnchor;
    std::shared_ptr<engine::Template> ModelPrefab;
    std::shared_ptr<engine::AnimationClip> unifiedMenuPreviewClip;
    // The high-score celebration's running clips.
    std::vector<std::shared_ptr<engine::AnimationClip>> highScoreClips;
    bool isShownInCelebrate = false;
    bool isAnimationPlaying = true;

    void describe(engine::Fields& f) override;

    engine::GameObject* _ActivateModel(const std::string& characterName, int modelIndex, ModelScreen screen);
    void ShowMenuCharacterModel(const std::string& charType, int themeIndex);
    void _ChangeCharacterModel(const std::string& characterName, int themeIndex);
    void ShowHelmetMenuModel(Helmets::HelmType currentHelmShown, bool updateAnimation);
    void ActivateHelmetModel();
    void ActivateTrailRoleModel(const std::string& characterType, int themeIndex);
    void ActivateTrailHelmetModel(Helmets::HelmType helmType);
    void ActivateGameOverModel();
    void ShowCharacterInCelebration(const std::string& charType, int themeIndex, ModelScreen screen);
    void ActivateCelebrationHelmWithStripes(Helmets::HelmType helmType, ModelScreen screen);
    void DeactivateCelebrationPopupModels();
    void ClearModels();
    void ClearTutorialPopup();
    void ClearPreloadedHelmets() { m_PreloadedMenuHelmets.clear(); }
    void SyncEquippedModelData();
    void ActivateTutorialPopup(bool active);

    // Sets the profile's character, then its outfit.
    static void SelectCharacterForPlay(const std::string& characterID, int themeIndex);
    void SelectThemeForCurrentCharacterModel(int themeIndex);
    static void SelectCurrentHelmShown(Helmets::HelmType currentlyShownHelm);

    Helmets::HelmType currentHelmetShown() const { return _currentHelmetShown; }
    const std::string& currentCharacterModelShown() const { return _currentCharacterShownModel; }
    int currentCThemeShownIndex() const { return _currentCThemeShownIndex; }
    ModelScreen currentActivatedScreenModel() const { return _currentActivatedScreenModel; }
    static CharacterModel* GetCurrentCachedModel();
    // The board instances already made for the cached model.
    const std::map<Helmets::HelmType, engine::Ref<engine::GameObject>>& preloadedMenuHelmets() const {
        return m_PreloadedMenuHelmets;
    }

    static void UpdateCelebrationRotation(engine::GameObject* go, engine::Vector3 charRotation,
                                          engine::Vector3 charPosition, engine::Vector3 charPositionOffset);
    // The celebration stage: the model runs through the high-score clips in random order (never the same twice in
    // a row) while animations play; the stage object steps through three poses, 2.5 s each. Both stop with the
    // celebration models.
    engine::Routine AnimateRunningCharacterForBragCelebration(engine::GameObject* model);
    engine::Routine AnimateUnlockBackground(engine::GameObject* go);

private:
    void _ChangeHelmetOnModel(Helmets::HelmType helmType, CharacterModel* model, engine::GameObject* helmetGO,
                              bool updateAnimation);
    static void ClearChildren(engine::GameObject* anchor);

    engine::Ref<CharacterModel> _cachedActiveModel;
    ModelScreen _currentActivatedScreenModel = ModelScreen::Character;
    Helmets::HelmType _currentHelmetShown = Helmets::HelmType::notset;
    std::string _currentCharacterShownModel;
    int _currentCThemeShownIndex = 0;
    bool _isCelebrationCharacterScreen = false;
    Helmets::HelmType _currentCelebrateHelmType = Helmets::HelmType::notset;
    Helmets::HelmType _currentTryHelmType = Helmets::HelmType::notset;
    std::map<Helmets::HelmType, engine::Ref<engine::GameObject>> m_PreloadedMenuHelmets;
};

// On a character model: holds it in one frame of a clip while enabled, or puts chosen bones back to their values.
class CustomizeControl : public engine::Behaviour {
public:
    engine::Ref<engine::SkinnedMeshRenderer> body;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> Skins;
    std::shared_ptr<AnimationClipData> clipdata;
    bool adjustAnimation = false;
    std::shared_ptr<engine::AnimationClip> animClip;
    int frame = 0, totalFrame = 0;
    engine::Ref<engine::Animation> anim, eyeAnima;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Sets each listed bone component ("m_LocalPosition.x" ... "m_LocalScale.z") to its start value.
    void ResetTransform();
    void ChangeSkin(int) {}
};
