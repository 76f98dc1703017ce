/*
 * Opens a chest in one pass: Show calls First, which rolls the prizes, picks those that count,
 * pays them, fills the cards and brings up the finish panel. The picked prizes are gathered in
 * counted_, and both the payment and the cards read that list, so they agree in content and order.
 * The chest type must be set in ShopManager before the popup is shown. The finish panel stays
 * active throughout and is moved out of view and back, so it has to be filled before it is shown.
 */
#include "ui/OpenBoxPopup.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/AudioPlayer.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/ShopManager.h"
#include "run/GameStats.h"
#include "ui/CoinBoxSizer.h"
#include "ui/TextFormat.h"
#include "ui/UIScreenController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UICollider.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"
#include "widgets/UIWidget.h"

#include <algorithm>
#include <cmath>
#include <string>

ENGINE_REGISTER_COMPONENT(UIChestReward);
ENGINE_REGISTER_COMPONENT(UIFinishPanel);
ENGINE_REGISTER_COMPONENT(OpenBoxPopup);
WIDGETS_REGISTER_METHOD(OpenBoxPopup, OnReleased);
WIDGETS_REGISTER_METHOD(OpenBoxPopup, OnPressed);
WIDGETS_REGISTER_METHOD(OpenBoxPopup, Skip);

// ---------------------------------------------------------------- a card

void UIChestReward::describe(engine::Fields& f) {
    f("anim", anim)("fillSpr", fillSpr)("iconSpr", iconSpr)("numberLbl", numberLbl)("descripeLbl",
                                                                                    descripeLbl)("iconSize", iconSize);
}

// Fits an icon into iconSize times the fill without distorting it. A 200 x 100 fill at 0.6 leaves
// 120 x 60: an icon of aspect 4 is bound by the width and becomes 120 x 30, one of aspect 1 is
// bound by the height and becomes 60 x 60. An aspect of zero or less returns the whole box.
std::pair<int, int> UIChestReward::FitIcon(int fillW, int fillH, float aspect, float iconSize) {
    const int w = static_cast<int>(iconSize * static_cast<float>(fillW));
    const int h = static_cast<int>(iconSize * static_cast<float>(fillH));
    if (aspect <= 0) return {w, h};
    if (static_cast<float>(h) >= static_cast<float>(w) / aspect)
        return {w, static_cast<int>(static_cast<float>(w) / aspect)};
    return {static_cast<int>(aspect * static_cast<float>(h)), h};
}

// An unknown prize type is logged and leaves the card as it was, including the template it
// remembers.
void UIChestReward::Show(PrizeEntryType type, int amount) {
    const PrizeEntryTemplate* t = ChestsData::GetPrizeEntryTemplate(type);
    if (!t) {
        engine::Log::Warning("There is not a PrizeEntryTemplate with the type of " +
                             std::string(engine::EnumToString(type)));
        return;
    }
    _template = t;
    if (iconSpr) {
        iconSpr->SetSpriteName(t->icon);
        // Gives the sprite its natural size first, so the ratio below comes from the new image and
        // not from the size fitted for an earlier one.
        iconSpr->MakePixelPerfect();
        // The height test guards the division that follows.
        if (fillSpr && iconSpr->height() > 0) {
            const float aspect = static_cast<float>(iconSpr->width()) / static_cast<float>(iconSpr->height());
            const auto [w, h] = FitIcon(fillSpr->width(), fillSpr->height(), aspect, iconSize);
            iconSpr->SetDimensions(w, h);
        }
    }
    if (numberLbl) numberLbl->SetText(std::to_string(amount));
    // Some descriptions name the amount ("{0} coins").
    if (descripeLbl) descripeLbl->SetText(FormatText(Strings::Get(t->description), std::to_string(amount)));
}

float UIChestReward::Appear() {
    if (!anim) return 0;
    anim->Play("Appear");
    std::shared_ptr<engine::AnimationClip> clip = anim->GetClip("Appear");
    return clip ? clip->length() : 0;
}

void UIChestReward::Stop() {
    if (anim) anim->Stop();
}

// ---------------------------------------------------------------- the finish panel

void UIFinishPanel::describe(engine::Fields& f) {
    f("okLbl", okLbl)("uiChestRewards", uiChestRewards)("points", points)("anim", anim);
}

// Moves the panel far off instead of deactivating it; Show puts it back at 0.
void UIFinishPanel::Hide() {
    engine::Vector3 p = transform()->localPosition();
    p.y = 3000;
    transform()->SetLocalPosition(p);
}

// Spreads up to three cards evenly around point 2: one card takes 2, two take 1 and 3, three take
// 0, 2 and 4. From the fourth card on the points follow one by one, so j = 3 gives 5 and j = 4
// gives 6.
int UIFinishPanel::PointIndex(int j, int count) {
    if (j >= 3) return j + 2;
    const int s = count == 1 ? 2 : count == 2 ? 1 : 0;
    return s + 2 * j;
}

// Must run before Show, because it starts by moving the panel away. Cards beyond the number of
// prizes are switched off, so nothing is left over from an earlier chest.
void UIFinishPanel::InitUIChestRewards(const std::vector<PrizeEntry>& entries) {
    Hide();
    const int count = static_cast<int>(entries.size());
    for (size_t j = 0; j < uiChestRewards.size(); ++j) {
        UIChestReward* card = uiChestRewards[j].get();
        if (!card) continue;
        const int k = PointIndex(static_cast<int>(j), count);
        const bool shown = static_cast<int>(j) < count;
        // A card without a point to stand at stays hidden rather than reading past the points.
        if (shown && (k < 0 || static_cast<size_t>(k) >= points.size() || !points[static_cast<size_t>(k)])) {
            engine::Log::Warning("The finish panel has no point " + std::to_string(k) + " for prize " +
                                 std::to_string(j));
            card->gameObject()->SetActive(false);
            continue;
        }
        card->gameObject()->SetActive(shown);
        if (!shown) continue;
        card->transform()->SetPosition(points[static_cast<size_t>(k)]->position());
        card->Show(entries[j].itemType, entries[j].min);
    }
    // Prizes without a card are only reported. First has already paid them by the time it fills
    // the panel.
    if (count > static_cast<int>(uiChestRewards.size()))
        engine::Log::Warning("The finish panel shows " + std::to_string(uiChestRewards.size()) + " of " +
                             std::to_string(count) + " prizes");
}

