/*
 * Checks a pool that clones a template object and hands the clones out again once released. Item
 * supplies the in-use flag and switches its object on and off with it, while ItemPool wraps each
 * clone in an Item. The tests drive the pool through Retain and WarmUp and judge it by
 * recycleItems.
 */
#include "foundation/AbsRecycle.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

struct Item : AbsRecycleItem {
    explicit Item(engine::GameObject* go) : go(go) {}
    bool IsUsing() override { return using_; }
    void Release() override {
        using_ = false;
        go->SetActive(false);
    }
    void Retain() override {
        using_ = true;
        go->SetActive(true);
    }
    engine::Ref<engine::GameObject> go;
    bool using_ = false;
};

struct ItemPool : AbsRecycle<Item> {
    std::unique_ptr<Item> NewRecycleItem(engine::GameObject* newGo) override { return std::make_unique<Item>(newGo); }
};

class AbsRecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        templateGo = engine::GameObject::Create("sound");
        auto* poolGo = engine::GameObject::Create("pool");
        pool = poolGo->AddComponent<ItemPool>();
        pool->origGo = templateGo;
    }
    // Constructed before SetUp runs, so the engine exists when the objects are created.
    engine::Engine eng;
    engine::GameObject* templateGo = nullptr;
    ItemPool* pool = nullptr;
};

TEST_F(AbsRecycleTest, HandsOutFreshClonesUpToMaxThenReleasedOnesInCreationOrder) {
    pool->max = 3;
    Item* a = pool->Retain();
    Item* b = pool->Retain();
    Item* c = pool->Retain();
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a->go.get(), templateGo);
    EXPECT_TRUE(a->go->activeSelf());
    EXPECT_EQ(pool->Retain(), nullptr); // every item in use
    // Released in the opposite order to their creation, so the next two calls show that position
    // in the pool decides, not time of release.
    c->Release();
    a->Release();
    EXPECT_EQ(pool->Retain(), a); // first free one in creation order
    EXPECT_EQ(pool->Retain(), c);
    EXPECT_EQ(pool->recycleItems.size(), 3u);
}

TEST_F(AbsRecycleTest, WarmUpFillsFourAFrameAndStopsAtMax) {
    pool->WarmUp(); // the first four at once
    EXPECT_EQ(pool->recycleItems.size(), 4u);
    for (auto& item : pool->recycleItems) {
        EXPECT_FALSE(item->go->activeSelf());
        EXPECT_EQ(item->go->transform()->parent(), pool->transform());
    }
    // Four items exist already and each frame adds four: 4 + 4 * 4 = 20.
    eng.Run(4);
    EXPECT_EQ(pool->recycleItems.size(), 20u); // five frames for twenty
    // The pool is full now, so warming up again must add nothing.
    pool->WarmUp();
    eng.Run(2);
    EXPECT_EQ(pool->recycleItems.size(), 20u);
}

TEST_F(AbsRecycleTest, WithoutATemplateThePoolClonesItsOwnObject) {
    auto* go = engine::GameObject::Create("self");
    auto* own = go->AddComponent<ItemPool>();
    // origGo was not set here, unlike in SetUp, so the pool has filled it in with its own object
    // by the time AddComponent returns.
    EXPECT_EQ(own->origGo.get(), go);
}

} // namespace
