/*
 * Checks the run statistics held in the GameStats singleton: what its setters tell the missions,
 * how metres and pickups become score, how power-up timers run down and what a reset clears. Tests
 * write through stats() and then read values back, count change events, or compare a ReportLog
 * that listens to TasksManager. Such a log sees only what happens after it is built, so its place
 * in a test decides which reports are compared. Timers move by the seconds passed to
 * UpdatePowerupTimes; the last test also builds the run scene, because the character state decides
 * which of them move.
 */
#include "RunFixture.h"

#include <functional>

using namespace runtest;

namespace {

// Records the mission reports and clears of the statistics, in order.
struct ReportLog {
    std::vector<std::string> entries;
    engine::Subscription a, b;
    // Both handlers capture this and write into entries, so a log has to stay where it was built;
    // a copy would not receive the reports.
    ReportLog() {
        a = TasksManager::Instance().OnPlayerDidThis.Subscribe([this](TaskTarget t, int m) {
            entries.push_back("+" + std::string(engine::EnumToString(t)) + " " + std::to_string(m));
        });
        b = TasksManager::Instance().OnRemoveProgressForThis.Subscribe(
            [this](TaskTarget t) { entries.push_back("-" + std::string(engine::EnumToString(t))); });
    }
};

class GameStatsTest : public RunEnvironment {
protected:
    GameStats& stats() { return GameStats::Instance(); }
};

// One row of the setter table: the setter wrapped to a common (stats, value) form, and the exact
// reports, in order, that writing 1 to fresh statistics must give.
struct SetterCase {
    const char* name;
    std::function<void(GameStats&, int)> set;
    std::vector<std::string> reports;
};

} // namespace

