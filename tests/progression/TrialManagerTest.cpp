// The trial schedule: the calendar of offers, skipping offers that are owned or broken, trying and restoring.

#include "foundation/ProfileFixture.h"

#include "engine/Preferences.h"
#include "progression/TrialManager.h"

using namespace profiletest;

namespace {

// Checks which trial offer the schedule picks for a given day, and what playing a trial does to
// the player's selection. The offer and schedule helpers build a TrialManager that starts on 1
// January 2024 and install it as the shared instance; the tests then call Init or Check to pick an
// offer, and Begin and End around a trial run. Results are read from the manager and from the
// profile, which keeps the trial index, the days used and the progress. The fixed clock and the
// engine preferences are shared as well, so SetUp sets both before a test.
TrialInfo offer(TrialType type, const std::string& id, int days, Helmets::HelmType board = Helmets::HelmType::bouncer,
                int theme = 0) {
    TrialInfo t;
    t.type = type;
    t.characterType = id;
    t.characterThemeId = theme;
    t.helmetType = board;
    t.days = days;
    // A prize takes two levels of 10 each, which is why the prize test below plays two runs.
    t.aim = 2;
    t.taskAim = 10;
    return t;
}

class TrialManagerTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        engine::Preferences::Reset();
        // January adds 30 days, February 29 in this leap year and March 7, which gives 66.
        engine::Clock::SetFixedUtc(utc(2024, 3, 7, 18)); // 66 days after the start below
    }
    // OnLoaded must come after the fields are filled, since it works on them. The returned
    // reference outlives the local pointer because the manager is installed as the instance.
    TrialManager& schedule(std::vector<TrialInfo> infos, std::vector<int> orders, bool isContinue) {
        auto m = std::make_shared<TrialManager>();
        m->infos = std::move(infos);
        m->orders = std::move(orders);
        m->year = 2024;
        m->month = 1;
        m->day = 1;
        m->isContinue = isContinue;
        m->OnLoaded();
        TrialManager::SetInstance(m);
        return *m;
    }
};

TEST_F(TrialManagerTest, ANewInstallOffersTheFirstOrderFromToday) {
    TrialManager& t =
        schedule({offer(TrialType::Helmet, "", 3), offer(TrialType::Character, "Girl", 2)}, {1, 0, 1}, true);
    // With isContinue set, the first offer starts today and not on 1 January. orders[0] is 1,
    // which picks the second offer, and its 2 days are added to the 66 already gone.
    t.Init();
    ASSERT_TRUE(t.currentTrialInfo.has_value());
    EXPECT_EQ(t.currentTrialInfo->characterType, "Girl") << "orders[0]";
    EXPECT_EQ(profile().currentTrialIndex(), 0);
    EXPECT_EQ(profile().totalTrialDays(), 66 + 2);
    EXPECT_TRUE(t.OfferLasts());
    EXPECT_TRUE(t.CheckOnMainScreen());
    // The next start keeps the same offer while it lasts.
    t.Check();
    EXPECT_EQ(profile().currentTrialIndex(), 0);
    // 10 March is day 69, past the end at 68, so the next check moves to orders[1], which is 0 and
    // names the board.
    engine::Clock::SetFixedUtc(utc(2024, 3, 10, 1)); // past its end
    t.Check();
    EXPECT_EQ(profile().currentTrialIndex(), 1);
    EXPECT_EQ(t.currentTrialInfo->type, TrialType::Helmet);
}

TEST_F(TrialManagerTest, AFollowingCalendarSkipsOffersWhoseTimeHasPassed) {
    // 10-day offers from 1 January: the one lasting on 7 March is the seventh (days 60 to 70), orders cycling.
    TrialManager& t = schedule({offer(TrialType::Character, "Girl", 10), offer(TrialType::Helmet, "", 10),
                                offer(TrialType::Character, "BananaMonkey", 10)},
                               {0, 1, 2}, false);
    t.Init();
    // The sum is 70 and not 66 + 10, because the offers follow one another from 1 January whatever
    // today is. The seventh pick has index 6, and 6 modulo 3 orders leads back to the first offer.
    EXPECT_EQ(profile().totalTrialDays(), 70);
    ASSERT_TRUE(t.currentTrialInfo.has_value());
    EXPECT_EQ(t.currentTrialInfo->characterType, "Girl");
}

