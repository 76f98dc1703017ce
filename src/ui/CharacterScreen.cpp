/*
 * Builds a row of portraits from the manager's character list and keeps the 3-D model, texts and
 * button in step with the portrait in the middle. The centring helper decides which portrait that
 * is. Update polls it each frame and, on a change, passes the matching character to
 * ChangeCurrentCharacterShow, which writes the manager first and then the viewer and the controls.
 * Swipes and first taps therefore only move the carousel, while a second tap on the centred
 * portrait can choose it for play. A portrait's position is its index in the manager's list, and
 * Init must run before Show because it sets the manager pointer.
 */
#include "ui/CharacterScreen.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/Input.h"
#include "foundation/OverlayIndex.h"
#include "foundation/PlayerInfo.h"
#include "foundation/SoundManager.h"
#include "foundation/Strings.h"
#include "foundation/UIDrag.h"
#include "foundation/Utility.h"
#include "progression/Characters.h"
#include "progression/TextFormat.h"
#include "services/MySDKManager.h"
#include "ui/CenterOnChild.h"
#include "ui/CharacterScreenManager.h"
#include "ui/CharacterScreenSelectButton.h"
#include "ui/UIModelController.h"
#include "ui/UIPlayGameButton.h"
#include "ui/UIPosScalesAndWidgetAtlas.h"
#include "ui/UIScreenController.h"
#include "widgets/UIAtlas.h"
#include "widgets/UICamera.h"
#include "widgets/UICollider.h"
#include "widgets/UIGrid.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UISprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

ENGINE_REGISTER_COMPONENT(CharacterScrollItemView);
ENGINE_REGISTER_COMPONENT(CharacterScreen);
ENGINE_REGISTER_COMPONENT(CharacterPopup);
ENGINE_REGISTER_COMPONENT(TryCharacterPopup);

namespace {
// Stands in when a character names no portrait sprite or names one its atlas lacks.
const char* const DummyPortrait = "dummy_char";

// Accepts null, and leaves an object alone when it is already in the wanted state, so repeated
// calls with the same value have no further effect.
void SetActive(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
bool Owned(const std::string& id) {
    return PlayerInfo::Instance().IsCollectionComplete(id);
}
} // namespace

// ---------------------------------------------------------------- one portrait

void CharacterScrollItemView::describe(engine::Fields& f) {
    f("m_PortraitSprite", m_PortraitSprite)("m_BackgroundSprite", m_BackgroundSprite);
    f("m_SelectedIndicator", m_SelectedIndicator)("m_UnlockedBgSpriteName", m_UnlockedBgSpriteName);
    f("m_LockedBgSpriteName", m_LockedBgSpriteName);
}

// The owner is stored before the data check, so a tap still reaches the screen when there is no
// record. With null data both sprites keep what they showed before.
void CharacterScrollItemView::SetCharacter(CharacterScreen* screen, const CharacterData* data, bool isUnlocked) {
    m_OwnerScreen.reset(screen);
    if (!data) return;
    if (widgets::UISprite* portrait = m_PortraitSprite.get()) {
        std::string name = data->buttonIconSpriteName.empty() ? DummyPortrait : data->buttonIconSpriteName;
        std::shared_ptr<widgets::UIAtlas> atlas = portrait->atlas();
        // Without an atlas the name cannot be checked and is used as it is.
        if (atlas && !atlas->GetSprite(name)) {
            engine::Log::Warning("[CharacterScrollItemView] Sprite " + name + " not found in Atlas for character " +
                                     data->characterID,
                                 gameObject());
            name = DummyPortrait;
        }
        portrait->SetSpriteName(name);
    } else {
        engine::Log::Error("[CharacterScrollItemView] m_PortraitSprite is not assigned on " + gameObject()->name(),
                           gameObject());
    }
    if (m_BackgroundSprite)
        m_BackgroundSprite->SetSpriteName(isUnlocked ? m_UnlockedBgSpriteName : m_LockedBgSpriteName);
}

void CharacterScrollItemView::SetSelected(bool selected) {
    SetActive(m_SelectedIndicator.get(), selected);
}

// Passes on the position of the touch rather than this view, because the screen lets the centring
// helper find the nearest portrait itself.
void CharacterScrollItemView::OnClick() {
    if (CharacterScreen* screen = m_OwnerScreen.get()) screen->ScrollClicked(widgets::UICamera::lastEventPosition());
}

// ---------------------------------------------------------------- the screen

void CharacterScreen::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("characterAnchor", characterAnchor)("saveMeSkillGo", saveMeSkillGo)("skillLbl", skillLbl);
    f("skillContentLbl", skillContentLbl)("characterGrid", characterGrid)("scrollPanel", scrollPanel);
    f("characterSelectButton", characterSelectButton)("m_PlayGameButton", m_PlayGameButton);
    f("m_CharacterUISpritePrefab", m_CharacterUISpritePrefab)("drag", drag)("minScale", minScale);
    f("maxScale", maxScale)("titleLbl", titleLbl)("playLbl", playLbl)("selectSound", selectSound);
}

