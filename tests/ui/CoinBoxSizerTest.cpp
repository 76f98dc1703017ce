// The currency box follows the profile live, or counts from frozen starting values across a level.

#include "ui/CoinBoxSizer.h"
#include "engine/Assets.h"
#include "engine/Transform.h"
#include "progression/LevelExpManager.h"
#include "ui/UIFixture.h"
#include "widgets/UILabel.h"
#include "widgets/UISlider.h"
#include "widgets/UISprite.h"

namespace {

class CoinBoxSizerTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        LevelExpManager::levelExpDatas.clear(); // the coefficient falls back to 29
        profile().SetAmountOfCoins(100);
        profile().SetAmountOfKeys(7);
        profile().SetAmountOfLevel(2);
        profile().SetAmountOfExp(30);
        engine::GameObject* go =
            engine::Instantiate(engine::Assets::LoadTemplate(CoinBoxSizer::TemplatePath), root->transform());
        ASSERT_NE(go, nullptr);
        box = go->GetComponent<CoinBoxSizer>();
        ASSERT_NE(box, nullptr);
    }
    std::string Coins() const { return box->coinAmountLabel->text(); }
    std::string Keys() const { return box->keyAmountLabel->text(); }
    std::string Level() const { return box->levelAmountLabel->text(); }
    std::string Exp() const { return box->expAmountLabel->text(); }
    CoinBoxSizer* box = nullptr;
};

TEST_F(CoinBoxSizerTest, TheExperienceReadsShownOverNeededWithTheBarAtTheirRatio) {
    struct Case {
        int level, exp;
        const char* text;
        float fill;
    };
    const Case cases[] = {{2, 37, "37/37", 1}, {2, 90, "37/37", 1}, {1, 3, "3/8", 3.0f / 8}, {3, 0, "0/66", 0}};
    for (const Case& c : cases) {
        float fill = -1;
        EXPECT_EQ(CoinBoxSizer::ExpText(c.level, c.exp, &fill), c.text) << c.level << " " << c.exp;
        EXPECT_FLOAT_EQ(fill, c.fill);
    }
    EXPECT_EQ(CoinBoxSizer::ShortFloat(37.5f), "37.5");
}

TEST_F(CoinBoxSizerTest, ALiveBoxFollowsTheProfileAndIgnoresCounting) {
    box->Init(true, true, true, true);
    EXPECT_EQ(Coins(), "100");
    EXPECT_EQ(Keys(), "7");
    EXPECT_EQ(Level(), "LV. 2");
    EXPECT_EQ(Exp(), "30/37");
    profile().SetAmountOfCoins(250);
    profile().SetAmountOfKeys(9);
    profile().SetAmountOfExp(36);
    EXPECT_EQ(Coins(), "250");
    EXPECT_EQ(Keys(), "9");
    EXPECT_EQ(Exp(), "36/37");
    EXPECT_NEAR(box->expSlider->value(), 36.0f / 37, 1e-5f);
    box->AddCoins(5);
    EXPECT_EQ(Coins(), "250");
}

TEST_F(CoinBoxSizerTest, FundsOffHidesThePlusButtonsButKeepsTheAmounts) {
    box->Init(false, true, false, true);
    EXPECT_FALSE(box->_closeParent->activeSelf());
    EXPECT_FALSE(box->coinAdd->enabled());
    EXPECT_FALSE(box->keyAdd->enabled());
    EXPECT_TRUE(box->_coinsParent->activeSelf());
    EXPECT_FALSE(box->_keysParent->activeSelf());
    EXPECT_EQ(Coins(), "100");
    // A group switched off by Init ignores the profile.
    profile().SetAmountOfKeys(40);
    EXPECT_EQ(Keys(), "7");
}

TEST_F(CoinBoxSizerTest, ACountedBoxShowsItsStartPlusTheCountAcrossALevel) {
    box->Init(false, true, true, false);
    profile().SetAmountOfCoins(999); // paid already; the popup counts it up
    EXPECT_EQ(Coins(), "100");
    box->AddCoins(30);
    EXPECT_EQ(Coins(), "130");
    box->AddOriginCoins(10);
    box->AddCoins(0);
    EXPECT_EQ(Coins(), "110");

    // A preview across the level shows the next level and the remainder against the starting level's need.
    box->AddExps(40);
    EXPECT_EQ(Level(), "LV. 3");
    EXPECT_EQ(Exp(), "33/37");
    // Committed: the remainder counts against the new level's need, and a second call goes on from there.
    box->AddOriginExps(10);
    EXPECT_EQ(Level(), "LV. 3");
    EXPECT_EQ(Exp(), "3/66");
    box->AddOriginExps(5);
    EXPECT_EQ(Exp(), "8/66");

    box->SetUpdateAutomatically(true);
    EXPECT_EQ(Coins(), "999");
    EXPECT_EQ(Level(), "LV. 2");
}

} // namespace
