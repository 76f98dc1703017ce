// The player's top-run record: its default name, its JSON form, and the shared random generator left alone.

#include "foundation/TopRunData.h"
#include "engine/Random.h"
#include "foundation/Errors.h"

#include <gtest/gtest.h>
#include <regex>

namespace {

TEST(TopRunDataTest, DefaultsAndJsonForm) {
    TopRunData d;
    // The name ends in a number from 1000 to 9999 followed by one from 10 to 99, six digits
    // without a leading zero in either part, such as 4829 and 17.
    EXPECT_TRUE(std::regex_match(d.playerName, std::regex("Player[1-9][0-9]{3}[1-9][0-9]")));
    // Replaces the random name so that the JSON text can be compared in full, including the order
    // and spelling of its members.
    d.playerName = "Player482917";
    EXPECT_EQ(d.ToJson(), "{\"playerName\":\"Player482917\",\"country\":\"NOTSET\",\"weekstring\":\"2013_201917_week\","
                          "\"hasGoldMedal\":0,\"hasSliverMedal\":0,\"hasBronzeMedal\":0}");
}

TEST(TopRunDataTest, JsonRoundTripAndPartialTexts) {
    TopRunData a;
    // The quotes check that the text is escaped on writing and restored on reading.
    a.playerName = "Ann \"the fast\"";
    a.country = "FR";
    a.weekstring = "2213_202402";
    a.hasGoldMedal = 3;
    a.hasSliverMedal = 2;
    a.hasBronzeMedal = 1;
    TopRunData b;
    EXPECT_EQ(&b.Parse(a.ToJson()), &b);
    EXPECT_EQ(b.ToJson(), a.ToJson());

    // Members present overwrite, absent ones stay, others are ignored.
    b.Parse(R"({"country":"IT","extra":5,"hasGoldMedal":7})");
    EXPECT_EQ(b.country, "IT");
    EXPECT_EQ(b.hasGoldMedal, 7);
    EXPECT_EQ(b.playerName, a.playerName);

    // Covers an empty text, an array instead of an object, plain words, and members of the wrong
    // type.
    for (const char* bad : {"", "[1,2]", "not json", R"({"hasGoldMedal":"many"})", R"({"country":4})"})
        EXPECT_THROW(TopRunData().Parse(bad), FormatError) << bad;
}

TEST(TopRunDataTest, MakingARecordLeavesTheSharedGeneratorAlone) {
    engine::Random::InitState(1234);
    const auto before = engine::Random::GetState();
    TopRunData one, two;
    EXPECT_EQ(engine::Random::GetState(), before);
    // After making two records, the next draw must still be the first one that seed 1234 gives.
    const float expected = engine::Random::value();
    engine::Random::InitState(1234);
    EXPECT_EQ(engine::Random::value(), expected);
}

} // namespace
