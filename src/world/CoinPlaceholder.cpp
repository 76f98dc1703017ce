#include "world/CoinPlaceholder.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "world/CoinPool.h"
#include "world/TrackObject.h"

ENGINE_REGISTER_COMPONENT(CoinPlaceholder);

void CoinPlaceholder::Awake() {
    coinPool = CoinPool::Instance();
    BaseO::Awake();
}

void CoinPlaceholder::OnActivate() {
    // Pieces made before the pool look it up now.
    if (!coinPool) coinPool = CoinPool::Instance();
    if (!coinPool) return;
    // A second activation without a deactivation would otherwise keep the first coin from the pool for good.
    if (coin) OnDeactivate();
    TrackObject* borrowed = coinPool->GetCoin();
    if (!borrowed) return;
    engine::Transform* t = borrowed->transform();
    t->SetParent(transform(), true);
    t->SetPosition(transform()->position());
    t->SetLocalScale(engine::Vector3::one());
    coin = borrowed;
    borrowed->Activate();
}

void CoinPlaceholder::OnDeactivate() {
    if (!coin) return;
    TrackObject* held = coin.get();
    coin.reset();
    held->Deactivate();
    if (coinPool) coinPool->Put(held);
}
