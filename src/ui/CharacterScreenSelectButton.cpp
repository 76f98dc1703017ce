/*
 * Turns the character and outfit shown by the manager into one button state, draws the face for
 * that state and decides what a click does. InitButton has to run first: it caches the manager,
 * and ReloadButton and OnClick both return early without it. ReloadButton reads catalogue, outfit
 * and profile into member fields, picks the state, then leaves the faces to SetButtonState and the
 * trial offer to UpdateTryButton. OnClick works from those stored fields, not from a fresh
 * reading, so ReloadButton has to run again after the selection or the profile changes.
 */
#include "ui/CharacterScreenSelectButton.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/CharacterThemes.h"
#include "progression/TextFormat.h"
#include "progression/TrialManager.h"
#include "ui/CharacterScreenManager.h"
#include "ui/UIModelController.h"
#include "ui/UIPosScalesAndWidgetAtlas.h"
#include "ui/UIScreenController.h"
#include "ui/UISliderInController.h"
#include "widgets/UICollider.h"
#include "widgets/UIEventListener.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

ENGINE_REGISTER_COMPONENT(CharacterScreenSelectButton);

using State = CharacterScreenSelectButton::ButtonStates;

namespace {
// Accepts null, so an unassigned face is skipped, and calls the engine only when the state would
// really change.
void SetActive(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
void SetText(widgets::UILabel* label, const std::string& text) {
    if (label) label->SetText(text);
}
void ShowSprite(widgets::UISprite* s, bool on) {
    if (s) SetActive(s->gameObject(), on);
}
} // namespace

void CharacterScreenSelectButton::describe(engine::Fields& f) {
    f("fill", fill)("selectedLabel", selectedLabel)("buyPriceLabel", buyPriceLabel)("buyKeySprite", buyKeySprite);
    f("buyCoinSprite", buyCoinSprite)("lockedThemeCoin", lockedThemeCoin)("lockedThemeKey", lockedThemeKey);
    f("lockedThemeAmount", lockedThemeAmount)("lockedThemeFeedback", lockedThemeFeedback);
    f("lockedSymbolToken", lockedSymbolToken)("lockedSymbolProgress", lockedSymbolProgress)("watchLbl", watchLbl);
    f("tryLbl", tryLbl)("findLbl", findLbl)("inLbl", inLbl)("levelLbl", levelLbl);
    f("buy", buy)("select", select)("lockedTheme", lockedTheme)("lockedSymbol", lockedSymbol)("Level", Level);
    f("tryButton", tryButton)("selectOutlineColor", selectOutlineColor)("selectedOutlineColor", selectedOutlineColor);
    f("freeTrySprs", freeTrySprs)("col", col);
}

// Only a colour outside the three fixed names reaches the atlas, so the atlas instance must exist
// for those colours alone.
std::string CharacterScreenSelectButton::FillSpriteName(const std::string& colorName) {
    if (colorName == "yellow") return "but_3";
    if (colorName == "green") return "but_2";
    if (colorName == "gray") return "but_1";
    return FormatText(UIPosScalesAndWidgetAtlas::Instance()->fillSpriteNameFormat, {colorName});
}

void CharacterScreenSelectButton::InitButton() {
    // A collider that is already assigned wins; otherwise the one on this object is used, and it
    // may still be null afterwards.
    if (!col) col.reset(GetComponent<widgets::UICollider>());
    managerInstance = CharacterScreenManager::Instance();
    if (tryLbl) tryLblColor = tryLbl->color();
    if (tryButton) {
        // The handler holds a Ref and tests it on each click, so a click that arrives once the Ref
        // is empty does nothing.
        engine::Ref<CharacterScreenSelectButton> self(this);
        widgets::UIEventListener::Get(tryButton.get())->onClick = [self](engine::GameObject* sender) {
            if (self) self->OnTry(sender);
        };
    }
    hasInited = true;
}

void CharacterScreenSelectButton::ReloadButton() {
    if (!hasInited) return;
    PlayerInfo& profile = PlayerInfo::Instance();
    CharacterDatabase* db = Characters::Database();
    currentlyShownModelType = managerInstance->currenCharacterShown();
    currentlyShownThemeIndex = managerInstance->currentCThemeShownIndex();
    modelData = db ? db->GetCharacterData(currentlyShownModelType) : nullptr;
    // Leaving here keeps the face of the previous reload on screen, but modelData is now null,
    // which makes OnClick ignore clicks until a later reload finds an entry.
    if (!modelData) {
        engine::Log::Warning("CharacterScreenSelectButton: no catalogue entry for " + currentlyShownModelType,
                             gameObject());
        return;
    }
    modelTheme = CharacterThemes::GetThemeForCharacter(currentlyShownModelType, currentlyShownThemeIndex);
    // A shown outfit brings its own unlock type and price; without one the character's own terms
    // apply.
    unlockType = modelTheme ? modelTheme->unlockType : modelData->unlockType;
    unlockPrice = modelTheme ? modelTheme->price : modelData->price;
    isCharacterOwned = profile.IsCollectionComplete(currentlyShownModelType);
    // This is also false when no outfit is shown, so code that reads it has to check modelTheme as
    // well.
    isThemeOwned = modelTheme && profile.IsThemeUnlockedForCharacter(currentlyShownModelType, currentlyShownThemeIndex);

    // The required level belongs to the character even when an outfit is being sold. With level 5
    // required, a player at 4 gets the level face and a player at 5 may buy.
    const State levelGate = profile.amountOfLevel() < modelData->level ? State::level : State::buy;
    State state;
    // The order matters. Free items are selectable without an ownership check. For an owned
    // character, the plain look or an owned outfit is selectable, and an unowned outfit asks for
    // symbols or passes the level gate. For a character not yet owned, any outfit that is not free
    // shows lockedTheme, whatever its price type or level, because the character comes first.
    // Example: owned character, unowned outfit for coins, level 3 of 5 gives level; the same
    // outfit without the character gives lockedTheme.
    if (unlockType == Characters::UnlockType::free)
        state = State::select;
    else if (isCharacterOwned)
        state = !modelTheme || isThemeOwned                     ? State::select
                : unlockType == Characters::UnlockType::symbols ? State::lockedSymbol
                                                                : levelGate;
    else if (modelTheme)
        state = State::lockedTheme;
    else
        state = unlockType == Characters::UnlockType::symbols ? State::lockedSymbol : levelGate;
    SetButtonState(state);

    std::string fillName = "gray";
    bool touchable = true;
    switch (state) {
    case State::select: {
        UIModelController* viewer = UIModelController::Instance();
        // The outfit compared with the profile is the one on the model viewer when a viewer
        // exists; the manager's index is only the fallback.
        const int shownOutfit = viewer ? viewer->currentCThemeShownIndex() : currentlyShownThemeIndex;
        const bool played =
            profile.currentCharacter() == currentlyShownModelType && profile.currentThemeIndex() == shownOutfit;
        fillName = played ? "green" : "yellow";
        // The character and outfit already in use need no click, so this is the one case that
        // switches the collider off.
        touchable = !played;
        if (selectedLabel) {
            selectedLabel->SetText(Strings::Get(played ? LanguageKey::UICHARACTER_SELECT_BUTTON_SELECTED
                                                       : LanguageKey::UICHARACTER_SELECT_BUTTON_SELECT));
            selectedLabel->SetEffectColor(played ? selectedOutlineColor : selectOutlineColor);
        }
        break;
    }
    case State::lockedTheme:
        SetText(lockedThemeAmount.get(), std::to_string(unlockPrice));
        ShowSprite(lockedThemeCoin.get(), unlockType == Characters::UnlockType::coins);
        ShowSprite(lockedThemeKey.get(), unlockType == Characters::UnlockType::keys);
        if (lockedThemeFeedback) {
            // modelTheme can be used unchecked because the lockedTheme state is chosen only when
            // an outfit is shown.
            const std::string feedback = Strings::Get(modelTheme->unlockDescription);
            // An empty description leaves the label with the text it had before.
            if (!feedback.empty()) lockedThemeFeedback->SetText(feedback);
        }
        break;
    case State::lockedSymbol:
        // Collected over required: 12 symbols towards a price of 50 reads "12/50".
        SetText(lockedSymbolProgress.get(), std::to_string(profile.GetCollectedSymbols(currentlyShownModelType)) + "/" +
                                                std::to_string(unlockPrice));
        if (lockedSymbolToken) lockedSymbolToken->SetSpriteName(modelData->symbolSprite2dName);
        SetText(findLbl.get(), Strings::Get(LanguageKey::UI_SCREEN_CHARACTER_SELECT_BUTTON_FIND));
        SetText(inLbl.get(), Strings::Get(LanguageKey::UI_SCREEN_CHARACTER_SELECT_BUTTON_IN));
        break;
    case State::level:
        SetText(levelLbl.get(), FormatText(Strings::Get(LanguageKey::UI_SCREEN_CHARACTER_SELECT_BUTTON_LEVELLOCK),
                                           {std::to_string(modelData->level)}));
        break;
    case State::buy:
        fillName = "yellow";
        SetText(buyPriceLabel.get(), std::to_string(unlockPrice));
        ShowSprite(buyCoinSprite.get(), unlockType == Characters::UnlockType::coins);
        ShowSprite(buyKeySprite.get(), unlockType == Characters::UnlockType::keys);
        break;
    default:
        break;
    }
    if (fill) fill->SetSpriteName(FillSpriteName(fillName));
    if (col) col->SetEnabled(touchable);
    UpdateTryButton();
}

// Activates the face that owns the state and deactivates the other faces in the same pass, so two
// are never left showing together. A state without a face, such as unselect, hides them all and is
// logged as an error. A new state needs an entry at the same index in both arrays, and a matching
// loop bound.
void CharacterScreenSelectButton::SetButtonState(State state) {
    activeState_ = state;
    engine::GameObject* faces[] = {buy.get(), select.get(), lockedTheme.get(), lockedSymbol.get(), Level.get()};
    const State owners[] = {State::buy, State::select, State::lockedTheme, State::lockedSymbol, State::level};
    bool handled = false;
    for (size_t i = 0; i < 5; ++i) {
        SetActive(faces[i], owners[i] == state);
        handled = handled || owners[i] == state;
    }
    if (!handled) engine::Log::Error("No handler for button " + std::string(engine::EnumToString(state)), gameObject());
}

// Relies on the ownership fields and modelTheme that ReloadButton has just set, so it must run
// after them. A trial is offered only for something not owned: the character when its plain look
// is shown, or the outfit when one is shown. An unowned outfit therefore qualifies even if the
// character is owned.
void CharacterScreenSelectButton::UpdateTryButton() {
    const bool outfitShown = modelTheme != nullptr;
    const bool offer = TrialManager::Instance().HasTrialCharacter(currentlyShownModelType) &&
                       ((!isCharacterOwned && !outfitShown) || (outfitShown && !isThemeOwned));
    if (offer) {
        SetActive(tryButton.get(), true);
        const engine::Color tint{0, 1, 1, 1};
        for (auto& s : freeTrySprs)
            if (s) s->SetColor(tint);
        if (tryLbl) tryLbl->SetColor(tint);
        // 2 is the value OnTry requires; 0 makes it ignore the click.
        tryState_ = 2;
    } else {
        SetActive(tryButton.get(), false);
        tryState_ = 0;
    }
    SetText(watchLbl.get(), Strings::Get(LanguageKey::UI_SCREEN_CHARACTER_SELECT_BUTTON_WATCH));
    SetText(tryLbl.get(), Strings::Get(LanguageKey::UI_SCREEN_CHARACTER_SELECT_BUTTON_TRY));
}

void CharacterScreenSelectButton::OnClick() {
    if (!hasInited || !modelData) return;
    switch (activeState_) {
    case State::buy:
        // The tutorial moves from step 1 to 2 on the click itself, before the purchase is
        // attempted, and the step check keeps later purchases from repeating this.
        if (PlayerInfo::Instance().tutorialStep() == 1) {
            PlayerInfo::Instance().SetTutorialStep(2);
            if (UIScreenController* screens = UIScreenController::Instance()) screens->HideTutorial();
        }
        PurchaseCharacter();
        break;
    case State::lockedTheme:
        if (UISliderInController* notices = UISliderInController::Instance())
            notices->OnErrorMessage(modelTheme ? Strings::Get(modelTheme->unlockDescription) : std::string());
        break;
    case State::lockedSymbol:
        if (UISliderInController* notices = UISliderInController::Instance())
            notices->OnNeedEnoughSymbol(modelData->symbolDisplayName);
        break;
    case State::level:
        if (UISliderInController* notices = UISliderInController::Instance())
            notices->OnNeedEnoughLevel(modelData->level);
        break;
    // Reached in the select state, and also by any state without a case above.
    default:
        managerInstance->SelectCharacter(currentlyShownModelType, currentlyShownThemeIndex);
        break;
    }
}

void CharacterScreenSelectButton::OnTry(engine::GameObject*) {
    if (tryState_ != 2) return;
    if (UISliderInController* notices = UISliderInController::Instance()) notices->OnNetErrorPickedUp();
}

void CharacterScreenSelectButton::PurchaseCharacter() {
    managerInstance->PurchaseCharacter(currentlyShownModelType, currentlyShownThemeIndex);
}
