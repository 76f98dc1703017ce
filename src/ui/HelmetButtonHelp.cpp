/*
 * Slides a button between two local positions and lets a tap start the Helmet power-up during a
 * run. Show decides whether the button appears, AnimatIn and AnimatOut only switch the state and
 * set the slide clock, and Update does the moving. The board count is read from PlayerInfo
 * whenever it is needed, and between OnEnable and OnDisable the signals of PlayerInfo and Helmet
 * refresh the label or send the button in or out.
 */
#include "ui/HelmetButtonHelp.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "foundation/PlayerInfo.h"
#include "run/Game.h"
#include "widgets/UILabel.h"
#include "world/Helmet.h"

ENGINE_REGISTER_COMPONENT(HelmetButtonHelp);

namespace {
int BoardsOwned() {
    return PlayerInfo::Instance().GetUpgradeAmount(PropType::helmet);
}
} // namespace

void HelmetButtonHelp::describe(engine::Fields& f) {
    f("target", target)("onScreen", onScreen)("offScreen", offScreen)("amountLbl", amountLbl)("duration", duration);
}

void HelmetButtonHelp::Init() {
    animatingState = AnimatingState::OffScreen;
    current = 0;
    if (target) target->SetLocalPosition(offScreen);
}

void HelmetButtonHelp::Show() {
    if (PlayerInfo::Instance().tutorialStep() != 0 && BoardsOwned() > 0) {
        gameObject()->SetActive(true);
        IsActive = true;
        UpdateLabels();
        AnimatIn();
    } else {
        gameObject()->SetActive(false);
        IsActive = false;
    }
}

void HelmetButtonHelp::AnimatIn() {
    // A button that is in, or on its way in, is left alone, so a repeated call does not restart
    // the slide.
    if (animatingState == AnimatingState::AnimatingIn || animatingState == AnimatingState::OnScreen) return;
    // Reversing mid-slide continues from where the button stands.
    current = animatingState == AnimatingState::AnimatingOut ? duration - current : 0;
    animatingState = AnimatingState::AnimatingIn;
}

void HelmetButtonHelp::AnimatOut() {
    if (animatingState == AnimatingState::AnimatingOut || animatingState == AnimatingState::OffScreen) return;
    // With duration 0.5, turning back 0.2 seconds into the way in gives 0.3: 60% of the way out is
    // the same spot as 40% of the way in.
    current = animatingState == AnimatingState::AnimatingIn ? duration - current : 0;
    animatingState = AnimatingState::AnimatingOut;
}

void HelmetButtonHelp::Update() {
    if (animatingState != AnimatingState::AnimatingIn && animatingState != AnimatingState::AnimatingOut) return;
    current += engine::Time::deltaTime();
    const bool in = animatingState == AnimatingState::AnimatingIn;
    // A duration of zero or less skips the division and puts the button at its end position in a
    // single frame.
    const float t = duration > 0 ? engine::Mathf::Clamp01(current / duration) : 1.0f;
    const engine::Vector3 from = in ? offScreen : onScreen;
    const engine::Vector3 to = in ? onScreen : offScreen;
    if (target) target->SetLocalPosition(engine::Vector3::Lerp(from, to, t));
    if (current >= duration) {
        if (target) target->SetLocalPosition(to);
        animatingState = in ? AnimatingState::OnScreen : AnimatingState::OffScreen;
    }
}

void HelmetButtonHelp::OnEnable() {
    // Clearing first keeps a repeated OnEnable from subscribing twice.
    subscriptions_.Clear();
    subscriptions_ += PlayerInfo::Instance().onPowerupAmountChanged.Subscribe([this] {
        UpdateLabels();
        if (BoardsOwned() <= 0) AnimatOut();
    });
    subscriptions_ += Helmet::Instance().OnStartHelmet.Subscribe([this] { OnStartHelmet(); });
    subscriptions_ += Helmet::Instance().OnHardReset.Subscribe([this] { OnHardReset(); });
}

void HelmetButtonHelp::OnDisable() {
    subscriptions_.Clear();
}

void HelmetButtonHelp::OnStartHelmet() {
    AnimatOut();
}

void HelmetButtonHelp::OnHardReset() {
    if (BoardsOwned() > 0) AnimatIn();
}

void HelmetButtonHelp::UpdateLabels() {
    if (amountLbl) amountLbl->SetText(std::to_string(BoardsOwned()));
}

void HelmetButtonHelp::OnClick() {
    Game* game = Game::Instance();
    if (!game) return;
    // Set before the checks below, so a tap that cannot start a board still counts as a button
    // click.
    game->wasButtonClicked = true;
    if (!game->IsInRunningMode() || game->isDead || BoardsOwned() <= 0) return;
    CharacterAttachmentCollection* attachments = game->Attachment();
    if (attachments && !attachments->IsActive(&Helmet::Instance())) attachments->Add(&Helmet::Instance());
}