void UIFinishPanel::Show() {
    if (okLbl) okLbl->SetText(Strings::Get(LanguageKey::BOX_OPEN_SHOW_ALL_REWARD_BTN));
    if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound("show_reward");
    engine::Vector3 p = transform()->localPosition();
    p.y = 0;
    transform()->SetLocalPosition(p);
    if (anim) anim->Play();
}

// ---------------------------------------------------------------- the popup

void OpenBoxPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("skipLbl", skipLbl)("numberLbl", numberLbl)("tapToCollectLabel",
                                                  tapToCollectLabel)("titleLbl", titleLbl)("boxParent", boxParent)(
        "numberAnim", numberAnim)("openButton", openButton)("skipButton", skipButton)("uiChestReward", uiChestReward)(
        "finishPanel", finishPanel)("appearPs", appearPs)("openPs", openPs)("endPs", endPs)("fly", fly);
}

void OpenBoxPopup::Init() {
    UIBaseScreen::Init();
    coinBoxSizer.reset(InitializeCoinbox(false, true, true, true));
    if (titleLbl) titleLbl->SetText(Strings::Get(LanguageKey::BOX_OPEN_TITLE));
}

void OpenBoxPopup::Show() {
    UIBaseScreen::Show();
    // Lets the same popup object be closed again after it is reopened.
    _isClosed = false;
    First();
}

void OpenBoxPopup::First() {
    if (skipLbl) skipLbl->SetText(Strings::Get(LanguageKey::BOX_OPEN_SKIP));
    _chestType = ShopManager::Instance().chestType;
    _currentChest = ChestsData::GetChest(_chestType);
    // Without a chest the list is empty: nothing is paid and all cards are hidden, but the finish
    // panel still appears and can be closed.
    _priceEntries = _currentChest ? _currentChest->Roll() : std::vector<PrizeEntry>{};
    if (!_currentChest)
        engine::Log::Warning("No chest of type " + std::string(engine::EnumToString(_chestType)) + " to open");
    // Only prizes that were rolled count: a run chest's bits past them are ignored.
    _gameChestIndexs.clear();
    // For a run chest, each bit of the pickups selects the rolled prize of the same index: bits
    // 101 with three prizes count prizes 0 and 2. Other chest types count everything rolled.
    if (_chestType == ChestType::Game) {
        const unsigned bits = static_cast<unsigned>(GameStats::Instance().chestPickups());
        // The limit of 32 keeps the shift within the width of the mask, as a shift by 32 or more
        // would be undefined.
        for (size_t i = 0; i < _priceEntries.size() && i < 32; ++i)
            if (bits & (1u << i)) _gameChestIndexs.push_back(static_cast<int>(i));
        // Looks for bits left above the rolled prizes: mask 1001 with three prizes leaves 1, so
        // the warning appears and only prize 0 counts.
        if (_priceEntries.size() < 32 && (bits >> _priceEntries.size()) != 0)
            engine::Log::Warning("Picked chests beyond the " + std::to_string(_priceEntries.size()) +
                                 " prizes rolled are ignored");
    } else {
        for (size_t i = 0; i < _priceEntries.size(); ++i)
            _gameChestIndexs.push_back(static_cast<int>(i));
    }
    counted_.clear();
    for (int i : _gameChestIndexs)
        counted_.push_back(_priceEntries[static_cast<size_t>(i)]);
    _openCount = static_cast<int>(counted_.size());
    // Paid before any card appears, so closing the popup early does not cost the player a prize.
    for (const PrizeEntry& prize : counted_)
        PayoutReward(prize);
    if (finishPanel) finishPanel->InitUIChestRewards(counted_);
    if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound("fenwa_Kq_ChestOpen", 0.5f, 0.5f, 1.0f);
    FinishOpen();
}

void OpenBoxPopup::PayoutReward(const PrizeEntry& prize) {
    ChestsData::PayoutPrize(prize);
    // Called after each prize, so those already paid do not wait for the rest to be saved.
    PlayerInfo::Instance().SaveIfDirty();
}

// Clears away the opening stage in one go: both colliders are disabled, the labels and the skip
// button's face turn transparent, and the single card is scaled to nothing. Only the finish panel
// is left to see.
void OpenBoxPopup::FinishOpen() {
    if (endPs) endPs->Stop(true, true);
    if (openButton) openButton->SetEnabled(false);
    if (skipButton) {
        skipButton->SetEnabled(false);
        if (auto* face = skipButton->gameObject()->GetComponent<widgets::UIWidget>()) face->SetAlpha(0);
    }
    if (numberAnim) numberAnim->SetActive(false);
    if (skipLbl) skipLbl->SetAlpha(0);
    if (tapToCollectLabel) tapToCollectLabel->SetAlpha(0);
    if (uiChestReward) uiChestReward->transform()->SetLocalScale(engine::Vector3::zero());
    if (finishPanel) finishPanel->Show();
}

void OpenBoxPopup::OnReleased() {
    // A second release while the popup is closing is ignored.
    if (_isClosed) return;
    _isClosed = true;
    if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup(ScreenName);
}