TEST_F(GameStatsTest, SettersReportToTheMissionsInTheDocumentedOrder) {
    // An empty list demands silence, as for coinsWithHelmet and score. Some setters share a
    // target: still and moving trains both give CrashTrains, and rolling under or jumping a
    // barrier gives its own report first and DodgeBarriers second. Coins, jumps, rolls and
    // power-ups also clear their mission of scoring without them, after the progress report.
    const std::vector<SetterCase> cases = {
        {"coins", [](GameStats& s, int v) { s.SetCoins(v); }, {"+EarnCoin 1", "-NoCoinsWithoutScore"}},
        {"jumps", [](GameStats& s, int v) { s.SetJumps(v); }, {"+Jump 1", "-NoJumpsWithoutScore"}},
        {"rolls", [](GameStats& s, int v) { s.SetRolls(v); }, {"+Roll 1", "-NoRollsWithoutScore"}},
        {"rollsLeftTrack", [](GameStats& s, int v) { s.SetRollsLeftTrack(v); }, {"+RollLeft 1"}},
        {"rollsCenterTrack", [](GameStats& s, int v) { s.SetRollsCenterTrack(v); }, {"+RollCenter 1"}},
        {"rollsRightTrack", [](GameStats& s, int v) { s.SetRollsRightTrack(v); }, {"+RollRight 1"}},
        {"chestPickups", [](GameStats& s, int v) { s.SetChestPickups(v); }, {"+Chestes 1"}},
        {"pickedUpPowerups",
         [](GameStats& s, int v) { s.SetPickedUpPowerups(v); },
         {"+Powerups 1", "-NoPowerUpsWithoutScore"}},
        {"flypackPickups", [](GameStats& s, int v) { s.SetFlypackPickups(v); }, {"+Jetpack 1"}},
        {"superShoesPickups", [](GameStats& s, int v) { s.SetSuperShoesPickups(v); }, {"+SuperSneakers 1"}},
        {"coinMagnetsPickups", [](GameStats& s, int v) { s.SetCoinMagnetsPickups(v); }, {"+Magnets 1"}},
        {"doubleMultiplierPickups",
         [](GameStats& s, int v) { s.SetDoubleMultiplierPickups(v); },
         {"+DoubleMultiplier 1"}},
        {"powerJumperPickups", [](GameStats& s, int v) { s.SetPowerJumperPickups(v); }, {"+PickUpPowerJumpers 1"}},
        {"coinsCoinMagnet", [](GameStats& s, int v) { s.SetCoinsCoinMagnet(v); }, {"+CoinsWithMagnet 1"}},
        {"coinsCollectedOnLeftTrack",
         [](GameStats& s, int v) { s.SetCoinsCollectedOnLeftTrack(v); },
         {"+CollectCoinsLeftLane 1"}},
        {"coinsCollectedOnCenterTrack",
         [](GameStats& s, int v) { s.SetCoinsCollectedOnCenterTrack(v); },
         {"+CollectCoinsCenterLane 1"}},
        {"coinsCollectedOnRightTrack",
         [](GameStats& s, int v) { s.SetCoinsCollectedOnRightTrack(v); },
         {"+CollectCoinsRightLane 1"}},
        {"coinsInAir", [](GameStats& s, int v) { s.SetCoinsInAir(v); }, {"+EarnCoinWithoutTouchingGround 1"}},
        {"coinsWithFlypack", [](GameStats& s, int v) { s.SetCoinsWithFlypack(v); }, {"+CoinsWithJetpack 1"}},
        {"coinsWithSpringJump",
         [](GameStats& s, int v) { s.SetCoinsWithSpringJump(v); },
         {"+CollectCoinsWithPowerJumper 1"}},
        {"saveMeSymbolPickup", [](GameStats& s, int v) { s.SetSaveMeSymbolPickup(v); }, {"+PickupKeys 1"}},
        {"barrierHit", [](GameStats& s, int v) { s.SetBarrierHit(v); }, {"+CrashBarriers 1"}},
        {"trainHit", [](GameStats& s, int v) { s.SetTrainHit(v); }, {"+CrashTrains 1"}},
        {"movingTrainHit", [](GameStats& s, int v) { s.SetMovingTrainHit(v); }, {"+CrashTrains 1"}},
        {"busHit", [](GameStats& s, int v) { s.SetBusHit(v); }, {"+CrashBuses 1"}},
        {"movingBusHit", [](GameStats& s, int v) { s.SetMovingBusHit(v); }, {"+CrashBuses 1"}},
        {"carHit", [](GameStats& s, int v) { s.SetCarHit(v); }, {"+CrashCars 1"}},
        {"movingCarHit", [](GameStats& s, int v) { s.SetMovingCarHit(v); }, {"+CrashCars 1"}},
        {"flowerBedHit", [](GameStats& s, int v) { s.SetFlowerBedHit(v); }, {"+CrashFlowerBeds 1"}},
        {"jumpsOverTrains", [](GameStats& s, int v) { s.SetJumpsOverTrains(v); }, {"+JumpTrain 1"}},
        {"jumpsOverBuses", [](GameStats& s, int v) { s.SetJumpsOverBuses(v); }, {"+JumpBus 1"}},
        {"jumpsOverCars", [](GameStats& s, int v) { s.SetJumpsOverCars(v); }, {"+JumpCar 1"}},
        {"rollUnderBarrier",
         [](GameStats& s, int v) { s.SetRollUnderBarrier(v); },
         {"+RollUnderBarriers 1", "+DodgeBarriers 1"}},
        {"jumpBarrier", [](GameStats& s, int v) { s.SetJumpBarrier(v); }, {"+JumpBarriers 1", "+DodgeBarriers 1"}},
        {"coinsWithHelmet", [](GameStats& s, int v) { s.SetCoinsWithHelmet(v); }, {}},
        {"score", [](GameStats& s, int v) { s.SetScore(v); }, {}},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from fresh statistics, so an earlier row's write cannot change the
        // amounts. The reset comes before the log is built and so stays out of it.
        GameStats::ResetInstance();
        {
            ReportLog log;
            c.set(stats(), 1);
            EXPECT_EQ(log.entries, c.reports);
        }
        // Writing 0 reports nothing (the run reset writes zeros).
        ReportLog zero;
        // The counter still holds the 1 written above, so this is a real drop from 1 to 0, and it
        // must give neither progress nor a clear.
        c.set(stats(), 0);
        EXPECT_TRUE(zero.entries.empty());
    }
}

