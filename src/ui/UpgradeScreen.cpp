/*
 * Drives the power-up shop: it builds one upgrade row per permanent power-up, keeps the rows in
 * step with the player's tiers, and sells consumables with a counting label. UpgradeScreen::Show
 * fills the table on the first showing and then refreshes it; a row passes the refresh on to its
 * tier slots, buy button and duration label. Purchases go through PurchaseHandler, which gets the
 * button as its IPurchaseHandler, and purchaseInProgress blocks further clicks until an answer
 * clears it. A row must be initialised with its PropType before it is refreshed.
 */
#include "ui/UpgradeScreen.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/InAppManager.h"
#include "progression/Upgrades.h"
#include "services/MySDKManager.h"
#include "ui/UIPlayGameButton.h"
#include "widgets/EventDelegate.h"
#include "widgets/UIAtlas.h"
#include "widgets/UIButtonColor.h"
#include "widgets/UICollider.h"
#include "widgets/UIDragScrollView.h"
#include "widgets/UILabel.h"
#include "widgets/UIScrollView.h"
#include "widgets/UISprite.h"
#include "widgets/UITable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

ENGINE_REGISTER_COMPONENT(UITierHelper);
ENGINE_REGISTER_COMPONENT(BuyButtonIngame);
ENGINE_REGISTER_COMPONENT(UpgradeHelper);
ENGINE_REGISTER_COMPONENT(UpgradeScreen);
ENGINE_REGISTER_COMPONENT(UIUpgradeButton);
WIDGETS_REGISTER_METHOD(BuyButtonIngame, OnClick);
WIDGETS_REGISTER_METHOD(UIUpgradeButton, OnClick);

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

void SetText(const engine::Ref<widgets::UILabel>& label, const std::string& text) {
    if (label) label->SetText(text);
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

const Upgrade* Find(PropType type) {
    auto it = Upgrades::upgrades.find(type);
    return it == Upgrades::upgrades.end() ? nullptr : &it->second;
}

// std::to_chars without a precision gives the fewest digits that read back as the same float, so
// 10.0f becomes "10" and 12.5f becomes "12.5". It writes no terminating zero, hence the string is
// built from the range up to p.
std::string Shortest(float v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, p);
}

} // namespace

// ---- UITierHelper ----

void UITierHelper::describe(engine::Fields& f) {
    f("usedAtlas", usedAtlas)("m_SlotBgSpriteName", m_SlotBgSpriteName)("m_SlotActiveSpriteName",
                                                                        m_SlotActiveSpriteName);
}

// Creates the slots once; later calls return at once, even with another type. The lowest tier gets
// no slot, so an upgrade with 7 tiers makes 6 pairs, at x = 0, 71, 142 and so on to 355. A missing
// entry counts as 0 tiers and makes none.
void UITierHelper::SetupTiers(PropType t) {
    if (hasInited) return;
    hasInited = true;
    type = t;
    const Upgrade* upgrade = Find(t);
    const int n = upgrade ? upgrade->numberOfTiers : 0;
    for (int i = 0; i + 1 < n; ++i) {
        auto make = [&](const std::string& name, const std::string& sprite) {
            engine::GameObject* go = engine::GameObject::Create(name, transform());
            go->SetLayer(gameObject()->layer());
            auto* s = go->AddComponent<widgets::UISprite>();
            if (usedAtlas) s->SetAtlas(usedAtlas);
            s->SetSpriteName(sprite);
            s->SetPivot(widgets::UIPivot::BottomLeft);
            go->transform()->SetLocalPosition({SlotSpacing * static_cast<float>(i), 0, 0});
            s->SetDepth(12);
            s->MakePixelPerfect();
            return s;
        };
        const std::string number = std::to_string(i + 1);
        slots.emplace_back(make("slot" + number, m_SlotBgSpriteName));
        widgets::UISprite* active = make("ActiveSlot" + number, m_SlotActiveSpriteName);
        // Lit slots draw over the empty ones.
        active->SetDepth(13);
        activeSlots.emplace_back(active);
    }
    ResetTiers();
}