void CharacterScreen::Init() {
    UIBaseScreen::Init();
    // The other methods use this pointer without a check. Update can run earlier, which is why it
    // waits for hasInited.
    manager = CharacterScreenManager::Instance();
    if (!characterAnchor)
        if (UIModelController* viewer = UIModelController::Instance()) characterAnchor = viewer->CharacterAnchor;
    if (titleLbl) titleLbl->SetText(Strings::Get(LanguageKey::ListTitle_label_01));
    if (playLbl) playLbl->SetText(Strings::Get(LanguageKey::UI_SCREEN_CHARACTER_SELECT_BUTTON_PLAY));
    if (characterGrid) {
        // Read before the portraits are built, because the build ends with a scaling pass that
        // needs the width. At width 0 that pass would give each portrait minScale and keep it
        // there until the panel moved.
        cellWidth = characterGrid->cellWidth;
        centerer.reset(characterGrid->GetComponent<CenterOnChild>());
    }
    InitScrollWithCharacterModels();
    if (CharacterScreenSelectButton* button = characterSelectButton.get()) {
        button->transform()->SetLocalPosition(UIPosScalesAndWidgetAtlas::Instance()->characterScreenSelectedButtonPos);
        button->InitButton();
    }
    if (UIDrag* swipes = drag.get()) {
        // The drag area's touches feed the swipe detector.
        swipes->ListenToTouches();
        // OnEnable subscribes only when drag is set, so an enable that came before the field was
        // filled left no subscription. The check avoids a second one when the first succeeded.
        if (!swipe_.connected()) OnEnable();
    }
    InitializeCoinbox(true, true, true, true);
    // The flag is static, so the manager can raise it too. Here it makes the first Show start from
    // the played character.
    forceCenterOnCurrentlySelectedCharacter = true;
    hasInited = true;
}

