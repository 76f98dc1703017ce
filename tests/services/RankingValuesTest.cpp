// The ranking values kept in the preference store: weekly resets, best-only uploads, change events, the user id.

#include "ServicesFixture.h"

#include "services/RankingValues.h"

#include <regex>

using namespace servicestest;
using namespace Network;

namespace {

class RankingValuesTest : public DataFolderTest {};

TEST_F(RankingValuesTest, WeeklyBestStartsAgainInANewWeekAndKeepsTheBest) {
    engine::Clock::SetFixedUtc(utc(2025, 1, 1)); // week 2213_202501
    {
        // The inner scope destroys this object before the restart, so the later checks read what
        // was stored and not what it held in memory.
        Score week("u1", "_week");
        week.UploadScore(5000);
        EXPECT_EQ(engine::Preferences::GetInt("Network_Score_u1_week"), 5000);
        // The week's tag has a key of its own, and unlike the score's key it does not contain the
        // user id.
        EXPECT_EQ(engine::Preferences::GetString("Network_Score_RankKey_week"), "2213_202501");
    }
    restart();
    engine::Clock::SetFixedUtc(utc(2025, 1, 8)); // the next week
    // Construction alone notices the new week: the score is 0 and the stored tag has moved on
    // before anything is uploaded.
    Score week("u1", "_week");
    EXPECT_EQ(week.score(), 0);
    EXPECT_EQ(engine::Preferences::GetString("Network_Score_RankKey_week"), "2213_202502");
    int raised = 0;
    auto sub = week.onValueChange.Subscribe([&] { ++raised; });
    week.UploadScore(3000);
    week.UploadScore(2000); // lower: nothing
    EXPECT_EQ(week.score(), 3000);
    // Only the upload of 3000 raises the event; the lower 2000 changes nothing and stays silent.
    EXPECT_EQ(raised, 1);
    restart();
    EXPECT_EQ(Score("u1", "_week").score(), 3000) << "kept across a restart in the same week";

    // A week that turns while the game runs resets at the next upload.
    engine::Clock::SetFixedUtc(utc(2025, 1, 15));
    // This object was made in the week before and still holds 3000. The reset has to come before
    // the comparison, or 100 would be refused as lower than the best.
    week.UploadScore(100);
    EXPECT_EQ(week.score(), 100);
}

TEST_F(RankingValuesTest, AllTimeBestNeverResets) {
    engine::Clock::SetFixedUtc(utc(2025, 1, 1));
    ScoreFixed best("u1", "2213_facebook");
    best.UploadScore(5000);
    best.UploadScore(10);
    // ScoreFixed puts its second argument before the user id, giving "2213_facebook" then "u1",
    // while Score puts it after. Changing either order would lose the scores already stored.
    EXPECT_EQ(engine::Preferences::GetInt("Network_Score_2213_facebooku1"), 5000);
    restart();
    engine::Clock::SetFixedUtc(utc(2026, 6, 1));
    EXPECT_EQ(ScoreFixed("u1", "2213_facebook").score(), 5000);
}

TEST_F(RankingValuesTest, TextUploadsFollowTheirRules) {
    struct Case {
        const char* what;
        bool strict, hasValue;
        const char* upload;
        const char* stored;
        int raised;
    };
    const Case cases[] = {
        {"strict, new text", true, true, "Ana", "Ana", 1},
        {"strict, same text", true, true, "player", "player", 0},
        {"strict, empty", true, true, "", "player", 0},
        {"strict, before a first value", true, false, "Ana", "player", 0},
        {"force, before a first value", false, false, "Ana", "Ana", 1},
        {"force, empty", false, true, "", "player", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from an empty store, so the name is back at its default, "player",
        // whatever the row before uploaded.
        engine::Preferences::DeleteAll();
        PlayerName name("u1");
        // This flag holds back strict uploads only: "Ana" is refused by the strict call while it
        // is false, but accepted by the forced one. Empty text is refused by both.
        name.rule().SetHasGotInitValue(c.hasValue);
        int raised = 0;
        auto sub = name.onValueChange.Subscribe([&] { ++raised; });
        if (c.strict)
            name.UploadKeyValue_Strict(c.upload);
        else
            name.UploadKeyValue_Force(c.upload);
        EXPECT_EQ(name.Value(), c.stored);
        EXPECT_EQ(raised, c.raised);
        // The fallback equals the default name, so a refused upload passes here whether or not
        // anything was written to the store.
        EXPECT_EQ(engine::Preferences::GetString("Network_PlayerName_u1", "player"), c.stored);
    }
}

TEST_F(RankingValuesTest, SameNameTwiceRaisesOnceAndTheManagerHearsIt) {
    int manager = 0;
    ServerManager::Instance().RegisterOnPlayerNameChange(this, [&] { ++manager; });
    // This name is made on its own and not taken from the manager, yet its change still reaches
    // the listener registered there.
    PlayerName name("u1");
    int raised = 0;
    auto sub = name.onValueChange.Subscribe([&] { ++raised; });
    name.SetValue("Bo");
    name.SetValue("Bo");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(manager, 1);
}

TEST_F(RankingValuesTest, LocalUserIdIsMadeOnceAndKept) {
    const std::string id = SecondManager::userId();
    EXPECT_TRUE(std::regex_match(id, std::regex("local_[0-9]+_[0-9]{4}"))) << id;
    restart();
    // The restart makes the second call find the id in the store under "LocalUserId" instead of
    // making a new one.
    EXPECT_EQ(SecondManager::userId(), id);
    EXPECT_EQ(engine::Preferences::GetString("LocalUserId"), id);
}

TEST_F(RankingValuesTest, MedalsJsonBothWays) {
    Medals m;
    m._gold = 2;
    m._sliver = 0;
    m._copper = 7;
    m._rankTag = "2213_202502";
    // The members are written in a fixed order, a zero count is written too, and the rank tag goes
    // under "w".
    EXPECT_EQ(m.ToJson(), R"({"g":2,"s":0,"c":7,"w":"2213_202502"})");
    Medals n;
    // The map has no "s" or "c", which Parse accepts, so a partial answer updates just the members
    // it names.
    n.Parse({{"g", 4LL}, {"w", std::string("x")}});
    EXPECT_EQ(n._gold, 4);
    EXPECT_EQ(n._copper, 0) << "members that are absent are left alone";
    EXPECT_EQ(n._rankTag, "x");
}

} // namespace