TEST_F(GameStatsTest, ChangeEventsAndStoredValues) {
    int coins = 0, chests = 0, helmetCoins = 0, lottery = 0;
    auto s1 = stats().OnCoinsChanged.Subscribe([&] { ++coins; });
    auto s2 = stats().OnChestsChanged.Subscribe([&] { ++chests; });
    auto s3 = stats().OnCoinsWithHelmetChanged.Subscribe([&] { ++helmetCoins; });
    auto s4 = stats().OnGameOverPlayLotteryCountIncreased.Subscribe([&] { ++lottery; });

    stats().SetCoins(0);
    stats().SetCoins(0);
    EXPECT_EQ(coins, 2); // raised on every write
    stats().SetChestPickups(1);
    stats().SetChestPickups(1);
    EXPECT_EQ(chests, 1); // only when the value changes
    // Writing the 0 it already holds raises nothing, so of these two writes just the step to 3
    // counts.
    stats().SetCoinsWithHelmet(0);
    stats().SetCoinsWithHelmet(3);
    EXPECT_EQ(helmetCoins, 1);
    // Three rising writes raise this event twice, not three times.
    stats().SetGameOverPlayLotteryCount(1);
    stats().SetGameOverPlayLotteryCount(2);
    stats().SetGameOverPlayLotteryCount(3);
    EXPECT_EQ(lottery, 2);
    // A negative score is stored as 0.
    stats().SetScore(-40);
    EXPECT_EQ(stats().score(), 0);
    stats().SetCoinsWithFlypack(4);
    EXPECT_EQ(stats().allCoinsInFlypack(), 4);
}

TEST_F(GameStatsTest, DistanceScoreCountsEachMetreOnceAndReportsInOrder) {
    // At level 3 a metre is worth 3 points here, so 10 metres make 30.
    PlayerInfo::Instance().SetAmountOfLevel(3);
    int changed = 0;
    auto sub = stats().OnScoreChanged.Subscribe([&] { ++changed; });
    stats().meters = 10;
    ReportLog log;
    stats().CalculateScore();
    stats().CalculateScore(); // the same metres again: nothing
    EXPECT_EQ(stats().score(), 30);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"+Score 30", "+NoCoinsWithoutScore 30", "+NoRollsWithoutScore 30",
                                                     "+NoJumpsWithoutScore 30", "+NoPowerUpsWithoutScore 30"}));

    // With a power-up timer running the no-power-up mission gets nothing; the +5 booster counts its score.
    stats().RegisterPowerup(PropType::coinmagnet);
    stats().SetScoreBooster5Activated(true);
    // Registering the magnet has already made reports and added its pickup score, so the log is
    // emptied and the score read only now. The difference below is then the one new metre, 11 less
    // the 10 already counted.
    log.entries.clear();
    const int before = stats().score();
    stats().meters = 11;
    stats().CalculateScore();
    EXPECT_EQ(stats().score() - before, 8); // (3 + 5) per metre
    EXPECT_EQ(log.entries, (std::vector<std::string>{"+Score 8", "+NoCoinsWithoutScore 8", "+NoRollsWithoutScore 8",
                                                     "+NoJumpsWithoutScore 8", "+ScoreWithScorebooster 8"}));
}

