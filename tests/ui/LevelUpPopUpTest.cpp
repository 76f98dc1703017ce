// The level-up popup lays out one slot per award: the score multiplier, a character and a board the level unlocks.

#include "ui/LevelUpPopUp.h"
#include "engine/Assets.h"
#include "engine/Transform.h"
#include "ui/UIFixture.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

namespace {

// Shows the real popup template for several level-up series and checks which award slots are
// active, where they stand and which digits spell the multiplier. Its input comes through two
// shared places, the profile's level and lastLevelUpOldLevel in TasksManager. Both must be set
// before the popup is activated, because it fills itself at that moment. TearDown sets the old
// level back to -1, so no started series leaks into the next test.
class LevelUpPopUpTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::GameObject* go =
            engine::Instantiate(engine::Assets::LoadTemplate("Prefabs/popups/LevelUpPopup"), root->transform());
        ASSERT_NE(go, nullptr);
        popup = go->GetComponent<LevelUpPopUp>();
        ASSERT_NE(popup, nullptr);
    }
    void TearDown() override {
        TasksManager::Instance().lastLevelUpOldLevel = -1;
        UIFixture::TearDown();
    }
    LevelUpPopUp* popup = nullptr;
};

TEST_F(LevelUpPopUpTest, OneTwoOrThreeAwardsTakeTheirSlots) {
    using A = LevelUpPopUp::LevelUpAwardType;
    struct Case {
        int oldLevel, level;
        std::vector<A> awards;
        std::vector<float> xs;
        const char* digits;
    };
    // Frank comes at level 5, the star board at level 10 (the fixture's catalogues).
    const Case cases[] = {
        {2, 3, {A::scoreMultiple}, {0}, "3"},
        {4, 5, {A::scoreMultiple, A::newChar}, {-100, 100}, "5"},
        {9, 10, {A::scoreMultiple, A::newHelmet}, {-100, 100}, "10"},
        {3, 12, {A::scoreMultiple, A::newChar, A::newHelmet}, {-180, 0, 180}, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Hiding comes first for two reasons: a popup still active from the last case would not be
        // shown afresh, and hiding resets lastLevelUpOldLevel to -1, which would wipe a value set
        // earlier.
        popup->gameObject()->SetActive(false);
        profile().SetAmountOfLevel(c.level);
        TasksManager::Instance().lastLevelUpOldLevel = c.oldLevel;
        popup->gameObject()->SetActive(true); // filled when it shows
        EXPECT_EQ(popup->shownAwards(), c.awards);
        for (size_t i = 0; i < popup->levelUpAwards.size(); ++i) {
            LevelUpAwardUI* slot = popup->levelUpAwards[i].get();
            ASSERT_EQ(slot->gameObject()->activeSelf(), i < c.xs.size()) << i;
            if (i < c.xs.size()) {
                EXPECT_FLOAT_EQ(slot->transform()->localPosition().x, c.xs[i]) << i;
                EXPECT_FLOAT_EQ(slot->transform()->localPosition().y, -38);
            }
        }
        std::string shown;
        // Hidden digit sprites are skipped and the first four characters of each name are cut off,
        // leaving the digit. Level 12 gives "1" and then "2".
        for (auto& d : popup->scoreMultiple)
            if (d->gameObject()->activeSelf()) shown += d->spriteName().substr(4);
        EXPECT_EQ(shown, c.digits);
    }
    // These hold for the last case, 3 to 12, which passes both level 5 and level 10, so the board
    // sits in the third slot.
    EXPECT_EQ(popup->canUnlockCharType, "Frank");
    EXPECT_EQ(popup->levelUpAwards[2]->icon->spriteName(), "icon_upgrades_helmet");
    // Closing forgets the level the series started from.
    popup->gameObject()->SetActive(false);
    EXPECT_EQ(TasksManager::Instance().lastLevelUpOldLevel, -1);
}

} // namespace
