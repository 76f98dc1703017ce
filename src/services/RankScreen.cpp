/*
 * Drives the ranking screen: the tab toggles, the two boards, the player's own row and a loading
 * popup with a timed tip. Showing the screen or tapping a tab ends in ChangeState, which activates
 * one board and passes the tab to the row as an int. The row uses that number to choose between
 * weekly and global values from ServerManager. While enabled, it also listens for ServerManager
 * changes and redraws the part that changed, so answers may arrive after the screen is up. Widget
 * references are tested before use, so a missing one skips its step.
 */
#include "services/RankScreen.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/input/Input.h"
#include "foundation/LanguageKey.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "foundation/TimeLeft.h"
#include "foundation/TopRunCell.h"
#include "foundation/TopRunToggle.h"
#include "services/SecondManager.h"
#include "services/ServerManager.h"
#include "ui/GlobalScrollView.h"
#include "ui/TextFormat.h"
#include "ui/UIScreenController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UICollider.h"
#include "widgets/UIEventListener.h"
#include "widgets/UIInput.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"
#include "widgets/UITable.h"
#include "widgets/UITexture.h"
#include "widgets/UITweener.h"

#include <exception>

ENGINE_REGISTER_COMPONENT_AS(Network::RankToggles, "RankToggles");
ENGINE_REGISTER_COMPONENT_AS(Network::FriendsScrollView, "FriendsScrollView");
ENGINE_REGISTER_COMPONENT_AS(Network::RankCellScrollView, "RankCellScrollView");
ENGINE_REGISTER_COMPONENT_AS(Network::MyRankCell, "MyRankCell");
ENGINE_REGISTER_COMPONENT_AS(Network::RankScreen, "RankScreen");
ENGINE_REGISTER_COMPONENT_AS(Network::RankLoadingPopup, "RankLoadingPopup");
// OnChangeNameClick is not registered here because MyRankCell::Awake attaches it in code.
WIDGETS_REGISTER_METHOD(Network::RankScreen, ToggleGlobalScrollView);
WIDGETS_REGISTER_METHOD(Network::RankScreen, ToggleFriendScrollView);
WIDGETS_REGISTER_METHOD(Network::RankScreen, OnConnectClick);
WIDGETS_REGISTER_METHOD(Network::RankScreen, OnBackClick);
WIDGETS_REGISTER_METHOD(Network::MyRankCell, SubmitNameClick);
WIDGETS_REGISTER_METHOD(Network::MyRankCell, OnChangeNameCloseClick);