// Creates one portrait per list entry, in list order, so that index i means the same character in
// the list, the three vectors and the OverlayIndex. The vectors are appended to and not cleared,
// so this must run once per screen.
void CharacterScreen::InitScrollWithCharacterModels() {
    manager->InitCharacters();
    const auto& list = manager->GetCharacterList();
    m_ItemViewCacheDict.clear();
    engine::Transform* grid = characterGrid ? characterGrid->transform() : transform();
    for (size_t i = 0; i < list.size(); ++i) {
        engine::GameObject* go =
            m_CharacterUISpritePrefab ? engine::Instantiate(m_CharacterUISpritePrefab, grid) : nullptr;
        if (!go) {
            engine::Log::Error("Character Screen: m_CharacterUISpritePrefab is missing!", gameObject());
            // The substitute keeps the indices aligned with the list. It has no
            // CharacterScrollItemView, so it stays out of the view cache and later refreshes skip
            // it, but it can still be centred.
            go = engine::GameObject::Create("DummyUI", grid);
            go->AddComponent<widgets::UICollider>();
            go->AddComponent<widgets::UISprite>();
        }
        char prefix[24];
        // Zero padding makes the names sort in list order up to index 999: entry 7 gets "007"
        // before its id.
        std::snprintf(prefix, sizeof prefix, "%03zu", i);
        go->SetName(prefix + list[i].first);
        characterModels.emplace_back(go);
        characterModelsTransforms.emplace_back(go->transform());
        go->transform()->SetLocalPosition({});
        go->transform()->SetLocalScale({minScale, minScale, minScale});
        go->transform()->SetLocalRotation(engine::Quaternion::identity());
        if (auto* view = go->GetComponent<CharacterScrollItemView>()) {
            view->SetCharacter(this, list[i].second, Owned(list[i].first));
            m_ItemViewCacheDict[list[i].first] = view;
        }
        auto* index = go->AddComponent<OverlayIndex>();
        index->SetIndex(static_cast<int>(i));
        characterIndices.emplace_back(index);
    }
    if (characterGrid) {
        Utility::SetLayerRecursively(grid, characterGrid->gameObject()->layer());
        characterGrid->Reposition();
    }
    // The remembered scroll position starts at a huge value, so this first pass counts as a move
    // and sets the real scales.
    ScaleScrollModels();
}

void CharacterScreen::Show() {
    UIBaseScreen::Show();
    MySDKManager::Track("UI", {{"scene", "character_panel"}, {"ui_action", "show"}});
    if (m_PlayGameButton) m_PlayGameButton->SetLocked(false);
    engine::Ref<CharacterScreen> self(this);
    KeepWhileShown(manager->onCharacterUnlocked.Subscribe([self](const std::string& character, int theme) {
        if (self) self->OnCharacterUnlocked(character, theme);
    }));
    KeepWhileShown(manager->onCharacterSelected.Subscribe([self] {
        if (self) self->UpdateSelectedCharacter();
    }));
    // Three ways to fill the view. A forced centring clears the helper's choice first, since
    // CenterScrollOnCharacterType would otherwise return early and only show the current pair
    // again. If no model was ever shown, Update runs now instead of a frame later. Otherwise the
    // last pair is shown again, because Hide emptied the viewer.
    if (forceCenterOnCurrentlySelectedCharacter) {
        forceCenterOnCurrentlySelectedCharacter = false;
        // The centring helper picked the nearest portrait when it woke: the played character goes first.
        if (centerer) centerer->ClearCenterObject();
        CenterScrollOnCharacterType(PlayerInfo::Instance().currentCharacter());
    } else if (!hasShownModel) {
        Update();
    } else {
        ChangeCurrentCharacterShow(manager->currenCharacterShown(), manager->currentCThemeShownIndex());
    }
}

void CharacterScreen::Hide() {
    MySDKManager::Track("UI", {{"scene", "character_panel"}, {"ui_action", "click_hide"}});
    if (UIModelController* viewer = UIModelController::Instance()) viewer->ClearModels();
    UIBaseScreen::Hide();
}

void CharacterScreen::OnEnable() {
    if (!drag) return;
    engine::Ref<CharacterScreen> self(this);
    swipe_ = drag->onHandleDir.Subscribe([self](SwipeDir dir) {
        if (self) self->OnHandleDir(dir);
    });
}

void CharacterScreen::OnDisable() {
    swipe_.Disconnect();
}