// At level 3 a scoring pickup adds 90. Chests and letters also pay the mission for scoring without
// power-ups; the magnet and the jetpack are power-ups themselves, so they score without that
// report. Gem, board and head start add nothing.
TEST_F(GameStatsTest, PickupScoreByKind) {
    PlayerInfo::Instance().SetAmountOfLevel(3);
    struct Case {
        PropType type;
        int score;
        bool noPowerUpsReport;
    };
    const Case cases[] = {{PropType::chest, 90, true},       {PropType::letters, 90, true},
                          {PropType::coinmagnet, 90, false}, {PropType::flypack, 90, false},
                          {PropType::gem, 0, false},         {PropType::helmet, 0, false},
                          {PropType::headstart, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.type));
        GameStats::ResetInstance();
        ReportLog log;
        int changed = 0;
        auto sub = stats().OnScoreChanged.Subscribe([&] { ++changed; });
        stats().AddScoreForPickup(c.type);
        EXPECT_EQ(stats().score(), c.score);
        // Pickup score is added without raising OnScoreChanged, unlike the distance score.
        EXPECT_EQ(changed, 0);
        const bool reported =
            std::find(log.entries.begin(), log.entries.end(), "+NoPowerUpsWithoutScore 90") != log.entries.end();
        EXPECT_EQ(reported, c.noPowerUpsReport);
    }
}

// A second magnet does not extend or double the first: the old entry leaves the list and a new one
// with the full 8 seconds goes to the end.
TEST_F(GameStatsTest, RegisteringAgainReplacesTheTimerAndReportsTheListSize) {
    ReportLog log;
    auto first = stats().RegisterPowerup(PropType::coinmagnet);
    stats().UpdatePowerupTimes(3);
    EXPECT_FLOAT_EQ(first->timeLeft, 5);
    stats().RegisterPowerup(PropType::supershoes);
    log.entries.clear();
    auto second = stats().RegisterPowerup(PropType::coinmagnet);
    ASSERT_EQ(stats().GetActivePowerups().size(), 2u);
    EXPECT_EQ(stats().GetActivePowerups().back(), second);
    EXPECT_FLOAT_EQ(second->timeLeft, 8);
    // The pickup score, then the list size (not a sum).
    EXPECT_EQ(log.entries.back(), "+ActivePowerups 2");
    // The clear comes just before the new size, so the mission starts again from nothing and ends
    // at 2 instead of adding 2 to what it had.
    EXPECT_EQ(log.entries[log.entries.size() - 2], "-ActivePowerups");
}

// A head start is listed with no time at all and gives no pickup score, yet it stays in the list
// until the timers are next updated, so code reading the list before that still finds it.
TEST_F(GameStatsTest, AHeadStartIsGoneInTheNextCountedFrame) {
    auto prop = stats().RegisterPowerup(PropType::headstart2000);
    EXPECT_EQ(prop->timeLeft, 0);
    EXPECT_EQ(stats().score(), 0);
    ASSERT_EQ(stats().GetActivePowerups().size(), 1u);
    stats().UpdatePowerupTimes(1.0f / 60);
    EXPECT_TRUE(stats().GetActivePowerups().empty());
}

TEST_F(GameStatsTest, PausedTimersDoNotMove) {
    auto prop = stats().RegisterPowerup(PropType::coinmagnet);
    stats().SetPAUSEPOWERUPS(true);
    stats().UpdatePowerupTimes(5);
    EXPECT_FLOAT_EQ(prop->timeLeft, 8);
    stats().SetPAUSEPOWERUPS(false);
    // 9 seconds is more than the full 8, so one update after the pause ends the timer and drops it
    // from the list.
    stats().UpdatePowerupTimes(9);
    EXPECT_TRUE(stats().GetActivePowerups().empty());
}

