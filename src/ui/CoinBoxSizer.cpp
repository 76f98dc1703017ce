/*
 * Shows coins, keys, level and experience in one of two modes chosen by _updateAutomatically. When
 * it is on, profile events subscribed in OnEnable redraw the labels; when it is off, those events
 * are ignored and the Add methods draw on top of the stored starting values. Refresh loads these
 * values from the profile, first from Init and later on each enable. The live handlers only draw
 * and leave the starting values alone.
 */
#include "ui/CoinBoxSizer.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "foundation/PlayerInfo.h"
#include "run/Game.h"
#include "services/ImageManager.h"
#include "ui/UIScreenController.h"
#include "ui/UIShopScreen.h"
#include "widgets/EventDelegate.h"
#include "widgets/UIAnchor.h"
#include "widgets/UILabel.h"
#include "widgets/UISlider.h"
#include "widgets/UISprite.h"
#include "widgets/UITexture.h"

#include <algorithm>
#include <charconv>

ENGINE_REGISTER_COMPONENT(CoinBoxSizer);
WIDGETS_REGISTER_METHOD(CoinBoxSizer, OnCoinPlusClick);
WIDGETS_REGISTER_METHOD(CoinBoxSizer, OnKeyPlusClick);

void CoinBoxSizer::describe(engine::Fields& f) {
    f("_coinsParent", _coinsParent)("_keysParent", _keysParent)("_levelParent", _levelParent);
    f("_closeParent", _closeParent)("coinAdd", coinAdd)("keyAdd", keyAdd);
    f("coinAmountLabel", coinAmountLabel)("keyAmountLabel", keyAmountLabel)("levelAmountLabel", levelAmountLabel);
    f("expAmountLabel", expAmountLabel)("expSlider", expSlider)("headTexture", headTexture);
    f("_depthOffset_default", _depthOffset_default)("_updateAutomatically", _updateAutomatically);
}

void CoinBoxSizer::RefreshHeadUI() {
    ImageManager::ShowPlayerPicture(headTexture.get());
}

// Level 1 needs 8 whatever the coefficient, since that term is multiplied by zero. With a
// coefficient of 10, level 3 needs 10 x 2 + 8 = 28.
float CoinBoxSizer::ExpNeeded(int level) {
    return Game::GetExpCoefficient(level) * static_cast<float>(level - 1) + 8.0f;
}