// Order matters here: the pair shown before a popup is noted first, then a newly centred portrait
// may change it, and the end of the popup brings it back. popupActive holds the previous frame's
// state until the second half of the method.
void CharacterScreen::Update() {
    if (!hasInited) return;
    UIScreenController* screens = UIScreenController::Instance();
    const bool popupShowing = screens && screens->isShowingPopup();
    // True only in the frame a popup is first seen, so the remembered pair is not overwritten
    // while it stays open.
    if (!popupActive && popupShowing) {
        prePopupCharType = manager->currenCharacterShown();
        prePopupThemeIndex = manager->currentCThemeShownIndex();
        hasPrePopupState = true;
    }
    engine::GameObject* selected = centerer ? centerer->centeredObject() : nullptr;
    // With nothing centred the old highlight stays. The comparison limits the work below to frames
    // where the centred portrait changed.
    if (selected && selected != m_LastCenteredObj.get()) {
        if (engine::GameObject* old = m_LastCenteredObj.get())
            if (auto* view = old->GetComponent<CharacterScrollItemView>()) view->SetSelected(false);
        if (auto* view = selected->GetComponent<CharacterScrollItemView>()) view->SetSelected(true);
        m_LastCenteredObj.reset(selected);
        auto* index = selected->GetComponent<OverlayIndex>();
        const auto& list = manager->GetCharacterList();
        // The manager can rebuild or clear its list after the portraits were made, so the stored
        // index is checked against the present length.
        if (index && index->index() >= 0 && static_cast<size_t>(index->index()) < list.size()) {
            const std::string ch = list[static_cast<size_t>(index->index())].first;
            // The manager reports the played character as shown before any model exists. If that
            // one is centred first, the comparison below finds no difference, so the first model
            // has to be requested here.
            if (!hasShownModel) {
                hasShownModel = true;
                ChangeCurrentCharacterShow(ch, manager->GetLastSelectedThemeForCharacterType(ch));
            }
            if (manager->currenCharacterShown() != ch) {
                PlayerInfo& profile = PlayerInfo::Instance();
                // The played character appears in the outfit it is played in, another one in its
                // last chosen outfit.
                ChangeCurrentCharacterShow(ch, ch == profile.currentCharacter()
                                                   ? profile.currentThemeIndex()
                                                   : manager->GetLastSelectedThemeForCharacterType(ch));
            }
        }
    }
    ScaleScrollModels();
    if (popupShowing) {
        popupActive = true;
    } else if (popupActive) {
        popupActive = false;
        // Popups may have shown another character in the shared viewer, so the pair noted at the
        // start is put back once.
        if (hasPrePopupState) {
            hasPrePopupState = false;
            ChangeCurrentCharacterShow(prePopupCharType, prePopupThemeIndex);
        }
    }
    // The models should be on exactly when no popup is, so equal values mean they are out of step.
    // When a popup opens both are true: charactersEnabled turns false and the anchor is hidden
    // once, not every frame.
    if (charactersEnabled == popupActive) {
        charactersEnabled = !popupActive;
        SetActive(characterAnchor.get(), charactersEnabled);
    }
    if (m_PlayGameButton) m_PlayGameButton->SetLocked(popupActive);
}

// Scales each portrait by its distance from the centre along a smooth curve. With cells 200 wide,
// the panel at x = -200 and scales 0.8 to 1.2, portrait 1 has d = 0 and gets 1.2. Portraits 0 and
// 2 have d = 200, so u = 0.667, s = 0.741 and the scale is about 0.90. Portrait 3 has u = 1 and
// gets 0.8.
void CharacterScreen::ScaleScrollModels() {
    if (!scrollPanel) return;
    const engine::Vector3 p = scrollPanel->transform()->localPosition();
    // Compares squared lengths, so moves shorter than about 0.00001 units are ignored and a
    // resting carousel costs almost nothing.
    if ((p - m_LastScrollPos).sqrMagnitude() < 9.99999944e-11f) return;
    m_LastScrollPos = p;
    for (size_t i = 0; i < characterModelsTransforms.size(); ++i) {
        engine::Transform* t = characterModelsTransforms[i].get();
        if (!t) continue;
        const float reach = cellWidth * 1.5f;
        // Portrait i is taken to sit at i cell widths. The panel moves to negative x as later
        // portraits come in, hence the absolute value.
        const float d = std::fabs(std::fabs(p.x) - cellWidth * static_cast<float>(i));
        // A width of 0 would divide by zero; it gives minScale instead.
        const float u = reach > 0 ? std::clamp(d / reach, 0.0f, 1.0f) : 1.0f;
        const float s = 3 * u * u - 2 * u * u * u;
        const float scale = minScale * s + maxScale * (1 - s);
        t->SetLocalScale({scale, scale, scale});
    }
}