TEST_F(GameStatsTest, TheBoardRunsOutIntoItsCoolDownThenResets) {
    // The event hands out the share of the cool-down still left, so the values fall from just
    // under 1 to just above 0.
    std::vector<float> cooling;
    auto sub = stats().OnHelmetInCooling.Subscribe([&](float r) { cooling.push_back(r); });
    int hardResets = 0;
    auto sub2 = Helmet::Instance().OnHardReset.Subscribe([&] { ++hardResets; });
    Helmet::Instance().isInCooldown = true;
    auto prop = stats().RegisterPowerup(PropType::helmet);
    const float dt = 0.1f;
    int frames = 0;
    // The frame limit ends the loop if the board stays listed; the time check below then fails at
    // 100 s.
    while (!stats().GetActivePowerups().empty() && frames < 1000) {
        stats().UpdatePowerupTimes(dt);
        ++frames;
    }
    // 10 s of board, then 0.14 + 5 s of cool-down.
    EXPECT_NEAR(frames * dt, 15.14f, 0.15f);
    ASSERT_FALSE(cooling.empty());
    // A 0.1 s frame is 0.02 of the 5 s cool-down, so the first and last values must lie within
    // about two frames of its ends.
    EXPECT_LT(cooling.front(), 1.0f);
    EXPECT_GT(cooling.front(), 0.95f);
    EXPECT_GT(cooling.back(), 0.0f);
    EXPECT_LT(cooling.back(), 0.05f);
    EXPECT_TRUE(std::is_sorted(cooling.rbegin(), cooling.rend()));
    EXPECT_EQ(hardResets, 1);
    EXPECT_FALSE(Helmet::Instance().isInCooldown);
}

TEST_F(GameStatsTest, ACrashOnTheBoardSendsItsTimerIntoTheCoolDown) {
    auto board = stats().RegisterPowerup(PropType::helmet);
    auto magnet = stats().RegisterPowerup(PropType::coinmagnet);
    // Ends the board by setting its time to 0, not by taking it off the list, so the next update
    // carries it into its cool-down. Other timers keep their time.
    stats().RemoveHoverHelmPowerup();
    EXPECT_EQ(board->timeLeft, 0);
    EXPECT_FLOAT_EQ(magnet->timeLeft, 8);
    stats().UpdatePowerupTimes(1);
    EXPECT_EQ(stats().GetActivePowerups().size(), 2u); // cooling down, still listed
}

TEST_F(GameStatsTest, OneOfEachCountsEachKindOncePerRun) {
    PlayerInfo::Instance().InitCurrentTaskSet(1, 3, true);
    TaskTemplate oneOfEach;
    oneOfEach.taskTarget = TaskTarget::OneOfEachPowerup;
    TasksManager::Instance().SetCombinedEntries({MissionTask{TaskType::OneOfEachPowerup, 100}}, {oneOfEach});
    // The setters also make their ordinary reports, such as "+Magnets 1", so just the entries of
    // this mission are counted.
    auto countReports = [](const ReportLog& log) {
        return std::count(log.entries.begin(), log.entries.end(), "+OneOfEachPowerup 1");
    };
    stats().Reset();
    ReportLog log;
    stats().SetCoinMagnetsPickups(stats().coinMagnetsPickups() + 1);
    stats().SetCoinMagnetsPickups(stats().coinMagnetsPickups() + 1);
    stats().SetSuperShoesPickups(stats().superShoesPickups() + 1);
    // Magnet, magnet, shoes: the repeat adds nothing, so three pickups give two reports.
    EXPECT_EQ(countReports(log), 2);
    stats().Reset(); // the next run counts again
    stats().SetCoinMagnetsPickups(1);
    EXPECT_EQ(countReports(log), 3);
}