namespace Network {

namespace {
// Turns a std::exception from Instance() into null, so callers test a pointer instead of each
// needing a try block. Other exception types still pass through.
ServerManager* manager() {
    try {
        return &ServerManager::Instance();
    } catch (const std::exception&) {
        return nullptr;
    }
}

void setText(const engine::Ref<widgets::UILabel>& label, const std::string& text) {
    if (label) label->SetText(text);
}
} // namespace

// ---- Tabs ----

void RankToggles::describe(engine::Fields& f) {
    f("global", global)("friend", friend_);
}

// Sets both toggles, so the pair cannot show two active tabs. This changes the toggles only; the
// board follows from the ChangeState call the screen makes next.
void RankToggles::Global() {
    if (global) global->Toggle(true);
    if (friend_) friend_->Toggle(false);
}

void RankToggles::Friend() {
    if (global) global->Toggle(false);
    if (friend_) friend_->Toggle(true);
}

void FriendsScrollView::describe(engine::Fields& f) {
    f("rankcellPrefab", rankcellPrefab)("table", table)("_separateGo", _separateGo);
}

void RankCellScrollView::RefreshUI(int cellIndex, const TopRun& item) {
    if (cellIndex < 0 || static_cast<size_t>(cellIndex) >= monos.size()) return;
    if (RankCell* cell = monos[static_cast<size_t>(cellIndex)].get()) cell->RefreshUI(&item);
}

// ---- The player's row ----

void MyRankCell::describe(engine::Fields& f) {
    f("rankLbl", rankLbl)("scoreLbl", scoreLbl)("playerNameLbl", playerNameLbl)("playerLevelLbl", playerLevelLbl)(
        "headTxt", headTxt)("coutrySpr", coutrySpr)("changeNameBtn", changeNameBtn)("inputGo", inputGo)(
        "inputField", inputField)("changeNameCollider", changeNameCollider);
}

// The dashes stand in until the first refresh that has a rank or score to show.
void MyRankCell::Awake() {
    setText(rankLbl, "--");
    setText(scoreLbl, "-----");
    if (changeNameBtn)
        widgets::UIEventListener::Get(changeNameBtn.get())->onClick = [this](engine::GameObject*) {
            OnChangeNameClick();
        };
    // Same bound as CleanName, which applies it again on submit, so the stored length does not
    // depend on the input widget.
    if (inputField) inputField->characterLimit = static_cast<int>(MaxNameLength);
    if (inputGo) inputGo->SetActive(false);
}

// Each callback is registered before its request, so an answer delivered during the request call
// is not missed. The row's own address is the key under which OnDisable removes the callbacks.
void MyRankCell::OnEnable() {
    ServerManager* m = manager();
    if (!m) return;
    m->RegisterOnPlayerNameChange(this, [this] { RefreshPlayerName(); });
    m->RequestPlayerName();
    m->RegisterOnPictrueUrlChange(this, [this] { RefreshHead(); });
    m->RequestPictrueUrl();
    // One callback serves both score requests; RefreshScore picks the value that belongs to the
    // current tab.
    m->RegisterOnScoreChange(this, [this] { RefreshScore(); });
    m->RequestScore();
    m->RequestScoreGlobal();
    m->RegisterOnRankIDChange(this, [this] { RefreshRankID(); });
    m->RequestRankID();
    m->RegisterOnCountryCodeChange(this, [this] { RefreshCountryCode(); });
    m->RequestCountryCode();
}

// The callbacks capture this, so each one registered in OnEnable must be removed here, or
// ServerManager could call into a row that is disabled or gone. A callback added there needs its
// counterpart here.
void MyRankCell::OnDisable() {
    ServerManager* m = manager();
    if (!m) return;
    m->UnregisterOnPlayerNameChange(this);
    m->UnregisterOnPictrueUrlChange(this);
    m->UnregisterOnScoreChange(this);
    m->UnregisterOnRankIDChange(this);
    m->UnregisterOnCountryCodeChange(this);
}

// Opens the name prompt unasked, once. The profile flag is cleared only after the prompt was
// handled, so when uploading is not allowed yet the early return leaves it set for a later Show.
void MyRankCell::Show() {
    PlayerInfo& profile = PlayerInfo::Instance();
    ServerManager* m = manager();
    if (!profile.autoShowChangePlayerName() || !m || !m->CanUploadPlayerName()) return;
    if (inputGo) inputGo->SetActive(true);
    if (inputField && m->PlayerName()) inputField->SetValue(m->PlayerName()->Value());
    profile.SetAutoShowChangePlayerName(false);
}

// The field is refilled with the current name even if the panel is already open, which replaces
// text typed so far.
void MyRankCell::OnChangeNameClick() {
    if (inputGo && !inputGo->activeSelf()) inputGo->SetActive(true);
    ServerManager* m = manager();
    if (inputField && m && m->PlayerName()) inputField->SetValue(m->PlayerName()->Value());
}

// Trims, cuts, then trims again; text of white space alone gives an empty name, which
// SubmitNameClick does not upload. For "  Ann  " first is 2 and the last non-space is 4, so
// substr(2, 3) gives "Ann".
std::string MyRankCell::CleanName(const std::string& typed) {
    const char* space = " \t\r\n\f\v";
    const size_t first = typed.find_first_not_of(space);
    if (first == std::string::npos) return {};
    std::string name = typed.substr(first, typed.find_last_not_of(space) - first + 1);
    // Cut at a character boundary: count UTF-8 lead bytes.
    size_t characters = 0;
    // Bytes of the form 10xxxxxx continue a character and are skipped. The 17th lead byte is met
    // with characters at 16, and cutting there keeps 16 whole characters: for twenty two-byte
    // letters the cut falls at byte 32. A symbol made of several code points counts once for each.
    for (size_t i = 0; i < name.size(); ++i) {
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
        if (characters++ == MaxNameLength) {
            name.resize(i);
            break;
        }
    }
    // The cut can expose a trailing space: 15 letters, a space and more text is cut to 16
    // characters, then trimmed to the 15 letters.
    const size_t last = name.find_last_not_of(space);
    return last == std::string::npos ? std::string() : name.substr(0, last + 1);
}

// The panel closes whatever the outcome. Empty and unchanged names are not uploaded, and the label
// is not touched here: RefreshPlayerName redraws it.
void MyRankCell::SubmitNameClick() {
    if (inputGo) inputGo->SetActive(false);
    ServerManager* m = manager();
    if (!inputField || !m || !m->PlayerName()) return;
    const std::string name = CleanName(inputField->value());
    if (!name.empty() && name != m->PlayerName()->Value()) m->UploadPlayerName(name);
}

void MyRankCell::OnChangeNameCloseClick() {
    if (inputGo) inputGo->SetActive(false);
}

// rankType must be stored first, because RefreshScore and RefreshRankID read it to choose between
// weekly and global values.
void MyRankCell::UpdateUI(int type) {
    rankType = type;
    RefreshPlayerName();
    RefreshPlayerLevel();
    RefreshScore();
    RefreshCountryCode();
    RefreshRankID();
    RefreshHead();
}

void MyRankCell::RefreshPlayerName() {
    ServerManager* m = manager();
    if (!m || !m->PlayerName()) return;
    // Names are shown as typed: colour markup stays off.
    if (playerNameLbl) {
        playerNameLbl->SetSupportEncoding(false);
        playerNameLbl->SetText(m->PlayerName()->Value());
    }
    // Evaluated again on each name refresh, so the collider follows a change in whether a name may
    // be uploaded.
    if (changeNameCollider) changeNameCollider->SetEnabled(m->CanUploadPlayerName());
}

void MyRankCell::RefreshPlayerLevel() {
    const int level = PlayerInfo::Instance().amountOfLevel();
    setText(playerLevelLbl, FormatText(Strings::Get(LanguageKey::RANK_SCREEN_LV_LABEL), std::to_string(level)));
}

// The HighScore tab shows the weekly score and the Friends tab the global one. With no matching
// score the label keeps its text.
void MyRankCell::RefreshScore() {
    ServerManager* m = manager();
    if (!m) return;
    if (rankType == static_cast<int>(RankScreen::RankPopupType::HighScore) && m->Score_Week())
        setText(scoreLbl, std::to_string(m->Score_Week()->score()));
    else if (rankType == static_cast<int>(RankScreen::RankPopupType::Friends) && m->Score_Global())
        setText(scoreLbl, std::to_string(m->Score_Global()->score()));
}

// Here -1 means no rank. Starting from it resets the label to "--" when the tab has no rank yet,
// so the other tab's number does not linger.
void MyRankCell::RefreshRankID() {
    ServerManager* m = manager();
    int rank = -1;
    if (m && rankType == static_cast<int>(RankScreen::RankPopupType::HighScore) && m->RankID_Week())
        rank = m->RankID_Week()->rankID();
    else if (m && rankType == static_cast<int>(RankScreen::RankPopupType::Friends) && m->RankID_Global())
        rank = m->RankID_Global()->rankID();
    setText(rankLbl, rank == -1 ? std::string("--") : std::to_string(rank));
}

// The sprite name is the code plus a suffix: "US" would select "US@2x".
void MyRankCell::RefreshCountryCode() {
    ServerManager* m = manager();
    if (m && m->CountryCode() && coutrySpr) coutrySpr->SetSpriteName(m->CountryCode()->Value() + "@2x");
}

void MyRankCell::RefreshHead() {
    // Only a picture already cached on the device: none is downloaded, so the head may keep its default.
    ServerManager* m = manager();
    if (!m || !m->PictureUrl() || !headTxt) return;
    if (std::shared_ptr<engine::Texture2D> picture = m->PictureUrl()->Image()) headTxt->SetMainTexture(picture);
}

// ---- The screen ----

void RankScreen::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("titleLbl", titleLbl)("globalLbl", globalLbl)("friendLbl", friendLbl)("changeNameLbl", changeNameLbl)(
        "submitLbl", submitLbl)("connectLbl", connectLbl)("myRankCell", myRankCell)("timeLeft", timeLeft)(
        "highScore", highScore)("friends", friends)("toggles", toggles)("connectCollider", connectCollider);
}