std::string CoinBoxSizer::ShortFloat(float v) {
    char buf[32];
    // Without a precision argument, to_chars writes the shortest text that reads back as the same
    // float, so whole values carry no trailing zeros.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

// The bar is computed from the truncated number, so it agrees with the text. Exp 5 at level 1
// gives "5/8" and 0.625; exp 40 against a need of 37.5 gives "37/37.5" and a bar just under full.
// The guard on needed avoids dividing by zero.
std::string CoinBoxSizer::ExpText(int level, int exp, float* fill) {
    const float needed = ExpNeeded(level);
    const int shown = static_cast<int>(std::min(needed, static_cast<float>(exp)));
    if (fill) *fill = needed > 0 ? static_cast<float>(shown) / needed : 0.0f;
    return std::to_string(shown) + "/" + ShortFloat(needed);
}

void CoinBoxSizer::OnEnable() {
    PlayerInfo& p = PlayerInfo::Instance();
    // The handlers capture this, so they must not outlive the enabled period; OnDisable drops
    // them, which also keeps a second enable from subscribing twice.
    subscriptions_ += p.onCoinsChanged.Subscribe([this] { OnCoinsChanged(); });
    subscriptions_ += p.onKeysChanged.Subscribe([this] { OnKeysChanged(); });
    subscriptions_ += p.onLevelChanged.Subscribe([this] { OnLevelChanged(); });
    subscriptions_ += p.onExpChanged.Subscribe([this] { OnExpChanged(); });
    RefreshHeadUI();
    // Catches up with changes missed while disabled. Before Init there is nothing to catch up
    // with, as Init makes the first Refresh itself.
    if (isInitialized) Refresh();
}

void CoinBoxSizer::OnDisable() {
    subscriptions_.Clear();
}

// Calling it again still applies the visibility flags, the mode and the depth, but the starting
// values are loaded only the first time. The level group is not touched here.
void CoinBoxSizer::Init(bool fundsEnabled, bool coinsEnabled, bool keysEnabled, bool updateAutomatically) {
    if (_closeParent) _closeParent->SetActive(fundsEnabled);
    if (_coinsParent) _coinsParent->SetActive(coinsEnabled);
    if (_keysParent) _keysParent->SetActive(keysEnabled);
    if (coinAdd) coinAdd->SetEnabled(fundsEnabled);
    if (keyAdd) keyAdd->SetEnabled(fundsEnabled);
    _updateAutomatically = updateAutomatically;
    if (engine::Transform* parent = transform()->parent()) {
        parentAnchor = parent->gameObject()->GetComponent<widgets::UIAnchor>();
        // The depth offset is applied only to a parent that carries an anchor; x and y stay as
        // they are.
        if (parentAnchor) {
            engine::Vector3 p = parent->localPosition();
            parent->SetLocalPosition({p.x, p.y, _depthOffset_default});
        }
    }
    if (!isInitialized) {
        Refresh();
        isInitialized = true;
    }
}

void CoinBoxSizer::Refresh() {
    PlayerInfo& p = PlayerInfo::Instance();
    _originCoinAmount = p.amountOfCoins();
    _originKeyAmount = p.amountOfKeys();
    _originExpAmount = p.amountOfExp();
    _originLevelAmount = p.amountOfLevel();
    SetDisplayCoins(_originCoinAmount);
    SetDisplayKeys(_originKeyAmount);
    ShowLevel(_originLevelAmount);
    ShowExp(_originLevelAmount, _originExpAmount);
}

// Turning it on reloads everything, which discards amounts a popup has counted up. Turning it off
// changes no label and keeps the present starting values.
void CoinBoxSizer::SetUpdateAutomatically(bool on) {
    _updateAutomatically = on;
    if (on) Refresh();
}

// Writes the label only; the starting amount stays, so a later AddCoins still counts from the old
// value.
void CoinBoxSizer::SetDisplayCoins(int amount) {
    if (coinAmountLabel) coinAmountLabel->SetText(std::to_string(amount));
}

void CoinBoxSizer::SetDisplayKeys(int amount) {
    if (keyAmountLabel) keyAmountLabel->SetText(std::to_string(amount));
}

void CoinBoxSizer::ShowLevel(int level) {
    if (levelAmountLabel) levelAmountLabel->SetText("LV. " + std::to_string(level));
}

void CoinBoxSizer::ShowExp(int level, int exp) {
    float fill = 0;
    const std::string text = ExpText(level, exp, &fill);
    if (expAmountLabel) expAmountLabel->SetText(text);
    if (expSlider) expSlider->SetValueSilently(fill);
}

// live and counted are opposites on the mode flag, so for one group either profile events or the
// Add methods may draw, never both.
bool CoinBoxSizer::live(const engine::Ref<engine::GameObject>& group) const {
    return _updateAutomatically && group && group->activeSelf();
}

bool CoinBoxSizer::counted(const engine::Ref<engine::GameObject>& group) const {
    return !_updateAutomatically && group && group->activeSelf();
}

// Each call counts from the same starting value, so calls do not add up: from 100, AddCoins(5) and
// then AddCoins(8) shows 108. The same calls to AddOriginCoins end at 113. A popup that animates a
// total passes the running sum here.
void CoinBoxSizer::AddCoins(int amount) {
    if (counted(_coinsParent)) SetDisplayCoins(_originCoinAmount + amount);
}
void CoinBoxSizer::AddKeys(int amount) {
    if (counted(_keysParent)) SetDisplayKeys(_originKeyAmount + amount);
}
void CoinBoxSizer::AddLevel(int amount) {
    if (counted(_levelParent)) ShowLevel(_originLevelAmount + amount);
}
void CoinBoxSizer::AddOriginCoins(int amount) {
    if (!counted(_coinsParent)) return;
    _originCoinAmount += amount;
    SetDisplayCoins(_originCoinAmount);
}
void CoinBoxSizer::AddOriginKeys(int amount) {
    if (!counted(_keysParent)) return;
    _originKeyAmount += amount;
    SetDisplayKeys(_originKeyAmount);
}
void CoinBoxSizer::AddOriginLevel(int amount) {
    if (!counted(_levelParent)) return;
    _originLevelAmount += amount;
    ShowLevel(_originLevelAmount);
}

// A preview, so the stored level and experience stay unchanged even when the level label goes up
// by one.
void CoinBoxSizer::AddExps(int amount) {
    if (!counted(_levelParent)) return;
    int total = _originExpAmount + amount;
    const float needed = ExpNeeded(_originLevelAmount);
    if (needed <= static_cast<float>(total)) {
        ShowLevel(_originLevelAmount + 1);
        total -= static_cast<int>(needed);
    }
    ShowExp(_originLevelAmount, total);
}

// Raises the level by at most one per call and carries the rest over. At level 1 with 6 exp,
// adding 5 makes 11; 8 are needed, so the result is level 2 with 3 exp.
void CoinBoxSizer::AddOriginExps(int amount) {
    if (!counted(_levelParent)) return;
    int total = _originExpAmount + amount;
    const float needed = ExpNeeded(_originLevelAmount);
    if (needed <= static_cast<float>(total)) {
        // The stored level has to rise before ShowExp below, which works out the new requirement
        // from it.
        AddOriginLevel(1);
        total -= static_cast<int>(needed);
    }
    _originExpAmount = total;
    ShowExp(_originLevelAmount, total);
}

void CoinBoxSizer::OnCoinsChanged() {
    if (live(_coinsParent)) SetDisplayCoins(PlayerInfo::Instance().amountOfCoins());
}
void CoinBoxSizer::OnKeysChanged() {
    if (live(_keysParent)) SetDisplayKeys(PlayerInfo::Instance().amountOfKeys());
}
void CoinBoxSizer::OnExpChanged() {
    if (live(_levelParent)) ShowExp(PlayerInfo::Instance().amountOfLevel(), PlayerInfo::Instance().amountOfExp());
}
void CoinBoxSizer::OnLevelChanged() {
    if (!live(_levelParent)) return;
    ShowLevel(PlayerInfo::Instance().amountOfLevel());
    // The experience needed depends on the level, so the bar and its text are redrawn even if the
    // experience itself did not change.
    OnExpChanged();
}

// Pushes the shop only when it is not already the top screen, so repeated plus clicks do not stack
// copies of it.
void CoinBoxSizer::OpenShop(int /*tab*/) {
    UIScreenController* screens = UIScreenController::Instance();
    if (!screens) return;
    if (screens->GetTopScreenName() == UIShopScreen::ScreenName) {
        // Already in the shop: back to the top of its list.
        if (auto* shop = dynamic_cast<UIShopScreen*>(screens->GetScreenFromCache(UIShopScreen::ScreenName)))
            shop->ResetScrollViewSmooth();
        return;
    }
    screens->PushScreen(UIShopScreen::ScreenName);
}

void CoinBoxSizer::OnCoinPlusClick() {
    OpenShop(1);
}
void CoinBoxSizer::OnKeyPlusClick() {
    OpenShop(2);
}

// Null when the group is not assigned, so callers have to check; the same holds for the two
// getters below.
engine::Transform* CoinBoxSizer::coinsParentTransform() const {
    return _coinsParent ? _coinsParent->transform() : nullptr;
}
engine::Transform* CoinBoxSizer::keysParentTransform() const {
    return _keysParent ? _keysParent->transform() : nullptr;
}
engine::Transform* CoinBoxSizer::levelParentTransform() const {
    return _levelParent ? _levelParent->transform() : nullptr;
}
