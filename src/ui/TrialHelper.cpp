/*
 * Keeps the trial button in step with TrialManager by polling: Refresh runs on enable and again on
 * each Update. It works out whether the offer can be shown, drops one that cannot, and touches the
 * button and icon only where they differ from the wanted state.
 */
#include "ui/TrialHelper.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "foundation/Strings.h"
#include "progression/TrialManager.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

ENGINE_REGISTER_COMPONENT(TrialHelper);

void TrialHelper::describe(engine::Fields& f) {
    f("tryIcon", tryIcon)("buttonGo", buttonGo)("tryLabel", tryLabel);
}

void TrialHelper::OnEnable() {
    if (tryLabel) tryLabel->SetText(Strings::Get(LanguageKey::UI_LAB_TRIAL_CAPITAL));
    Refresh();
}

void TrialHelper::Update() {
    Refresh();
}

void TrialHelper::Refresh() {
    TrialManager& trials = TrialManager::Instance();
    const bool shown = !trials.nothingElse && trials.currentTrialInfo && trials.OfferLasts();
    // A trial being played keeps its offer to the end of the run, even one whose time ran out meanwhile.
    if (!shown && !trials.IsInTest()) trials.currentTrialInfo.reset();
    if (buttonGo && buttonGo->activeSelf() != shown) buttonGo->SetActive(shown);
    // shown implies that currentTrialInfo holds a value, so the icon is read without another test.
    if (shown && tryIcon && tryIcon->spriteName() != trials.currentTrialInfo->icon) {
        tryIcon->SetSpriteName(trials.currentTrialInfo->icon);
        tryIcon->MakePixelPerfect();
    }
    isActive = shown;
}