// Changes what is shown, not what is played. The manager is written first because UpdateUIElements
// reads the character back from it. Callers may pass the manager's own string, which assigning to
// itself leaves intact.
void CharacterScreen::ChangeCurrentCharacterShow(const std::string& charType, int index) {
    manager->SetCurrenCharacterShown(charType);
    manager->SetCurrentCThemeShownIndex(index);
    if (UIModelController* viewer = UIModelController::Instance()) viewer->ShowMenuCharacterModel(charType, index);
    UpdateUIElements();
}

void CharacterScreen::UpdateUIElements() {
    CharacterDatabase* db = Characters::Database();
    const CharacterData* record = db ? db->GetCharacterData(manager->currenCharacterShown()) : nullptr;
    // A missing database or record counts as no free revives, which hides the skill block and
    // leaves its labels untouched.
    const int revives = record ? record->freeReviveCount : 0;
    if (revives > 0) {
        if (skillLbl) skillLbl->SetText(Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_SKILL_TITLE_R));
        if (skillContentLbl)
            skillContentLbl->SetText(
                FormatText(Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_SKILL1_R), {std::to_string(revives)}));
    }
    SetActive(saveMeSkillGo.get(), revives > 0);
    if (characterSelectButton) characterSelectButton->ReloadButton();
}

int CharacterScreen::PortraitIndexOf(const std::string& charType) const {
    const auto& list = manager->GetCharacterList();
    // Stops at the shorter of list and portraits, so a result other than -1 is valid for both.
    for (size_t i = 0; i < list.size() && i < characterModelsTransforms.size(); ++i)
        if (list[i].first == charType) return static_cast<int>(i);
    return -1;
}

void CharacterScreen::CenterScrollOnCharacterType(const std::string& charType) {
    const auto& list = manager->GetCharacterList();
    // The list length stands for "not found". With nine entries and nine portraits an unknown id
    // gives 9, which is logged below and lowered to 8, the last portrait.
    size_t index = list.size();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].first == charType) {
            index = i;
            break;
        }
    const size_t count = characterIndices.size();
    if (count == 0) return; // no portrait: nothing to centre
    if (index >= count) {
        engine::Log::Warning("CharacterScreen: Index of character: " + std::to_string(index) +
                                 " - is bigger or equal than character indices count: " + std::to_string(count),
                             gameObject());
        index = count - 1;
    }
    if (!centerer) return;
    // A portrait already chosen by the helper wins over charType: the current pair is shown again
    // and the carousel does not move. Callers that want a move clear the helper first.
    if (centerer->centeredObject()) {
        ChangeCurrentCharacterShow(manager->currenCharacterShown(), manager->currentCThemeShownIndex());
        return;
    }
    MoveToPortrait(static_cast<int>(index));
}

// Jumps to the portrait first, so that Recenter, which looks for the child nearest to the centre,
// starts from there. The shown character is not changed here; Update does that once the helper
// reports the new portrait.
void CharacterScreen::MoveToPortrait(int index) {
    if (!centerer || index < 0 || static_cast<size_t>(index) >= characterModelsTransforms.size()) return;
    centerer->CenterOnTransform(characterModelsTransforms[static_cast<size_t>(index)].get(), true);
    centerer->Recenter();
}

