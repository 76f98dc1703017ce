/*
 * Fills the labels of the high-score panel and the two brag popups and keeps the reference to the
 * celebration stage. Fixed texts are set once in Init, while the best score is read from
 * PlayerInfo when it is shown. The first popup leads to the second through the screen controller's
 * queue, so neither holds a pointer to the other.
 */
#include "ui/BragPopups.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "ui/UIScreenController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UILabel.h"

#include <string>

ENGINE_REGISTER_COMPONENT(NewHighScoreHandler);
ENGINE_REGISTER_COMPONENT(UIPreBragPopupHelper);
ENGINE_REGISTER_COMPONENT(UIBragPopup);
ENGINE_REGISTER_COMPONENT(UICelebrateController);
WIDGETS_REGISTER_METHOD(UIPreBragPopupHelper, BragClicked);
WIDGETS_REGISTER_METHOD(UIPreBragPopupHelper, CloseClicked);

void NewHighScoreHandler::describe(engine::Fields& f) {
    f("_Title", _Title)("_highScoreLbl", _highScoreLbl);
}

// Both labels go to alpha 0 and SetUI brings each back to 1 along with its text, so they end up
// visible with the final text in place.
void NewHighScoreHandler::Awake() {
    for (widgets::UILabel* l : {_Title.get(), _highScoreLbl.get()})
        if (l) l->SetAlpha(0);
    SetUI();
}

void NewHighScoreHandler::SetUI() {
    if (_Title) {
        _Title->SetText(Strings::Get(LanguageKey::BRAG_CELEBRATION_NEW_HIGHSCORE));
        _Title->SetAlpha(1);
    }
    if (_highScoreLbl) {
        _highScoreLbl->SetText(std::to_string(PlayerInfo::Instance().highestScore()));
        _highScoreLbl->SetAlpha(1);
    }
}

void UIPreBragPopupHelper::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("description", description)("bragLabel", bragLabel)("closeLabel", closeLabel);
}

void UIPreBragPopupHelper::Init() {
    UIBaseScreen::Init();
    if (description) description->SetText(Strings::Get(LanguageKey::PRE_BRAG_POPUP_DESCRIPTION));
    if (bragLabel) bragLabel->SetText(Strings::Get(LanguageKey::PRE_BRAG_POPUP_BRAG));
    if (closeLabel) closeLabel->SetText(Strings::Get(LanguageKey::PRE_BRAG_POPUP_CLOSE));
}

void UIPreBragPopupHelper::BragClicked() {
    UIScreenController* screens = UIScreenController::Instance();
    if (!screens) return;
    // Queued before the close, so the brag popup is already waiting when this one goes away.
    screens->QueuePopup(BragPopupName);
    screens->ClosePopup("");
}

void UIPreBragPopupHelper::CloseClicked() {
    if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup("");
}

void UIBragPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("titleLabel", titleLabel)("scoreLabel", scoreLabel)("closeLabel", closeLabel);
}

void UIBragPopup::Init() {
    UIBaseScreen::Init();
    if (titleLabel) titleLabel->SetText(Strings::Get(LanguageKey::BRAG_POPUP_TITLE));
    if (closeLabel) closeLabel->SetText(Strings::Get(LanguageKey::BRAG_POPUP_CLOSE));
}

// The score is set here and not in Init, so a best score beaten since the last showing appears.
void UIBragPopup::Show() {
    UIBaseScreen::Show();
    if (scoreLabel) scoreLabel->SetText(std::to_string(PlayerInfo::Instance().highestScore()));
}

// The static inside the function is made on first use, so it is ready however early Instance() is
// called. Until an Awake has run it is empty and Instance() returns null.
engine::Ref<UICelebrateController>& UICelebrateController::instance() {
    static engine::Ref<UICelebrateController> ref;
    return ref;
}

void UICelebrateController::Awake() {
    // A later controller does not replace one that is still held.
    if (!instance()) instance().reset(this);
}