TEST_F(TrialManagerTest, OwnedOrBrokenOffersAreSkippedAndFourFruitlessPicksEndTheTrials) {
    struct Case {
        const char* what;
        std::vector<TrialInfo> infos;
        std::vector<int> orders;
        bool isContinue;
        bool expectOffer;
    };
    // Most cases fail in every slot: the item is owned, unknown or outside the list. The offer of
    // 0 days fails differently, as adding it up never gets closer to day 66, so the search needs a
    // limit on its picks. A short list of orders still yields an offer as long as the order it has
    // is usable.
    const Case cases[] = {
        {"an owned board and an unknown character",
         {offer(TrialType::Helmet, "", 3, Helmets::HelmType::normal), offer(TrialType::Character, "Nobody", 3)},
         {0, 1, 0},
         true,
         false},
        {"fewer orders than trial slots", {offer(TrialType::Character, "Girl", 3)}, {0}, true, true},
        {"an order past the offers", {offer(TrialType::Character, "Girl", 3)}, {5, 7, 9}, true, false},
        {"offers of no days on a following calendar",
         {offer(TrialType::Character, "Girl", 0)},
         {0, 0, 0},
         false,
         false},
        {"an owned character", {offer(TrialType::Character, "WoodMan", 3)}, {0, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Preferences::DeleteAll();
        // An index of -1 means that no offer has been picked yet; the last check expects the same
        // value when the search finds nothing.
        profile().SetCurrentTrialIndex(-1);
        profile().SetTotalTrialDays(0);
        LogWatch log;
        TrialManager& t = schedule(c.infos, c.orders, c.isContinue);
        t.Init();
        EXPECT_EQ(t.currentTrialInfo.has_value(), c.expectOffer);
        EXPECT_EQ(t.nothingElse, !c.expectOffer);
        if (!c.expectOffer) EXPECT_EQ(profile().currentTrialIndex(), -1);
    }
}

TEST_F(TrialManagerTest, BrokenScheduleDataIsReported) {
    LogWatch log;
    // Init is not called, so the warnings must appear while the schedule is being loaded. One
    // schedule carries all three faults: two orders, an order of 4 with a single offer, and a
    // length of 0 days.
    schedule({offer(TrialType::Character, "Girl", 0)}, {0, 4}, true);
    EXPECT_TRUE(log.sawWarning("2 orders for 3 trial slots"));
    EXPECT_TRUE(log.sawWarning("names offer 4"));
    EXPECT_TRUE(log.sawWarning("lasts 0 days"));
}

TEST_F(TrialManagerTest, ATrialRunSelectsTheOfferAndEndingRestoresTheSelection) {
    TrialManager& t =
        schedule({offer(TrialType::Character, "Girl", 3), offer(TrialType::Helmet, "", 3)}, {0, 1, 0}, true);
    t.Init();
    // This choice is made before Begin, so it is the one End has to bring back.
    profile().SetCurrentCharacter("WoodMan");
    t.Begin();
    EXPECT_TRUE(t.IsTestChar);
    EXPECT_EQ(profile().currentCharacter(), "Girl");
    t.End();
    EXPECT_FALSE(t.IsInTest());
    EXPECT_TRUE(t.preUseTryRole);
    EXPECT_EQ(profile().currentCharacter(), "WoodMan");
    EXPECT_FALSE(t.CheckOnMainScreen()) << "a trial was played since the start";

    // A trial character left selected (the game stopped mid-trial) is undone at the next start.
    profile().SetCurrentCharacter("Girl");
    profile().SetCurrentThemeIndex(0);
    profile().SetCurrentHelmet(Helmets::HelmType::bouncer);
    t.OnEnable();
    EXPECT_EQ(profile().currentCharacter(), "WoodMan");
    EXPECT_EQ(profile().currentHelmet(), Helmets::HelmType::normal);
}

TEST_F(TrialManagerTest, TrialRunsFillTheSlotsAndAWonPrizeStaysSelected) {
    struct Case {
        const char* what;
        TrialInfo info;
        int perRun; // what one run reports: coins with the board, or milliseconds
    };
    // The outfit offer is for theme 1 of this character, so she is given a custom theme here.
    CharacterThemes::characterCustomThemes["Girl"] = {CharacterTheme{}};
    TrialInfo board = offer(TrialType::Helmet, "", 3);
    TrialInfo outfit = offer(TrialType::Character, "Girl", 3, Helmets::HelmType::normal, 1);
    for (const Case& c : {Case{"board", board, 10}, Case{"outfit", outfit, 10'500}}) {
        SCOPED_TRACE(c.what);
        // Preferences and saved files go before the profile is reset; otherwise the new profile
        // could read back the prize or progress of the previous case.
        engine::Preferences::DeleteAll();
        for (const std::string& f : files())
            std::filesystem::remove(dir + "/" + f);
        PlayerInfo::ResetInstance();
        TrialManager& t = schedule({c.info}, {0, 0, 0}, true);
        t.Init();
        profile().SetCurrentCharacter("WoodMan");
        profile().SetCurrentHelmet(Helmets::HelmType::normal);
        // Two trial levels to win; each run fills one slot at most.
        for (int run = 1; run <= 2; ++run) {
            t.Begin();
            // The board's 10 coins fill a level exactly, while the outfit's 10,500 milliseconds go
            // beyond 10 seconds. Both must end at level 1 with progress 0, so the extra half
            // second is not carried into the second run.
            profile().IncreaseTrialProgress(c.perRun);
            t.End();
            // These checks fit the first run alone, because the second one wins the prize and then
            // keeps it selected.
            if (run == 1) {
                EXPECT_EQ(profile().CurrentTrialInfoLevel(), 1);
                EXPECT_EQ(profile().CurrentTrialInfoProgress(), 0) << "what is beyond the level is dropped";
                EXPECT_EQ(profile().currentHelmet(), Helmets::HelmType::normal) << "the selection comes back";
                EXPECT_EQ(profile().currentCharacter(), "WoodMan");
                EXPECT_TRUE(profile().pendingRewards().empty());
            }
        }
        // The prize is granted, waits to be celebrated and stays the one played.
        ASSERT_EQ(profile().pendingRewards().size(), 1u);
        if (c.info.type == TrialType::Helmet) {
            EXPECT_TRUE(HelmetManager::Instance().isHelmetUnlocked(Helmets::HelmType::bouncer));
            EXPECT_EQ(profile().currentHelmet(), Helmets::HelmType::bouncer);
            EXPECT_EQ(profile().pendingRewards()[0].CelebrationRewardOrigin, CelebrationRewardOrigin::HelmetUnlock);
        } else {
            EXPECT_TRUE(profile().IsThemeUnlockedForCharacter("Girl", 1));
            EXPECT_EQ(profile().currentCharacter(), "Girl");
            EXPECT_EQ(profile().currentThemeIndex(), 1);
            EXPECT_EQ(profile().pendingRewards()[0].CelebrationRewardOrigin, CelebrationRewardOrigin::CharacterUnlock);
        }
        // The three orders name the same offer, so once it is won there is nothing left to pick.
        EXPECT_FALSE(t.currentTrialInfo.has_value());
        EXPECT_FALSE(t.CheckTrialValidly(c.info)) << "a won offer is not offered again";
    }
}

} // namespace