// Slot i stands for tier i + 1: at tier 2, slots 0 and 1 are lit and the others are switched off.
void UITierHelper::ResetTiers() {
    const int tier = PlayerInfo::Instance().GetCurrentTier(type);
    for (size_t i = 0; i < activeSlots.size(); ++i)
        if (widgets::UISprite* s = activeSlots[i].get()) s->SetEnabled(static_cast<int>(i) < tier);
}

// ---- BuyButtonIngame ----

void BuyButtonIngame::describe(engine::Fields& f) {
    f("fill", fill)("freelbl", freelbl)("priceLbl", priceLbl)("upgradeLbl", upgradeLbl);
    f("showGo", showGo)("freeGo", freeGo)("buyGo", buyGo)("hideGo", hideGo)("btnCollider", btnCollider);
    f("m_NormalSpriteName", m_NormalSpriteName)("m_FreeSpriteName", m_FreeSpriteName);
}

// Redraws the whole button from the current tier. Tiers count from 0, so with 7 tiers the top is
// 6: at tier 5 the button still offers getPrice(6), at tier 6 it turns to hideGo and its collider
// is disabled. A type without an entry gets the same top-tier face.
void BuyButtonIngame::Reload(bool forceBuy) {
    SetText(freelbl, Strings::Get(LanguageKey::UI_POPUP_WATCH_VIDEO_BUTTON_VIDEO));
    SetText(upgradeLbl, Strings::Get(LanguageKey::UPGRADE_BTN_LAB));
    PlayerInfo& profile = PlayerInfo::Instance();
    const Upgrade* upgrade = Find(type);
    const int tier = profile.GetCurrentTier(type);
    if (!upgrade || tier >= upgrade->numberOfTiers - 1) {
        SetActive(hideGo, true);
        SetActive(showGo, false);
        if (btnCollider) btnCollider->SetEnabled(false);
        return;
    }
    SetActive(hideGo, false);
    SetActive(showGo, true);
    if (btnCollider) btnCollider->SetEnabled(true);
    // The daily allowance is kept up to date, but the video face is not offered: the coin face always shows.
    if (!forceBuy) profile.CheckIfFreeUpgrade();
    SetActive(buyGo, true);
    SetActive(freeGo, false);
    if (fill) fill->SetSpriteName(m_NormalSpriteName);
    SetText(priceLbl, std::to_string(upgrade->getPrice(tier + 1)));
    inbuy = true;
}

void BuyButtonIngame::OnClick() {
    if (purchaseInProgress) return;
    if (!inbuy) {
        FreeRewardClick();
        return;
    }
    MySDKManager::Track("UI", {{"scene", "upgrade_panel"}, {"ui_action", "click_upgrade"}});
    // Set before the call, so that an answer given inside PurchaseUpgrade still ends with the flag
    // cleared.
    purchaseInProgress = true;
    PurchaseHandler::Instance().PurchaseUpgrade(type, false, this);
}

void BuyButtonIngame::FreeRewardClick() {
    // The success callback captures this copy and not the button, so it can still run after the
    // button has been destroyed.
    const PropType t = type;
    MySDKManager::ShowVideo(
        "upgrade",
        [t] {
            PlayerInfo::Instance().UseFreeUpgrade();
            PurchaseHandler::Instance().PurchaseUpgradeFree(t);
        },
        [] {});
}

void BuyButtonIngame::PurchaseSuccessful() {
    purchaseInProgress = false;
    if (const Upgrade* upgrade = Find(type))
        SetText(priceLbl, std::to_string(upgrade->getPrice(PlayerInfo::Instance().GetCurrentTier(type) + 1)));
}

void BuyButtonIngame::PurchaseFailure() {
    purchaseInProgress = false;
}

// ---- UpgradeHelper ----

void UpgradeHelper::describe(engine::Fields& f) {
    f("powerupIcon", powerupIcon)("titleLbl", titleLbl)("decriptionLbl", decriptionLbl)("durationLbl", durationLbl);
    f("button", button)("tierHelper", tierHelper);
}

