// The pending-reward record's text form.

#include "progression/CelebrationReward.h"

#include <gtest/gtest.h>

namespace {

// The text holds eleven values, each followed by a comma. The seventh, helmPower, is not set here
// and comes from the defaults.
TEST(CelebrationRewardTest, TextFormRoundTrip) {
    CelebrationReward r;
    r.CelebrationRewardOrigin = CelebrationRewardOrigin::CharacterUnlock;
    r.rewardType = CelebrationRewardType::character;
    r.amount = 3;
    r.characterType = "Girl";
    r.characterThemeIndex = 2;
    r.helmType = Helmets::HelmType::miami;
    r.powerupType = PropType::flypack;
    // This id needs 64 bits, so reading it back as a plain 32-bit number would spoil the round
    // trip.
    r.Uid = 638450123456789012;
    r.rank = 4;
    r.score = 9000;
    const std::string text = r.ToString();
    EXPECT_EQ(text, "CharacterUnlock,character,3,Girl,2,miami,helmPower,flypack,638450123456789012,4,9000,");
    CelebrationReward back;
    EXPECT_TRUE(back.PopulateFromString(text));
    EXPECT_EQ(back.ToString(), text);
    EXPECT_TRUE(back.Find(r));
}

TEST(CelebrationRewardTest, ShortOrBrokenTexts) {
    CelebrationReward r;
    r.amount = 5;
    // Ten values: the defaults stay.
    EXPECT_TRUE(r.PopulateFromString("Chest,coins,3,Girl,0,normal,helmPower,_notset,7,1"));
    // Without the eleventh value the text is not used, yet the call succeeds. The amount of 5 set
    // above is gone too, so the record returns to its defaults first.
    EXPECT_EQ(r.ToString(), CelebrationReward().ToString());
    EXPECT_EQ(r.characterType, "WoodMan");
    EXPECT_EQ(r.rank, 1);

    // A misspelt type: reported, and what came before it is kept.
    EXPECT_FALSE(r.PopulateFromString("Chest,coinz,3,Girl,0,normal,helmPower,_notset,7,1,0,"));
    EXPECT_EQ(r.CelebrationRewardOrigin, CelebrationRewardOrigin::Chest);
    // Reading stops at the bad value, so the type and everything behind it hold defaults.
    EXPECT_EQ(r.rewardType, CelebrationRewardType::_notset);
    EXPECT_EQ(r.Uid, 0);
    // Here the ninth value is no number; the amount in third place has been read by then.
    EXPECT_FALSE(r.PopulateFromString("Chest,coins,3,Girl,0,normal,helmPower,_notset,x7,1,0,"));
    EXPECT_EQ(r.amount, 3);
}

} // namespace
