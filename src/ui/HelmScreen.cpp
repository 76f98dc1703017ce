/*
 * Runs a carousel of helmets. InitHelms builds an icon for each unlocked or active helmet, and
 * Update watches which icon the centerer holds in the middle and makes it currentHelmShown, the
 * value that drives the model, the texts and the select button. A swipe only moves the carousel
 * and leaves the change of helmet to Update. The player's real choice is written to PlayerInfo by
 * SelectCurrentHelmShown alone. While a popup is open Update locks the play button, and afterwards
 * it restores the helmet shown before.
 */
#include "ui/HelmScreen.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "foundation/AudioPlayer.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "foundation/UIDrag.h"
#include "foundation/Utility.h"
#include "ui/CenterOnChild.h"
#include "ui/HelmetSelectButton.h"
#include "ui/UIModelController.h"
#include "ui/UIPlayGameButton.h"
#include "ui/UIScreenController.h"
#include "widgets/UIAtlas.h"
#include "widgets/UICamera.h"
#include "widgets/UIGrid.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UISprite.h"
#include "world/HelmetManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

ENGINE_REGISTER_COMPONENT(HelmetScrollItemView);
ENGINE_REGISTER_COMPONENT(HelmScreen);

// ---- HelmetScrollItemView ----

void HelmetScrollItemView::describe(engine::Fields& f) {
    f("m_PortraitSprite", m_PortraitSprite)("m_BackgroundSprite", m_BackgroundSprite);
    f("m_SelectedIndicator", m_SelectedIndicator)("m_UnlockedBgSpriteName", m_UnlockedBgSpriteName);
    f("m_LockedBgSpriteName", m_LockedBgSpriteName);
}

// Also called again by RefreshScrollItemsUnlockedState, so the background follows a helmet that
// was unlocked after the icon was built.
void HelmetScrollItemView::SetHelmet(HelmScreen* screen, Helmets::HelmType type, const std::string& iconName,
                                     bool isUnlocked) {
    m_OwnerScreen = screen;
    helmType_ = type;
    if (m_PortraitSprite) {
        std::shared_ptr<widgets::UIAtlas> atlas = m_PortraitSprite->atlas();
        // An empty name, a missing atlas or a name the atlas does not hold all fall back to the
        // dummy sprite.
        const bool known = !iconName.empty() && atlas && atlas->GetSprite(iconName);
        m_PortraitSprite->SetSpriteName(known ? iconName : "dummy_helm");
    }
    if (m_BackgroundSprite)
        m_BackgroundSprite->SetSpriteName(isUnlocked ? m_UnlockedBgSpriteName : m_LockedBgSpriteName);
}

void HelmetScrollItemView::SetSelected(bool selected) {
    if (m_SelectedIndicator) m_SelectedIndicator->SetActive(selected);
}

// Passes on the touch position rather than its own helmet; the screen centres the icon closest to
// that point. Without a current touch there is no position, so the click is dropped.
void HelmetScrollItemView::OnClick() {
    if (!m_OwnerScreen || !widgets::UICamera::currentTouch()) return;
    m_OwnerScreen->ScrollClicked(widgets::UICamera::currentTouch()->position);
}

// ---- HelmScreen ----

void HelmScreen::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("scrollGrid", scrollGrid)("scrollPanel", scrollPanel)("m_HelmUISpritePrefab", m_HelmUISpritePrefab);
    f("skill1Go", skill1Go)("skill2Go", skill2Go)("skill1Title", skill1Title)("skill2Title", skill2Title);
    f("skill1Label", skill1Label)("skill2Label", skill2Label)("nameLabel", nameLabel)("selectSound", selectSound);
    f("selectBtn", selectBtn)("minScale", minScale)("maxScale", maxScale)("drag", drag);
    f("m_PlayGameButton", m_PlayGameButton);
}

