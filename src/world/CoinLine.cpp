/*
 * Lays a straight row of pooled coins when its piece is activated and returns them when it is
 * deactivated. A line placed high enough also registers with the CoinLineManager, which from then
 * on switches its visibility and may empty it early through RemoveCoins. activeCoins holds the
 * coins on loan and is what the toggling and the return both walk.
 */
#include "world/CoinLine.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "run/Character.h"
#include "run/Game.h"
#include "world/Coin.h"
#include "world/CoinLineManager.h"
#include "world/CoinPool.h"
#include "world/TrackObject.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(CoinLine);

void CoinLine::describe(engine::Fields& f) {
    f("length", length)("coinSpacing", coinSpacing)("topLevelHight", topLevelHight);
}

void CoinLine::Awake() {
    coinPool = CoinPool::Instance();
    coinLineManager = CoinLineManager::Instance();
    // Room for the line's coins, so that laying the piece mid-run does not grow the lists.
    if (coinSpacing > 0 && length > 0) {
        // The defaults, 100 units at a spacing of 15, give 7, matching the coins laid at 0, 15 and
        // so on to 90.
        const int n = static_cast<int>(std::ceil(length / coinSpacing));
        activeCoins.reserve(static_cast<size_t>(n));
        transform()->ReserveChildren(n);
    }
    BaseO::Awake();
}

// Strictly above: a line at exactly topLevelHight is an ordinary, visible one. It reads the world
// height at the time of the call.
bool CoinLine::IsRaised() const {
    return transform()->position().y > topLevelHight;
}

void CoinLine::OnActivate() {
    // Retries what Awake may not have found.
    if (!coinPool) coinPool = CoinPool::Instance();
    if (!coinLineManager) coinLineManager = CoinLineManager::Instance();
    if (!coinPool) return;
    // A spacing of 0 or less would never reach the end of the line.
    if (!(coinSpacing > 0)) {
        engine::Log::Warning("A coin line needs a coin spacing above 0.", gameObject());
        return;
    }
    const engine::Vector3 start = transform()->position();
    const engine::Vector3 forward = transform()->forward();
    for (float d = 0; d < length; d += coinSpacing) {
        TrackObject* coin = coinPool->GetCoin();
        // A pool that gives no coin ends the line early, but what was laid is still registered
        // below.
        if (!coin) break;
        engine::Transform* t = coin->transform();
        t->SetParent(transform(), true);
        t->SetPosition(start + forward * d);
        t->SetLocalScale(engine::Vector3::one());
        coin->Activate();
        activeCoins.emplace_back(coin);
    }
    // Comes after the loop because the toggle acts on the coins in activeCoins.
    if (IsRaised() && coinLineManager) {
        coinLineManager->AddLine(this);
        const Character* character = Character::Instance();
        const Game* game = Game::Instance();
        const bool runnerUpThere = character && character->transform()->position().y > topLevelHight;
        // Sets the first visibility from where the runner is now, as no later toggle may come: a
        // runner at 80 sees the line at once, unless the jetpack is flying.
        ToggleCoinVisibility(runnerUpThere && !(game && game->IsInFlypackMode()));
    }
}

void CoinLine::ToggleCoinVisibility(bool active) {
    for (const auto& coin : activeCoins) {
        Coin* c = coin ? coin->GetComponent<Coin>() : nullptr;
        if (!c) break;
        c->SetVisible(active);
    }
}

void CoinLine::RemoveCoins() {
    for (const auto& coin : activeCoins)
        if (coin) coin->Deactivate();
    if (coinPool) coinPool->Put(activeCoins);
    activeCoins.clear();
}

void CoinLine::OnDeactivate() {
    RemoveCoins();
    if (IsRaised() && coinLineManager) coinLineManager->RemoveLine(this);
}
