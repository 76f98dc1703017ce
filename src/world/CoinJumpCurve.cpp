/*
 * Lays pooled coins along the parabola of the runner's own jump, sized by the run's speed when the
 * piece is activated. OnActivate asks ArcHeight and ArcLength once, steps along the arc by
 * coinSpacing and places each coin with ArcPoint; OnDeactivate returns them to the pool that all
 * curves share. Awake reserves list space for the top-speed arc beforehand.
 */
#include "world/CoinJumpCurve.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "foundation/Utils.h"
#include "run/Character.h"
#include "run/Game.h"
#include "world/CoinPool.h"
#include "world/TrackObject.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(CoinJumpCurve);

CoinPool* CoinJumpCurve::SharedPool() {
    static engine::Ref<CoinPool> pool;
    if (!pool) pool = CoinPool::Instance();
    return pool.get();
}

void CoinJumpCurve::describe(engine::Fields& f) {
    f("curveOffset", curveOffset)("coinSpacing", coinSpacing)("beginRatio", beginRatio)("endRatio", endRatio);
    f("superSneakers", superSneakers);
}

void CoinJumpCurve::Awake() {
    game = Game::Instance();
    character = Character::Instance();
    SharedPool();
    RoomForTopSpeed();
    BaseO::Awake();
}

void CoinJumpCurve::RoomForTopSpeed() {
    if (!game) game = Game::Instance();
    if (!character) character = Character::Instance();
    // Written as a negated comparison so that a NaN spacing is refused too.
    if (!game || !character || !(coinSpacing > 0)) return;
    const float span =
        character->JumpLength(std::max(game->speed.min, game->speed.max), ArcHeight()) * (endRatio - beginRatio);
    // A span of 200 with a spacing of 15 gives 14 after rounding up, plus one spare slot.
    if (std::isfinite(span) && span > 0) coins.reserve(static_cast<size_t>(std::ceil(span / coinSpacing)) + 1);
}

float CoinJumpCurve::ArcHeight() const {
    if (!character) return 0;
    return superSneakers ? character->jumpHeightSuperShoes : character->jumpHeightNormal;
}

float CoinJumpCurve::ArcLength() const {
    if (!character || !game) return 0;
    return character->JumpLength(game->currentLevelSpeed, ArcHeight());
}

// The offset moves the point along the forward axis only, not in height. With length 200, height
// 20 and curveOffset 0.25, r = 0.5 lands 50 ahead of the object and 20 above it.
engine::Vector3 CoinJumpCurve::ArcPoint(float r, float length, float height) const {
    return transform()->position() + transform()->forward() * (length * (r - curveOffset)) +
           transform()->up() * (4 * r * (1 - r) * height);
}

void CoinJumpCurve::OnActivate() {
    if (activation == 1)
        engine::Log::Warning("CoinJumpCurve has been activate twice. " + Utils::GetLongName(transform()), gameObject());
    ++activation;
    if (!character) character = Character::Instance();
    if (!game) game = Game::Instance();
    CoinPool* pool = SharedPool();
    if (!pool) return;
    const float height = ArcHeight();
    // Fixed for this activation: a later change of speed does not move coins already laid.
    const float length = ArcLength();
    // No arc without a runner, or with a gravity of 0; a spacing of 0 or less would never reach its end.
    if (!std::isfinite(length) || !(length > 0)) return;
    if (!(coinSpacing > 0)) {
        engine::Log::Warning("A coin jump curve needs a coin spacing above 0.", gameObject());
        return;
    }
    // With length 200, ratios 0.25 to 0.75 and spacing 15, d runs 50, 65 and so on to 140: seven
    // coins, as 155 is past the end at 150.
    for (float d = length * beginRatio; d < length * endRatio; d += coinSpacing) {
        TrackObject* coin = pool->GetCoin();
        // When the pool gives no coin the arc stays shorter; the coins already laid are kept.
        if (!coin) break;
        engine::Transform* t = coin->transform();
        t->SetParent(transform(), true);
        t->SetPosition(ArcPoint(d / length, length, height));
        t->SetLocalScale(engine::Vector3::one());
        coin->Activate();
        coins.emplace_back(coin);
    }
}

void CoinJumpCurve::OnDeactivate() {
    for (const auto& coin : coins)
        if (coin) coin->Deactivate();
    // A deactivation without an activation leaves the count at 0.
    if (activation > 0) --activation;
    if (CoinPool* pool = SharedPool()) pool->Put(coins);
    coins.clear();
}