void HelmScreen::Init() {
    UIBaseScreen::Init();
    if (selectBtn) selectBtn->InitButton(this);
    if (scrollGrid) {
        cellWidth = scrollGrid->cellWidth;
        centerer.reset(scrollGrid->GetComponent<CenterOnChild>());
    }
    if (UIDrag* swipes = drag.get()) {
        // The drag area's touches feed the swipe detector.
        swipes->ListenToTouches();
        // OnEnable makes the swipe subscription, and may already have done so; the test keeps a
        // single swipe from being handled twice.
        if (!swipe_.connected()) OnEnable();
    }
    InitHelms();
    // Update does nothing until this is set, so it never sees a half-built list.
    hasInited = true;
    InitializeCoinbox(true, true, true, true);
}

void HelmScreen::InitHelms() {
    HelmetManager& boards = HelmetManager::Instance();
    helmList.clear();
    // Keeps the manager's order, which is also the order of the icons. Without an order the list
    // stays empty and Update returns early.
    if (const auto* order = boards.GetHelmetOrder())
        for (const auto& record : *order)
            if (record && (boards.isHelmetUnlocked(record->Type) || boards.isHelmActive(record->Type)))
                helmList.emplace_back(record->Type, record.get());
    if (!scrollGrid || !m_HelmUISpritePrefab) return;
    engine::Transform* grid = scrollGrid->transform();
    for (size_t i = 0; i < helmList.size(); ++i) {
        const auto [type, record] = helmList[i];
        engine::GameObject* icon = engine::Instantiate(m_HelmUISpritePrefab, grid);
        if (!icon) continue;
        icon->SetActive(true);
        char name[64];
        // The padded index comes first, as in 007 for the eighth icon, so that sorting by name
        // keeps the list order up to 999.
        std::snprintf(name, sizeof name, "%03d%s", static_cast<int>(i),
                      std::string(engine::EnumToString(type)).c_str());
        icon->SetName(name);
        engine::Transform* t = icon->transform();
        t->SetLocalPosition({0, 0, 0});
        // All icons start small; Rescale enlarges those near the centre.
        t->SetLocalScale({minScale, minScale, minScale});
        t->SetLocalRotation(engine::Quaternion::identity());
        if (auto* view = icon->GetComponent<HelmetScrollItemView>()) {
            view->SetHelmet(this, type, record->buttonIconSpriteName, boards.isHelmetUnlocked(type));
            m_ItemViewCacheDict[type] = view;
            m_OrderedItemViews.emplace_back(view);
        }
        uiHelmsTransforms.emplace_back(t);
    }
    Utility::SetLayerRecursively(grid, scrollGrid->gameObject()->layer());
    // The icons need their grid positions before one of them can be centred below.
    scrollGrid->Reposition();
    currentHelmShown = PlayerInfo::Instance().currentHelmet();
    // The carousel's scroll view wakes with the screen: a screen set up before it is shown centres at its show.
    if (gameObject()->activeInHierarchy())
        CenterOnShownHelm();
    else
        centerOnShow_ = true;
    modelsEnabled = true;
}

// Scales the icons at once from the panel's current position, without waiting for Update to notice
// a movement.
void HelmScreen::CenterOnShownHelm() {
    if (engine::Transform* target = ElementToCenterOn(uiHelmsTransforms, currentHelmShown).get())
        if (centerer) centerer->CenterOnTransform(target, true);
    Rescale(scrollPanel ? scrollPanel->transform()->localPosition() : engine::Vector3{});
}

// An icon is largest when the panel has moved by exactly its index in cells, and smallest from one
// and a half cells away, with smoothstep between. With cells 200 wide, index 1 gets maxScale at
// panelX -200; at panelX 0 it is 200 / 300 away, s is about 0.74, and the scale lies nearer to
// minScale. A width of zero or less returns maxScale and avoids the division.
float HelmScreen::ScaleFor(float panelX, int index) const {
    if (cellWidth <= 0) return maxScale;
    const float t = std::clamp(std::abs(std::abs(panelX) - cellWidth * index) / (cellWidth * 1.5f), 0.0f, 1.0f);
    const float s = 3 * t * t - 2 * t * t * t;
    return minScale * s + maxScale * (1 - s);
}