// Each showing starts on the high-score tab, whichever was open before. ChangeState fills the
// player's row before that row's Show may open the name prompt over it.
void RankScreen::Show() {
    UIBaseScreen::Show();
    RefreshLabel();
    RefreshFacebook();
    if (toggles) toggles->Global();
    ChangeState(RankPopupType::HighScore);
    if (myRankCell) myRankCell->Show();
}

void RankScreen::RefreshLabel() {
    setText(titleLbl, Strings::Get(LanguageKey::UI_SCREEN_RANK_HIGHSCORE_TITLE));
    setText(globalLbl, Strings::Get(LanguageKey::UI_SCREEN_RANK_GLOBAL_TITLE));
    setText(friendLbl, Strings::Get(LanguageKey::UI_SCREEN_RANK_FRIEND_TITLE));
    setText(changeNameLbl, Strings::Get(LanguageKey::UI_POPUP_SETTING_INPUT_NAME_TITLE));
    setText(submitLbl, Strings::Get(LanguageKey::UI_POPUP_SETTING_INPUT_NAME_SUBMIT));
}

void RankScreen::RefreshFacebook() {
    const bool signedIn = SecondManager::facebook();
    if (connectCollider) connectCollider->SetEnabled(!signedIn);
    setText(connectLbl,
            Strings::Get(signedIn ? LanguageKey::UI_POPUP_SETTING_LGINED : LanguageKey::UI_POPUP_SETTING_CONNECT));
}