TEST_F(GameStatsTest, ResetTakesTheFreeRevivesOfTheCurrentCharacter) {
    struct Case {
        const char* name;
        std::function<void()> catalogue;
        int revives;
    };
    const Case cases[] = {
        {"two free revives", [] { SetFreeRevives(2); }, 2},
        {"no catalogue", [] { Characters::SetDatabase(nullptr); }, 0},
        {"empty catalogue", [] { Characters::SetDatabase(std::make_shared<CharacterDatabase>()); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The catalogue has to be in place before Reset, which takes the revives from it; a null
        // or empty one counts as no free revives.
        c.catalogue();
        // A value that no row expects, so a reset that left the count alone would fail.
        stats().SetReviveCount(7);
        stats().Reset();
        EXPECT_EQ(stats().reviveCount(), c.revives);
    }
}

TEST_F(GameStatsTest, ResetClearsTheRun) {
    stats().SetCoins(12);
    stats().meters = 40;
    stats().CalculateScore();
    stats().SetJumps(3);
    stats().SetChestPickups(2);
    stats().SetScoreBooster10Activated(true);
    stats().RegisterPowerup(PropType::coinmagnet);
    stats().SetCoinsInAir(5);
    // Built after the setup, so it holds the reports of Reset alone. The counters go back to zero
    // without a report; the one entry is the clear for the emptied power-up list.
    ReportLog log;
    stats().Reset();
    EXPECT_EQ(stats().coins(), 0);
    EXPECT_EQ(stats().score(), 0);
    EXPECT_EQ(stats().meters, 0);
    // Both distances must go back together. If this one stayed at 40, the first metres of the next
    // run would look already counted.
    EXPECT_EQ(stats().metersLastUsedForScore(), 0);
    EXPECT_EQ(stats().jumps(), 0);
    EXPECT_EQ(stats().chestPickups(), 0);
    EXPECT_FALSE(stats().scoreBooster10Activated());
    EXPECT_TRUE(stats().GetActivePowerups().empty());
    EXPECT_EQ(stats().coinsInAir(), 5); // not a per-run counter of the reset
    EXPECT_EQ(log.entries, std::vector<std::string>{"-ActivePowerups"});
}

namespace {
// Needs the built run scene, since which timers move depends on the game's current character
// state.
class PowerupTimersInModes : public RunScene {};
} // namespace

// In the high modes (jetpack, spring jump, bound jump) the board's and the super shoes' timers stand still while
// the others run; the jetpack's own timer is kept past its end while the flight lasts.
TEST_F(PowerupTimersInModes, TheHighModesFreezeTheBoardAndShoesAndKeepTheJetpackTimer) {
    Build();
    eng->Step();
    struct Case {
        const char* mode;
        CharacterState* state;
        bool high;
        bool flying;
    };
    const Case cases[] = {{"running", game->running.get(), false, false},
                          {"jetpack", game->flypack.get(), true, true},
                          {"spring jump", game->springJump.get(), true, false},
                          {"bound jump", game->boundJump.get(), true, false}};
    GameStats& stats = GameStats::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        stats.Reset();
        auto board = stats.RegisterPowerup(PropType::helmet);
        auto shoes = stats.RegisterPowerup(PropType::supershoes);
        auto magnet = stats.RegisterPowerup(PropType::coinmagnet);
        auto jetpack = stats.RegisterPowerup(PropType::flypack);
        const float board0 = board->timeLeft, shoes0 = shoes->timeLeft, magnet0 = magnet->timeLeft;
        // The state is put in place directly, without ChangeState: the timers need to see which
        // state is current, and no mode has to be played.
        game->characterState.reset(c.state);
        stats.UpdatePowerupTimes(1);
        EXPECT_FLOAT_EQ(board->timeLeft, c.high ? board0 : board0 - 1);
        EXPECT_FLOAT_EQ(shoes->timeLeft, c.high ? shoes0 : shoes0 - 1);
        // The magnet is the control: it loses its second in all four modes.
        EXPECT_FLOAT_EQ(magnet->timeLeft, magnet0 - 1);
        // Far past the jetpack's time: listed while flying, gone otherwise.
        stats.UpdatePowerupTimes(60);
        const auto& active = stats.GetActivePowerups();
        // Counts the very entry registered above. In the jetpack state it is still listed after 61
        // seconds; in the spring jump and bound jump, though also high, it runs out.
        EXPECT_EQ(std::count(active.begin(), active.end(), jetpack), c.flying ? 1 : 0);
    }
    game->characterState.reset(nullptr);
}