void CharacterScreen::OnHandleDir(SwipeDir dir) {
    // Bounded by the portraits the carousel holds, whatever the catalogue's length.
    const int a = PortraitIndexOf(manager->currenCharacterShown());
    const int count = static_cast<int>(characterModelsTransforms.size());
    // The shown character has no portrait, so there is no neighbour to move to.
    if (a < 0) return;
    // Swiping right goes back one portrait and left goes forward, without wrapping: with nine
    // portraits, right at 0 and left at 8 do nothing.
    if (dir == SwipeDir::Right && a > 0)
        MoveToPortrait(a - 1);
    else if (dir == SwipeDir::Left && a < count - 1)
        MoveToPortrait(a + 1);
}

// A tap on another portrait only centres it. Choosing needs a tap on the one already selected, an
// owned character, and a shown outfit that equals its last chosen one.
void CharacterScreen::ScrollClicked(engine::Vector2 pos) {
    if (!centerer) return;
    const std::string ch = manager->currenCharacterShown();
    const bool again = centerer->CenterOnClosestChildAtPosition(pos);
    if (!again || !Owned(ch) || manager->GetLastSelectedThemeForCharacterType(ch) != manager->currentCThemeShownIndex())
        return;
    const int outfit = manager->currentCThemeShownIndex();
    // The static call makes the same choice when no viewer exists to do it.
    if (UIModelController* viewer = UIModelController::Instance())
        viewer->SelectThemeForCurrentCharacterModel(outfit);
    else
        UIModelController::SelectCharacterForPlay(ch, outfit);
    UpdateSelectedCharacter();
    if (selectSound)
        if (SoundManager* sounds = SoundManager::Instance())
            sounds->PlayAudioClip(selectSound, engine::AudioRolloffMode::Logarithmic, 1, 1, 1, 1, {});
}

// Takes the pair from the viewer when there is one, as that is the model on display, and from the
// manager otherwise. Both the character and the outfit must be owned; if not, nothing is stored or
// refreshed.
void CharacterScreen::UpdateSelectedCharacter() {
    UIModelController* viewer = UIModelController::Instance();
    const std::string ch = viewer ? viewer->currentCharacterModelShown() : manager->currenCharacterShown();
    const int outfit = viewer ? viewer->currentCThemeShownIndex() : manager->currentCThemeShownIndex();
    PlayerInfo& profile = PlayerInfo::Instance();
    if (!profile.IsCollectionComplete(ch) || !profile.IsThemeUnlockedForCharacter(ch, outfit)) {
        engine::Log::Warning("Trying to select a character or theme we don't currently own.", gameObject());
        return;
    }
    profile.SetLastSelectedTheme(ch, outfit);
    if (characterSelectButton) characterSelectButton->ReloadButton();
    RefreshCharacterModelInScrollList(ch, outfit);
}

// The portrait is refreshed as well because its background depends on ownership, which is asked
// again there.
void CharacterScreen::OnCharacterUnlocked(const std::string& character, int themeIndex) {
    ChangeCurrentCharacterShow(character, themeIndex);
    RefreshCharacterModelInScrollList(character, themeIndex);
}

// The outfit is ignored, since a portrait depends only on the character and whether it is owned. A
// character without a cached view, such as one not in the list, is skipped.
void CharacterScreen::RefreshCharacterModelInScrollList(const std::string& ctype, int) {
    auto it = m_ItemViewCacheDict.find(ctype);
    if (it == m_ItemViewCacheDict.end() || !it->second) return;
    CharacterDatabase* db = Characters::Database();
    it->second->SetCharacter(this, db ? db->GetCharacterData(ctype) : nullptr, Owned(ctype));
}

// ---------------------------------------------------------------- small popups

void CharacterPopup::describe(engine::Fields& f) {
    f("anim", anim);
}

void CharacterPopup::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::A)) return;
    // The field holds a general component, so one that is not an Animation, or an empty field, is
    // passed over.
    if (auto* a = dynamic_cast<engine::Animation*>(anim.get())) a->Stop();
}

void TryCharacterPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("titleLbl", titleLbl)("descripeLbl", descripeLbl)("freeLbl", freeLbl);
}
