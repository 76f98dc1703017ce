// The board catalogue: the authored data and the look-ups, with and without a catalogue.

#include "world/HelmetManager.h"
#include "WorldFixture.h"

namespace worldtest {
namespace {

using RailvaneBase::Data::HelmetDatabase;

// The manager is a single shared object, so a catalogue set by one test would stay for the next.
// The one found at construction is put back at the end, before the base class cleans up.
class HelmetManagerTest : public WorldTest {
protected:
    void TearDown() override {
        HelmetManager::Instance().SetDatabase(saved);
        WorldTest::TearDown();
    }
    // The shared pointer keeps the catalogue alive while a test has replaced it.
    std::shared_ptr<HelmetDatabase> saved = HelmetManager::Instance().database;
};

TEST_F(HelmetManagerTest, TheAuthoredCatalogueHasEveryBoardWithAModel) {
    auto db = engine::Assets::Load<HelmetDatabase>("Data/HelmetDatabase");
    ASSERT_TRUE(db);
    HelmetManager::Instance().SetDatabase(db);
    HelmetManager& m = HelmetManager::Instance();
    EXPECT_EQ(m.GetHelmetCount(), 7);
    for (int t = 1; t <= 7; ++t) {
        const auto type = static_cast<Helmets::HelmType>(t);
        const auto* data = m.GetHelmetData(type);
        ASSERT_NE(data, nullptr) << t;
        EXPECT_TRUE(data->helmetPrefab) << t;
        // Type to index and back must give the same type. This holds for whatever order the
        // catalogue is in.
        EXPECT_EQ(m.GetHelmetTypeAt(m.GetHelmetIndex(type)), type);
    }
    EXPECT_EQ(m.GetHelmetData(Helmets::HelmType::notset), nullptr);
    // Positions run from 0 to 6 here, so -1 and 7 are the first ones outside on either side.
    EXPECT_EQ(m.GetHelmetTypeAt(-1), Helmets::HelmType::notset);
    EXPECT_EQ(m.GetHelmetTypeAt(m.GetHelmetCount()), Helmets::HelmType::notset);
    // The starting board is always there; a bought one only once the profile unlocked it.
    EXPECT_TRUE(m.isHelmetUnlocked(Helmets::HelmType::normal));
    EXPECT_FALSE(m.isHelmetUnlocked(Helmets::HelmType::bouncer));
    PlayerInfo::Instance().UnlockHelmet(Helmets::HelmType::bouncer);
    EXPECT_TRUE(m.isHelmetUnlocked(Helmets::HelmType::bouncer));
    // Being in the catalogue with a model is not enough to be active: star passed the loop above.
    EXPECT_FALSE(m.isHelmActive(Helmets::HelmType::star));
    EXPECT_TRUE(m.isHelmActive(Helmets::HelmType::miami));
}

TEST_F(HelmetManagerTest, WithoutACatalogueEveryQueryAnswersNone) {
    HelmetManager& m = HelmetManager::Instance();
    m.SetDatabase(nullptr);
    EXPECT_EQ(m.GetHelmetData(Helmets::HelmType::normal), nullptr);
    // The answer -1 can be passed on to GetHelmetTypeAt, which gives notset for it.
    EXPECT_EQ(m.GetHelmetIndex(Helmets::HelmType::normal), -1);
    EXPECT_EQ(m.GetHelmetCount(), 0);
    EXPECT_EQ(m.GetHelmetTypeAt(0), Helmets::HelmType::notset);
    EXPECT_EQ(m.GetHelmetOrder(), nullptr);
    EXPECT_FALSE(m.isHelmActive(Helmets::HelmType::normal));
    // Even the starting board counts as locked when there is no catalogue to find it in.
    EXPECT_FALSE(m.isHelmetUnlocked(Helmets::HelmType::normal));
}

TEST_F(HelmetManagerTest, ADuplicateTypeKeepsTheFirstEntry) {
    auto db = std::make_shared<HelmetDatabase>();
    // Both entries have the same type and differ in price, so the price tells which one was kept.
    for (int price : {10, 20}) {
        auto e = std::make_shared<RailvaneBase::Data::HelmetData>();
        e->Type = Helmets::HelmType::rome;
        e->Price = price;
        db->Helmets.push_back(e);
    }
    HelmetManager::Instance().SetDatabase(db);
    ASSERT_NE(HelmetManager::Instance().GetHelmetData(Helmets::HelmType::rome), nullptr);
    EXPECT_EQ(HelmetManager::Instance().GetHelmetData(Helmets::HelmType::rome)->Price, 10);
}

} // namespace
} // namespace worldtest