// Fills the parts that do not depend on later purchases. The button only receives its type here
// and draws itself in RefreshUpgrade, so a row needs a refresh after this call. type is set before
// the lookup, so that a row without an entry still refreshes, with the top-tier face and an empty
// duration.
void UpgradeHelper::InitPermanent(PropType t) {
    type = t;
    hasInited = true;
    const Upgrade* upgrade = Find(t);
    if (!upgrade) {
        engine::Log::Error("No upgrade entry for " + std::string(engine::EnumToString(t)), gameObject());
        return;
    }
    if (powerupIcon) powerupIcon->SetSpriteName(upgrade->iconName);
    SetText(titleLbl, Upper(Strings::Get(upgrade->name)));
    SetText(decriptionLbl, Strings::Get(upgrade->description));
    if (tierHelper) tierHelper->SetupTiers(t);
    if (button) button->initBuyButton(t);
    UpdateDurationLabel(t);
}

// forceBuy is false just for the row whose type was picked as freeType, so the free-upgrade check
// runs from that row alone.
void UpgradeHelper::RefreshUpgrade(PropType freeType) {
    if (tierHelper) tierHelper->ResetTiers();
    if (button) button->Reload(freeType != type);
    UpdateDurationLabel(type);
}

std::string UpgradeHelper::DurationText(PropType t) {
    const Upgrade* upgrade = Find(t);
    // The empty check must come before the clamp, whose upper bound would otherwise be -1, below
    // its lower bound. The clamp makes a tier past the end use the last duration: with 3
    // durations, tier 5 reads index 2.
    if (!upgrade || upgrade->durations.empty()) return "";
    const int tier =
        std::clamp(PlayerInfo::Instance().GetCurrentTier(t), 0, static_cast<int>(upgrade->durations.size()) - 1);
    return Strings::Get(LanguageKey::UPGRADES_TIME_LABEL) + Shortest(upgrade->durations[static_cast<size_t>(tier)]) +
           "s";
}

void UpgradeHelper::UpdateDurationLabel(PropType t) {
    SetText(durationLbl, DurationText(t));
}

// ---- UpgradeScreen ----

void UpgradeScreen::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("PermanentPrefab", PermanentPrefab)("table", table)("parentDragPanel", parentDragPanel);
    f("listTitleComponent", listTitleComponent)("m_PlayGameButton", m_PlayGameButton);
}

void UpgradeScreen::Init() {
    UIBaseScreen::Init();
    cachedUpgradeHelpers.clear();
    cachedUpgradeHelpers.reserve(Upgrades::upgrades.size());
    InitializeCoinbox(true, true, true, true);
}

void UpgradeScreen::Show() {
    UIBaseScreen::Show();
    MySDKManager::Track("UI", {{"scene", "upgrade_panel"}, {"ui_action", "show"}});
    if (listTitleComponent)
        if (auto* title = listTitleComponent->GetComponent<widgets::UILabel>())
            title->SetText(Strings::Get(LanguageKey::UPGRADES_TITLE));
    // Rows are built at the first showing and reused later. The refresh must follow, since new
    // rows have no price or button state yet.
    if (!hasInited) FillTable();
    RefreshUpgrade();
    if (m_PlayGameButton) m_PlayGameButton->SetLocked(false);
    KeepWhileShown(PurchaseHandler::Instance().onUpgradePurchase.Subscribe([this] { OnUpgradePurchase(); }));
}

void UpgradeScreen::Hide() {
    MySDKManager::Track("UI", {{"scene", "upgrade_panel"}, {"ui_action", "click_hide"}});
    UIBaseScreen::Hide();
}

// hasInited is set whatever the outcome, so missing rows are not tried again at the next Show. The
// table is laid out once the rows exist, and the scroll position is reset after that, when the
// content has its final place.
void UpgradeScreen::FillTable() {
    hasInited = true;
    for (PropType t : powerupPermanent)
        MakeBuyable(t);
    if (widgets::UITable* t = table.get()) t->Reposition();
    if (widgets::UIScrollView* view = parentDragPanel.get()) view->ResetPosition();
}