// The chosen board is activated before its Show runs. The player's row is updated last and for
// every type, None included, where its rank falls back to "--".
void RankScreen::ChangeState(RankPopupType type) {
    currentType = type;
    auto activate = [](engine::GameObject* go, bool on) {
        if (go) go->SetActive(on);
    };
    engine::GameObject* list = highScore ? highScore->gameObject() : nullptr;
    engine::GameObject* time = timeLeft ? timeLeft->gameObject() : nullptr;
    engine::GameObject* friendList = friends ? friends->gameObject() : nullptr;
    switch (type) {
    case RankPopupType::HighScore:
        activate(list, true);
        activate(time, true);
        activate(friendList, false);
        if (highScore) highScore->Show();
        break;
    case RankPopupType::Friends:
        activate(friendList, true);
        activate(list, false);
        activate(time, false);
        if (friends) friends->Show();
        break;
    default:
        activate(list, false);
        activate(time, false);
        activate(friendList, false);
        break;
    }
    if (myRankCell) myRankCell->UpdateUI(static_cast<int>(type));
}

void RankScreen::Hide() {
    if (UIScreenController* c = UIScreenController::Instance()) {
        // Held by value, so closing popups cannot disturb the loop even if the controller's own
        // list changes. Every active popup is closed, not just those opened from this screen.
        const std::vector<std::string> open = c->activePopups();
        for (const std::string& name : open)
            c->ClosePopup(name);
    }
    // Set directly instead of through ChangeState, so the player's row is not redrawn and keeps
    // the last tab in its rankType.
    currentType = RankPopupType::None;
    if (highScore) highScore->Hide();
    if (friends) friends->Hide();
    UIBaseScreen::Hide();
}

void RankScreen::OnBackClick() {
    if (UIScreenController* c = UIScreenController::Instance()) c->ShowMainMenu();
}

void RankScreen::ToggleGlobalScrollView() {
    if (toggles) toggles->Global();
    ChangeState(RankPopupType::HighScore);
}

void RankScreen::ToggleFriendScrollView() {
    if (toggles) toggles->Friend();
    ChangeState(RankPopupType::Friends);
}

// ---- Loading popup ----

void RankLoadingPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("bgBtn", bgBtn)("tipLbl", tipLbl)("ta", ta);
}

void RankLoadingPopup::Init() {
    UIBaseScreen::Init();
    if (bgBtn)
        widgets::UIEventListener::Get(bgBtn.get())->onPress = [this](engine::GameObject*, bool pressed) {
            OnPress(pressed);
        };
    if (ta) ta->SetEnabled(false);
}

void RankLoadingPopup::OnPress(bool isPressed) {
    if (!isPressed) return;
    if (UIScreenController* c = UIScreenController::Instance()) c->ClosePopup(screenName);
}

void RankLoadingPopup::Update() {
    // The back key (Escape; the desktop has no Home key to read).
    if (engine::Input::backPressed()) OnPress(true);
}

// The earlier routine is stopped first, or its wait would end during the new showing and hide the
// tip early. With no tween delay, reopening after 3 seconds would lose the tip 1 second later.
void RankLoadingPopup::Show() {
    UIBaseScreen::Show();
    RefreshLable();
    tween_.Stop();
    tween_ = StartRoutine(PlayTween());
}

void RankLoadingPopup::RefreshLable() {
    setText(tipLbl, Strings::Get(LanguageKey::UI_POPUP_RANK_LOADING_CONTENT));
}

// Alpha starts at zero so the tip stays invisible through the tween's delay. Only the tip is
// hidden at the end; the popup itself stays open until it is closed.
engine::Routine RankLoadingPopup::PlayTween() {
    if (!tipLbl) co_return;
    tipLbl->SetEnabled(true);
    tipLbl->SetAlpha(0);
    float delay = 0;
    if (ta) {
        ta->ResetToBeginning();
        ta->PlayForward();
        delay = ta->delay;
    }
    // The tween's delay is added so it does not shorten the tip's time: a delay of 0.5 waits 4.5
    // seconds. The references are tested again afterwards because the widgets may have gone during
    // the wait.
    co_await engine::WaitForSeconds(delay + 4.0f);
    if (ta) ta->SetEnabled(false);
    if (tipLbl) tipLbl->SetEnabled(false);
}

// A stopped routine never reaches its closing lines, so the tween and the tip are switched off
// here as well.
void RankLoadingPopup::Hide() {
    tween_.Stop();
    if (ta) ta->SetEnabled(false);
    if (tipLbl) tipLbl->SetEnabled(false);
    UIBaseScreen::Hide();
}

} // namespace Network