void HelmScreen::Rescale(engine::Vector3 panelPos) {
    for (size_t i = 0; i < uiHelmsTransforms.size(); ++i)
        if (engine::Transform* t = uiHelmsTransforms[i].get()) {
            const float s = ScaleFor(panelPos.x, static_cast<int>(i));
            t->SetLocalScale({s, s, s});
        }
    // Remembered so that Update can skip the work while the panel stands still.
    m_LastScrollPos = panelPos;
}

void HelmScreen::Show() {
    UIBaseScreen::Show();
    // Makes up for the centring that InitHelms put off because the object was not active yet.
    if (centerOnShow_) {
        centerOnShow_ = false;
        CenterOnShownHelm();
    }
    if (m_PlayGameButton) m_PlayGameButton->SetLocked(false);
    RefreshScrollItemsUnlockedState();
    RefreshCurrentHelmAndUI();
}

void HelmScreen::RefreshCurrentHelmAndUI() {
    // Also makes the next Update without a popup show the model once more.
    modelsEnabled = false;
    if (UIModelController* models = UIModelController::Instance()) models->ActivateHelmetModel();
    ShowHelmetInMenu(true);
}

void HelmScreen::Hide() {
    if (UIModelController* models = UIModelController::Instance()) models->ClearModels();
    UIBaseScreen::Hide();
}

// Unlock states and the select button are read again, since they may have changed while something
// covered the screen.
void HelmScreen::GainFocus() {
    UIBaseScreen::GainFocus();
    RefreshScrollItemsUnlockedState();
    ShowHelmetInMenu(true);
    if (selectBtn) selectBtn->UpdateSelectState(currentHelmShown);
}

void HelmScreen::OnEnable() {
    if (!drag) return;
    // The subscription holds a Ref, so a swipe reported after the screen is gone is ignored.
    engine::Ref<HelmScreen> self(this);
    swipe_ = drag->onHandleDir.Subscribe([self](SwipeDir dir) {
        if (self) self->OnHandleDir(dir);
    });
}

void HelmScreen::OnDisable() {
    swipe_.Disconnect();
}

void HelmScreen::ShowHelmetInMenu(bool updateAnimation) {
    if (UIModelController* models = UIModelController::Instance())
        models->ShowHelmetMenuModel(currentHelmShown, updateAnimation);
    UpdateNamesAndButtons();
}

void HelmScreen::UpdateNamesAndButtons() {
    UpdateNames();
    UpdateButtons();
}

void HelmScreen::UpdateNames() {
    const RailvaneBase::Data::HelmetData* record = HelmetManager::Instance().GetHelmetData(currentHelmShown);
    // Without a record the previous texts and skill rows stay as they are.
    if (!record) return;
    if (nameLabel) nameLabel->SetText(Strings::Get(record->Name));
    // Both skill rows share one title; only their descriptions differ, and the record's two flags
    // decide which rows are visible.
    const std::string title = Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_SKILL_TITLE_H);
    if (skill1Title) skill1Title->SetText(title);
    if (skill2Title) skill2Title->SetText(title);
    if (skill1Label) skill1Label->SetText(Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_SKILL1_H));
    if (skill2Label) skill2Label->SetText(Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_SKILL2_H));
    if (skill1Go) skill1Go->SetActive(record->UseMutiplier);
    if (skill2Go) skill2Go->SetActive(record->UseMagent);
}

void HelmScreen::UpdateButtons() {
    if (selectBtn) selectBtn->UpdateSelectState(currentHelmShown);
}

void HelmScreen::SelectCurrentHelmShown() {
    PlayerInfo::Instance().SetCurrentHelmet(currentHelmShown);
    UpdateButtons();
}

void HelmScreen::RefreshScrollItemsUnlockedState() {
    HelmetManager& boards = HelmetManager::Instance();
    // Views that are gone and types without a record are skipped, so their icons are left
    // untouched.
    for (auto& [type, view] : m_ItemViewCacheDict)
        if (view)
            if (const auto* record = boards.GetHelmetData(type))
                view->SetHelmet(this, type, record->buttonIconSpriteName, boards.isHelmetUnlocked(type));
}