engine::GameObject* UpgradeScreen::MakeBuyable(PropType t) {
    if (!PermanentPrefab || !table) return nullptr;
    engine::GameObject* go = engine::Instantiate(PermanentPrefab, table->transform());
    if (!go) return nullptr;
    UpgradeHelper* row = go->GetComponent<UpgradeHelper>();
    if (!row) {
        engine::Log::Error("The upgrade row template has no UpgradeHelper", gameObject());
        engine::Destroy(go);
        return nullptr;
    }
    row->InitPermanent(t);
    auto* drag = go->GetComponent<widgets::UIDragScrollView>();
    if (!drag) drag = go->AddComponent<widgets::UIDragScrollView>();
    drag->scrollView = parentDragPanel;
    char name[8];
    std::snprintf(name, sizeof name, "%03d", numberOfObjects++);
    go->SetName(name);
    // Must come before the loop below, so that a collider added here is recorded with the others.
    if (!go->GetComponent<widgets::UICollider>()) go->AddComponent<widgets::UICollider>();
    cachedUpgradeHelpers.emplace_back(row);
    // Rows made after Init are covered by the screen's collider switching too.
    for (widgets::UICollider* c : go->GetComponentsInChildren<widgets::UICollider>(false)) {
        // The three lists grow together, with an entry in uiButtonColors even when the object has
        // no UIButtonColor, so that their indices stay in step.
        colliders.emplace_back(c);
        collidersActivate.push_back(c->enabled());
        uiButtonColors.emplace_back(c->gameObject()->GetComponent<widgets::UIButtonColor>());
    }
    return go;
}

// Picks freeType at random among the power-ups at tier 2 or below and keeps it across calls until
// a purchase clears it. With no candidate it stays _notset, which matches no row.
void UpgradeScreen::RefreshUpgrade() {
    if (freeType == PropType::_notset) {
        std::vector<PropType> candidates;
        for (PropType t : powerupPermanent)
            if (PlayerInfo::Instance().GetCurrentTier(t) <= 2) candidates.push_back(t);
        if (!candidates.empty()) {
            freeType = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
        }
    }
    for (auto& row : cachedUpgradeHelpers)
        if (UpgradeHelper* r = row.get()) r->RefreshUpgrade(freeType);
    // Buttons enabled or disabled by the refresh keep that state under a popup and after it.
    for (size_t i = 0; i < colliders.size() && i < collidersActivate.size(); ++i)
        if (widgets::UICollider* c = colliders[i].get()) collidersActivate[i] = c->enabled();
}

void UpgradeScreen::OnUpgradePurchase() {
    freeType = PropType::_notset;
    RefreshUpgrade();
    if (m_PlayGameButton) m_PlayGameButton->SetLocked(false);
}

// ---- UIUpgradeButton ----

void UIUpgradeButton::describe(engine::Fields& f) {
    // "type" names the component in a template, so the power-up is set as "propType".
    f("propType", type)("powerupIcon", powerupIcon)("titleLbl", titleLbl)("priceLbl", priceLbl)("haveLbl", haveLbl);
}

// While the count-up runs, it owns the label, so a change event must not overwrite its
// intermediate number.
void UIUpgradeButton::OnEnable() {
    amountChanged_ = PlayerInfo::Instance().onPowerupAmountChanged.Subscribe([this] {
        if (!isAnimating)
            SetText(haveLbl, youHavePrefix + std::to_string(PlayerInfo::Instance().GetUpgradeAmount(type)));
    });
}

void UIUpgradeButton::OnDisable() {
    amountChanged_.Disconnect();
    // A count-up cut off by the disabling may not reach its own reset, and a flag left set would
    // make OnClick ignore clicks.
    isAnimating = false;
}

void UIUpgradeButton::Init() {
    youHavePrefix = Strings::Get(LanguageKey::UPGRADES_HELPER_YOU_HAVE) + " ";
    RefreshUpgrade();
}

void UIUpgradeButton::RefreshUpgrade() {
    const Upgrade* upgrade = Find(type);
    if (!upgrade) {
        engine::Log::Error("No upgrade entry for " + std::string(engine::EnumToString(type)), gameObject());
        return;
    }
    if (powerupIcon) powerupIcon->SetSpriteName(upgrade->iconName);
    SetText(titleLbl, Upper(Strings::Get(upgrade->GetName())));
    SetText(priceLbl, std::to_string(upgrade->getPrice(0)));
    if (!isAnimating) SetText(haveLbl, youHavePrefix + std::to_string(PlayerInfo::Instance().GetUpgradeAmount(type)));
}

void UIUpgradeButton::OnClick() {
    if (isAnimating || purchaseInProgress) return;
    const Upgrade* upgrade = Find(type);
    if (!upgrade) return;
    // An upgrade without tiers has its price at index 0; a tiered one is charged for the next
    // tier, so at tier 2 index 3 is read. Having exactly the price is enough to buy.
    const int tier = upgrade->numberOfTiers == 0 ? 0 : PlayerInfo::Instance().GetCurrentTier(type) + 1;
    const int price = upgrade->getPrice(tier);
    if (PlayerInfo::Instance().amountOfCoins() < price) {
        InAppManager::SetupNativePopup(price, true, InAppData::DataType::Coin);
        return;
    }
    Buy();
}

void UIUpgradeButton::Buy() {
    cachedOldAmount = PlayerInfo::Instance().GetUpgradeAmount(type);
    purchaseInProgress = true;
    PurchaseHandler::Instance().PurchaseUpgrade(type, true, this);
}

void UIUpgradeButton::PurchaseSuccessful() {
    purchaseInProgress = false;
    if (!gameObject()->activeInHierarchy()) return;
    countUp_.Stop();
    countUp_ = StartRoutine(CountUpAnimation(cachedOldAmount, PlayerInfo::Instance().GetUpgradeAmount(type)));
}

void UIUpgradeButton::PurchaseFailure() {
    purchaseInProgress = false;
}

// Follows a quarter sine wave, fast at first and slowing towards the end: from 3 to 13 at p = 0.5,
// 3 + 10 * 0.707 rounds to 10.
int UIUpgradeButton::CountUpValue(int oldAmount, int newAmount, float p) {
    p = std::clamp(p, 0.0f, 1.0f);
    const double v = oldAmount + (newAmount - oldAmount) * std::sin(p * std::numbers::pi / 2);
    return static_cast<int>(std::nearbyint(v)); // halves to even under the default rounding mode
}

// Grows from 0.8 to 1.25 over the first 35 % of the time, then swings back to 1. Both branches
// give 1.25 at p = 0.35, so there is no jump; at p = 0.8375, q is 0.75 and the scale is about
// 0.956, a slight undershoot before it settles at 1.
float UIUpgradeButton::CountUpScale(float p) {
    p = std::clamp(p, 0.0f, 1.0f);
    constexpr float pi = std::numbers::pi_v<float>;
    if (p < 0.35f) return 0.8f + 0.45f * std::sin(p / 0.35f * pi / 2);
    const float q = (p - 0.35f) / 0.65f;
    return 1 + (1 - q) * 0.25f * std::cos(q * pi);
}

// Runs on real time, so a time scale of 0 does not stop it: 0.3 s after the start, p is 0.5.
// haveLbl is tested again on each pass because the label can be destroyed while the routine waits
// for the next frame.
engine::Routine UIUpgradeButton::CountUpAnimation(int oldAmount, int newAmount) {
    isAnimating = true;
    widgets::UILabel* label = haveLbl.get();
    // The base scale is taken once, since each frame multiplies it afresh; reading the label's
    // current scale in the loop would compound the factors.
    const engine::Vector3 scale = label ? label->transform()->localScale() : engine::Vector3{1, 1, 1};
    const float start = engine::Time::realtimeSinceStartup();
    while (true) {
        const float p = std::min(1.0f, (engine::Time::realtimeSinceStartup() - start) / CountUpSeconds);
        if (haveLbl) {
            haveLbl->SetText(youHavePrefix + std::to_string(CountUpValue(oldAmount, newAmount, p)));
            haveLbl->transform()->SetLocalScale(scale * CountUpScale(p));
        }
        if (p >= 1) break;
        co_await engine::NextFrame{};
    }
    if (haveLbl) {
        haveLbl->SetText(youHavePrefix + std::to_string(newAmount));
        haveLbl->transform()->SetLocalScale(scale);
    }
    isAnimating = false;
}