// Gives -1 for a helmet that is not in the list, which OnHandleDir takes as no movement.
int HelmScreen::IndexOf(Helmets::HelmType type) const {
    for (size_t i = 0; i < helmList.size(); ++i)
        if (helmList[i].first == type) return static_cast<int>(i);
    return -1;
}

void HelmScreen::Update() {
    if (!hasInited || helmList.empty()) return;
    if (centerer) {
        engine::GameObject* selected = centerer->centeredObject();
        // Acts only when the centred object changes. The previous icon loses its mark first, and
        // an object without an item view changes neither the remembered icon nor the helmet shown.
        if (selected && selected != m_LastCenteredObj.get()) {
            if (m_LastCenteredObj)
                if (auto* previous = m_LastCenteredObj->GetComponent<HelmetScrollItemView>())
                    previous->SetSelected(false);
            if (auto* view = selected->GetComponent<HelmetScrollItemView>()) {
                view->SetSelected(true);
                m_LastCenteredObj = selected;
                if (view->HelmType() != currentHelmShown) {
                    currentHelmShown = view->HelmType();
                    ShowHelmetInMenu(true);
                }
            }
        }
    }
    if (scrollPanel) {
        const engine::Vector3 p = scrollPanel->transform()->localPosition();
        // Compares squared lengths, so the limit of about 1e-10 means a movement of about 0.00001
        // units.
        if ((p - m_LastScrollPos).sqrMagnitude() >= 9.99999944e-11f) Rescale(p);
    }
    UIScreenController* screens = UIScreenController::Instance();
    const bool popupShown = screens && screens->isShowingPopup();
    // The moment a popup opens: the helmet shown is remembered, because the centred icon can still
    // change it while the popup is up.
    if (!popupActive && popupShown) {
        prePopupHelmType = currentHelmShown;
        hasPrePopupState = true;
    }
    if (popupShown) {
        popupActive = true;
        modelsEnabled = false;
    } else {
        // The moment it closes: a helmet that changed meanwhile is put back.
        if (popupActive) {
            popupActive = false;
            if (hasPrePopupState && prePopupHelmType != currentHelmShown) {
                hasPrePopupState = false;
                currentHelmShown = prePopupHelmType;
                ShowHelmetInMenu(true);
            }
        }
        // Shows the model again once after a popup or a refresh; the flag keeps this from
        // repeating in each frame.
        if (!modelsEnabled) {
            ShowHelmetInMenu(true);
            modelsEnabled = true;
        }
    }
    if (m_PlayGameButton) m_PlayGameButton->SetLocked(popupActive);
}

// A swipe to the right goes to the previous helmet, one to the left to the next, and the ends do
// not wrap: at index 0 a right swipe does nothing. The index found in helmList is used for
// uiHelmsTransforms too, so both lists must keep the same order.
void HelmScreen::OnHandleDir(SwipeDir dir) {
    const int a = IndexOf(currentHelmShown);
    if (a < 0) return;
    int next = a;
    if (dir == SwipeDir::Right && a > 0)
        next = a - 1;
    else if (dir == SwipeDir::Left && a < static_cast<int>(helmList.size()) - 1)
        next = a + 1;
    else
        return;
    if (!centerer || static_cast<size_t>(next) >= uiHelmsTransforms.size()) return;
    centerer->CenterOnTransform(uiHelmsTransforms[static_cast<size_t>(next)].get(), true);
    centerer->Recenter();
}

// Stops when no icon could be centred at that point. If currentHelmShown is locked, nothing is
// selected and no sound plays.
void HelmScreen::ScrollClicked(engine::Vector2 pos) {
    if (!centerer || !centerer->CenterOnClosestChildAtPosition(pos)) return;
    if (!HelmetManager::Instance().isHelmetUnlocked(currentHelmShown)) return;
    SelectCurrentHelmShown();
    if (!selectSound.empty())
        if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound(selectSound, true);
}
