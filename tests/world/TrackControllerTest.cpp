/*
 * Drives the track controller through whole runs and checks what it lays, retires, reports and
 * plays. The laying tests subscribe to its laid event through Watch, move a runner with Run from
 * the fixture, and then compare the recorded pieces with the controller's own list. Some load
 * authored cities, others build small tracks whose piece counts and lengths force one situation. A
 * test picks its start city and tutorial step before Restart, since Restart is what puts them to
 * use. The last tests ask about cities and sub-scenes without laying anything.
 */
#include "TrackFixture.h"

#include "engine/Random.h"
#include "run/Character.h"
#include "run/Game.h"
#include "world/City.h"
#include "world/SubScene.h"
#include "world/TrackObject.h"
#include "world/WallWalking.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

using namespace tracktest;

namespace {

// What the laying did, piece by piece.
struct Laid {
    TrackPiece* piece;
    // Copied at the moment of laying, because a retired piece can be laid again and its transform
    // then holds the newer position.
    float start;
    TrackPieceType type;
    int subscene;
};

class LayingTest : public TrackTest {
protected:
    // Tests that call this once per loop pass count on the assignment to laidSub ending the
    // earlier subscription; two live ones would record each piece twice.
    void Watch() {
        laidSub = controller->OnPieceLaid.Subscribe([this](TrackPiece* p) {
            laid.push_back({p, p->transform()->position().z, p->trackPieceType, p->subscene});
            // The piece was just appended; it must not have been in the laid list before.
            const auto n = std::count_if(controller->activeTrackPieces.begin(), controller->activeTrackPieces.end(),
                                         [p](const engine::Ref<TrackPiece>& a) { return a.get() == p; });
            EXPECT_EQ(n, 1) << p->gameObject()->name() << " laid while still laid";
        });
    }
    // Compares the pieces by address: a piece listed twice enters the set once, which leaves the
    // set smaller than the list. An empty list counts as unique.
    static bool Unique(const std::vector<engine::Ref<TrackPiece>>& list) {
        std::set<TrackPiece*> s;
        for (auto& p : list)
            s.insert(p.get());
        return s.size() == list.size();
    }
    std::vector<Laid> laid;
    engine::Subscription laidSub;
};

// The authored start city over 20,000 units: the laid window, the chests, the retiring and the music.
TEST_F(LayingTest, ASeededRunThroughTheStartCityKeepsEveryRuleOfTheLaying) {
    ASSERT_NE(LoadCity("Bangkok"), nullptr);
    Watch();
    controller->Restart();
    ASSERT_NE(controller->currentTrack.get(), nullptr);
    std::vector<std::pair<float, std::string>> musicAt; // runner z of each music play
    // Comes after Restart, which plays the start music, so that musicAt holds just the changes
    // made during the run.
    music.clear();
    controller->LayTrackPieces(0);
    float lastTrackZ = controller->trackPieceZ;
    float runEnd = 0;
    // The first sub-scene lasts over 2 km (17,000 to 18,500 units), the second 3,000 to 6,000.
    Run(0, 30000, 18, [&](float z) {
        runEnd = z;
        // Run calls ChangeBackgroundMusic right before this step, so names that are new in the
        // list belong to the current z. The loop also catches two plays in one frame.
        while (musicAt.size() < music.size())
            musicAt.emplace_back(z, music[musicAt.size()]);
        ASSERT_GE(controller->trackPieceZ, z + 700) << "at " << z;
        ASSERT_TRUE(Unique(controller->activeTrackPieces));
        // A moved trackPieceZ is the sign that something was laid. In frames without a laying a
        // piece may lie further back than the limit, so the check waits for the next one.
        if (controller->trackPieceZ != lastTrackZ) {
            // The retiring pass ran: nothing still laid ends more than 2000 behind the runner.
            for (auto& p : controller->activeTrackPieces)
                EXPECT_GE(p->transform()->position().z + p->zSize, z - 2000) << "at " << z;
            lastTrackZ = controller->trackPieceZ;
        }
    });
    // Pieces follow one another without gaps.
    for (size_t i = 1; i < laid.size(); ++i)
        ASSERT_FLOAT_EQ(laid[i].start, laid[i - 1].start + laid[i - 1].piece->zSize);
    // A chest is the first piece that starts at or beyond each chest distance within the run.
    for (int chestZ : {3500, 11000}) {
        // A chest rarely starts exactly at its distance. If one piece starts at 3400 and the next
        // at 3600, the one at 3600 has to be the chest for 3500.
        auto it = std::find_if(laid.begin(), laid.end(), [&](const Laid& l) { return l.start >= chestZ; });
        ASSERT_NE(it, laid.end());
        EXPECT_EQ(it->type, TrackPieceType::Chest) << "at " << chestZ;
    }
    // Distances beyond the start of the last laid piece are not due yet. Equal counts mean that no
    // due distance was skipped and none gave two chests.
    const auto chestsDue = std::count_if(controller->chestZ.begin(), controller->chestZ.end(),
                                         [&](int z) { return z <= laid.back().start; });
    EXPECT_EQ(std::count_if(laid.begin(), laid.end(), [](const Laid& l) { return l.type == TrackPieceType::Chest; }),
              chestsDue);
    // Every new sub-scene's music starts 360 units (one runner step at most later) before its first piece.
    int changes = 0;
    // The loop stops one short because a transition laid as the very last piece has no following
    // piece to compare with.
    for (size_t i = 0; i + 1 < laid.size(); ++i) {
        if (laid[i].type != TrackPieceType::SubsceneTransition) continue;
        const float subStart = laid[i + 1].start;
        EXPECT_NE(laid[i + 1].subscene, laid[i].subscene);
        // The last frame is at z 29988 (1666 steps of 18). A sub-scene starting at 30400 would
        // need its music at 30040, which the runner does not reach.
        if (subStart - 360 > runEnd) continue; // laid ahead; its music would come after the run
        ++changes;
        // The window is one step wide, as the runner moves 18 per frame. For a start at 17510 the
        // music is due from 17150; the frames are at 17136 and 17154, so it plays at 17154, below
        // the bound of 17168.
        const auto m = std::find_if(musicAt.begin(), musicAt.end(), [&](const auto& e) {
            return e.first >= subStart - 360 && e.first < subStart - 360 + 18;
        });
        EXPECT_NE(m, musicAt.end()) << "no music before the sub-scene at " << subStart;
    }
    EXPECT_GE(changes, 2);
    EXPECT_EQ(musicAt.size(), static_cast<size_t>(changes)); // the start music played at the restart
}

TEST_F(LayingTest, ANewPlayerStartsOnTheTutorialPieceAndOthersNever) {
    ASSERT_NE(LoadCity("Bangkok"), nullptr);
    for (int step : {0, 2}) {
        SCOPED_TRACE(step);
        PlayerInfo::Instance().SetTutorialStep(step);
        // The first pass leaves this flag on. Clearing it makes the value checked below the result
        // of this pass's restart and laying.
        controller->SetIsRunningOnTutorialTrack(false);
        laid.clear();
        Watch();
        controller->Restart();
        controller->LayTrackPieces(0);
        ASSERT_FALSE(laid.empty());
        EXPECT_EQ(laid.front().type == TrackPieceType::Tutorial, step == 0);
        EXPECT_FLOAT_EQ(laid.front().start, 0);
        EXPECT_EQ(controller->IsRunningOnTutorialTrack(), step == 0);
        if (step == 0) {
            EXPECT_FLOAT_EQ(controller->GetLastCheckPoint(500), 480);
            // A runner at 5 has not reached a checkpoint yet and is given the first one, at 20,
            // although it lies ahead.
            EXPECT_FLOAT_EQ(controller->GetLastCheckPoint(5), 20);
        }
    }
}

// 2 km through each city: no layout is laid twice, and between them the cities show every kind of moving
// obstacle, moving trains in every lane.
TEST_F(LayingTest, TwoKilometresOfEachCityShowNoLayoutTwiceAndEveryKindOfProp) {
    PlayerInfo::Instance().SetTutorialStep(2);
    std::set<std::string> kinds;
    std::set<int> movingTrainLanes;
    for (const char* city : {"Bangkok", "NewYork", "Paris"}) {
        SCOPED_TRACE(city);
        ASSERT_NE(LoadCity(city), nullptr);
        // Scenes are loaded additively, so the earlier cities are still there and the name decides
        // which one Restart takes.
        TrackController::SetStartCityName(city);
        controller->Restart();
        ASSERT_EQ(controller->currentTrack->cityName, city);
        laid.clear();
        Watch();
        // Seeded again for each city, so that its layout does not depend on how many random
        // numbers the cities before it used up.
        engine::Random::InitState(7);
        // 2000 metres at 8 units each make 16,000 units.
        Run(0, 2000 * 8, 18, [](float) {});
        std::map<std::string, int> seen;
        for (const Laid& l : laid) {
            if (l.type != TrackPieceType::Normal) continue;
            // "Bangkok0_mix_03_400": the layout is what follows the city and its sub-scene.
            const std::string& name = l.piece->gameObject()->name();
            // Cuts at the first underscore, so the example becomes "mix_03_400" and the same
            // layout in another sub-scene counts as a repeat. A name without an underscore is kept
            // whole, since npos + 1 wraps to 0.
            ++seen[name.substr(name.find('_') + 1)];
            // Walks the whole tree below the piece with a stack instead of recursion, as props may
            // sit at any depth.
            std::vector<engine::Transform*> open{l.piece->transform()};
            while (!open.empty()) {
                engine::Transform* t = open.back();
                open.pop_back();
                for (int i = 0; i < t->childCount(); ++i)
                    open.push_back(t->GetChild(i));
                const std::string& n = t->gameObject()->name();
                if (n == "Animal" || n == "Crocodile" || n == "Stairs" || n == "KickBox" || n == "LevelCrossing" ||
                    n == "BoundCoins" || n == "LurkingCrocodile")
                    kinds.insert(n);
                if (n == "MovingTrain")
                    movingTrainLanes.insert(static_cast<int>(std::lround(t->localPosition().x / 20.0f)) + 1);
            }
        }
        EXPECT_GE(laid.size(), 40u);
        for (const auto& [layout, n] : seen)
            EXPECT_EQ(n, 1) << layout << " laid " << n << " times";
        // Switches this city's pieces off before the next pass restarts on another track.
        controller->DeactivateTrackPieces();
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"Animal", "Crocodile", "Stairs", "KickBox", "LevelCrossing", "BoundCoins",
                                            "LurkingCrocodile"}));
    EXPECT_EQ(movingTrainLanes, (std::set<int>{0, 1, 2}));
}

// A runner far past the tutorial piece (a flight over its end): once the piece retires its rules end with it, and
// no checkpoint return aims at track that is no longer laid.
TEST_F(LayingTest, TheTutorialsRulesRetireWithItsPiece) {
    ASSERT_NE(LoadCity("Bangkok"), nullptr);
    PlayerInfo::Instance().SetTutorialStep(0);
    controller->SetIsRunningOnTutorialTrack(false);
    controller->Restart();
    controller->LayTrackPieces(0);
    ASSERT_TRUE(controller->IsRunningOnTutorialTrack());
    float z = 0;
    Run(0, 8000, 40, [&](float at) {
        z = at;
        const float back = controller->GetLastCheckPoint(at);
        // Starts at the runner's own z, so the bound is never ahead of the runner, even with an
        // empty list.
        float firstLaid = at;
        for (auto& p : controller->activeTrackPieces)
            firstLaid = std::min(firstLaid, p->transform()->position().z);
        ASSERT_GE(back, firstLaid) << "at " << at;
    });
    EXPECT_FALSE(controller->IsRunningOnTutorialTrack()) << "still on the tutorial's rules at " << z;
    // Off the tutorial there are no checkpoints to return to, and the answer is the z that was
    // passed in.
    EXPECT_FLOAT_EQ(controller->GetLastCheckPoint(z), z);
}

// Forced kinds without a piece are reported once and the normal pieces take over; nothing hangs.
TEST_F(LayingTest, AForcedKindWithoutPiecesIsReportedOnceAndLayingGoesOn) {
    // One forced kind per case: the chest distances, a maximum sub-scene length or tutorial step 0
    // make the controller ask for a piece the track does not have.
    struct Case {
        const char* name;
        int maxLength;
        std::vector<int> chests;
        int tutorialStep;
        const char* report;
    };
    // Three chest distances fall within the run, yet one report is expected, so the count also
    // proves that repeats stay quiet.
    const std::vector<Case> cases = {
        {"chest", -1, {500, 900, 1500}, 2, "No free Chest piece"},
        {"sub-scene transition", 400, {}, 2, "No free SubsceneTransition piece"},
        {"tutorial", -1, {}, 0, "No Tutorial piece"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew in each pass, so that the count below covers one case.
        LogWatch log;
        // Fourteen pieces of 300 give 4200 units, more than the 2000 kept behind and the 700
        // needed ahead, so normal pieces can fill the whole run.
        Track* t = MakeTrack(std::string("Plain_") + c.name, 0, {MakeSubScene(0, 200, c.maxLength)}, Normals(14));
        TrackController::SetStartCityName(t->cityName);
        controller->chestZ = c.chests;
        PlayerInfo::Instance().SetTutorialStep(c.tutorialStep);
        controller->Restart();
        Run(0, 4000, 20, [&](float z) { ASSERT_GE(controller->trackPieceZ, z + 700) << "at " << z; });
        EXPECT_EQ(log.Count(c.report), 1);
        // The tracks of all cases have order 0, so this one must be gone before the next is made.
        engine::DestroyImmediate(t->gameObject());
    }
}

TEST_F(LayingTest, APieceThatIsStillLaidIsNeverDrawnAndTooFewPiecesStopTheTrackWithoutHanging) {
    LogWatch log;
    MakeTrack("Few", 0, {MakeSubScene(0)}, Normals(4));
    Watch();
    controller->Restart();
    // The first piece ends at 300 and becomes free once the runner is past 2300. A run to 3000
    // therefore sees both the shortage and the reuse.
    Run(0, 3000, 20, [&](float) { ASSERT_TRUE(Unique(controller->activeTrackPieces)); });
    // Four pieces of 300 cover 1200 units: the track waits for pieces to retire 2000 behind.
    EXPECT_EQ(log.Count("is still laid"), 1);
    std::map<TrackPiece*, int> times;
    for (const Laid& l : laid)
        ++times[l.piece];
    EXPECT_EQ(times.size(), 4u);
    EXPECT_GT(laid.size(), 4u); // reused once retired
}

TEST_F(LayingTest, JetpackStretchesUseFreePiecesAndFallBackToNormalOnes) {
    LogWatch log;
    std::vector<PieceSpec> specs = Normals(14);
    for (int i = 0; i < 3; ++i)
        specs.push_back({TrackPieceType::Jetpack, 0, 800});
    specs.push_back({TrackPieceType::Jetpacklanding, 0, 200});
    MakeTrack("Sky", 0, {MakeSubScene(0)}, specs);
    Watch();
    std::vector<float> landings;
    auto landingSub = controller->OnJetpackLandingLaid.Subscribe([&](float z) { landings.push_back(z); });
    controller->Restart();
    controller->LayTrackPieces(0);
    const float before = controller->trackPieceZ;
    // The second argument is a length counted from the first, the runner's z. From 0 it reaches
    // before + 2400, which three pieces of 800 fill exactly, and the returned value is where the
    // landing begins.
    const float d = controller->LayJetpackPieces(0, before + 2400);
    // Three jetpack pieces after what was laid, then the landing piece.
    EXPECT_FLOAT_EQ(d, before + 2400);
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_FLOAT_EQ(landings[0], before + 2400);
    const size_t jetpacks =
        std::count_if(laid.begin(), laid.end(), [](const Laid& l) { return l.type == TrackPieceType::Jetpack; });
    EXPECT_EQ(jetpacks, 3u);

    // A second flight at once: the jetpack and landing pieces are still laid, the normal pieces fill in.
    laid.clear();
    // The runner is at 100, far too near for the pieces of the first flight to have retired.
    const float d2 = controller->LayJetpackPieces(100, 5000);
    EXPECT_GT(d2, 0);
    EXPECT_TRUE(std::none_of(laid.begin(), laid.end(), [](const Laid& l) {
        return l.type == TrackPieceType::Jetpack || l.type == TrackPieceType::Jetpacklanding;
    }));
    EXPECT_GE(controller->trackPieceZ, 100 + 5000);
    EXPECT_EQ(landings.size(), 2u); // the normal piece that lands the flight still gets its pickups
    // Counted over both flights: the first finds all it needs and the second reports each shortage
    // once.
    EXPECT_EQ(log.Count("Not enough free Jetpack pieces"), 1);
    EXPECT_EQ(log.Count("No free Jetpacklanding piece"), 1);
    EXPECT_TRUE(Unique(controller->activeTrackPieces));
}

TEST_F(LayingTest, TheTrackKeepsUpWhileTheRunnerWalksOnAWall) {
    MakeTrack("Walls", 0, {MakeSubScene(0)}, Normals(14));
    engine::GameObject* states = engine::GameObject::Create("States");
    auto* wall = states->AddComponent<WallWalking>();
    engine::GameObject* runner = engine::GameObject::Create("Runner");
    auto* character = runner->AddComponent<Character>();
    engine::GameObject* gameGo = engine::GameObject::Create("Game");
    // Kept inactive until the Game component is disabled, so that it is already off when the
    // object comes on.
    gameGo->SetActive(false);
    auto* game = gameGo->AddComponent<Game>();
    game->SetEnabled(false); // only its fields are used here
    gameGo->SetActive(true);
    game->character = character;
    game->wallWalking = wall;
    // This field tells the controller that the wall walk is the current state; setting wallWalking
    // alone only says which state that is.
    game->characterState = wall;
    controller->Restart();
    controller->LayTrackPieces(0);
    // No state lays the track: the controller does it while the wall walk lasts.
    for (float z = 0; z < 3000; z += 20) {
        character->rolePosZ = z;
        eng->Step();
        ASSERT_GE(controller->trackPieceZ, z + 700) << "at " << z;
    }
    // Without the wall state the controller must leave the laying to others. Had it gone on, a
    // runner at 6000 would have pulled trackPieceZ to 6700 or more.
    game->characterState.reset();
    character->rolePosZ = 6000;
    eng->Step();
    EXPECT_LT(controller->trackPieceZ, 6000);
}

TEST_F(LayingTest, RetiringTheTutorialPieceDropsItButLeavesItsObjectsOn) {
    std::vector<PieceSpec> specs = Normals(14);
    // A tutorial piece 400 long, open to any distance, with checkpoints at 10 and 200 inside it.
    specs.push_back({TrackPieceType::Tutorial, 0, 400, 1, 0, -1, -1, {10, 200}});
    Track* t = MakeTrack("Lesson", 0, {MakeSubScene(0)}, specs);
    TrackPiece* tutorial = t->subScenes[0].trackPieces[TrackPieceType::Tutorial][0].get();
    auto* object = engine::GameObject::Create("Hint", tutorial->transform())->AddComponent<TrackObject>();
    // The object is created after the track was activated, so it is entered in the piece's list by
    // hand.
    tutorial->objects.emplace_back(object);
    int deactivated = 0;
    auto sub = object->OnDeactivate.Subscribe([&] { ++deactivated; });
    PlayerInfo::Instance().SetTutorialStep(0);
    controller->Restart();
    // The piece ends at 400 and is due to retire once the runner is past 2400, shortly before this
    // run ends.
    Run(0, 2600, 20, [](float) {});
    EXPECT_TRUE(std::none_of(controller->activeTrackPieces.begin(), controller->activeTrackPieces.end(),
                             [&](const auto& p) { return p.get() == tutorial; }));
    EXPECT_EQ(deactivated, 0);
}

TEST_F(LayingTest, RestartAndTheMenuSwitchLaidPiecesOffAndBothMayRunTwice) {
    std::vector<PieceSpec> specs = Normals(14);
    Track* t = MakeTrack("Twice", 0, {MakeSubScene(0)}, specs);
    int off = 0;
    std::vector<engine::Subscription> subs;
    for (auto& p : t->subScenes[0].trackPieces[TrackPieceType::Normal]) {
        auto* o = engine::GameObject::Create("Thing", p->transform())->AddComponent<TrackObject>();
        // One object per piece, so each time the laid pieces are switched off the counter grows by
        // exactly laidCount.
        p->objects.emplace_back(o);
        subs.push_back(o->OnDeactivate.Subscribe([&] { ++off; }));
    }
    controller->Restart();
    controller->LayTrackPieces(0);
    const int laidCount = static_cast<int>(controller->activeTrackPieces.size());
    controller->DeactivateTrackPieces();
    controller->DeactivateTrackPieces();
    EXPECT_EQ(off, 2 * laidCount);
    EXPECT_EQ(static_cast<int>(controller->activeTrackPieces.size()), laidCount); // kept until the restart
    controller->Restart();
    EXPECT_EQ(off, 3 * laidCount);
    EXPECT_TRUE(controller->activeTrackPieces.empty());
    // MakeTrack parks pieces at y -1000; finding them all there again shows that Restart moved the
    // laid ones back.
    for (auto& p : t->subScenes[0].trackPieces[TrackPieceType::Normal])
        EXPECT_FLOAT_EQ(p->transform()->position().y, -1000);
}

TEST_F(LayingTest, ACityChangeContinues180UnitsOnAndPutsTheRunner250IntoTheNewTrack) {
    MakeTrack("First", 0, {MakeSubScene(0, -1, -1, "first")}, Normals(14));
    MakeTrack("Second", 1, {MakeSubScene(0, -1, -1, "second")}, Normals(14, 0, 250));
    // Stored with the player. Restart copies it into the controller, and the city change must
    // clear both places, or the same city would be forced again.
    PlayerInfo::Instance().SetForceNextCityOrder(1);
    controller->Restart();
    EXPECT_EQ(controller->forceNextCityOrder, 1);
    controller->LayTrackPieces(0);
    const float end = controller->trackPieceZ;
    controller->nextTrackOrder = 1;
    // With an end at 900, the new track starts at 1080 and the runner is put at 1330.
    controller->ChangeToNextCity(true);
    EXPECT_EQ(controller->currentTrack->cityName, "Second");
    EXPECT_FLOAT_EQ(controller->trackPieceZ, end + 180);
    EXPECT_EQ(PlayerInfo::Instance().forceNextCityOrder(), 0);
    EXPECT_EQ(controller->forceNextCityOrder, 0);
    EXPECT_TRUE(controller->activeTrackPieces.empty());
    auto* character = engine::GameObject::Create("Runner")->AddComponent<Character>();
    controller->SetCharacterPosition(character);
    EXPECT_FLOAT_EQ(character->rolePosZ, end + 180 + 250);
    EXPECT_EQ(music.back(), "second");
    controller->LayTrackPieces(character->rolePosZ);
    // The old pieces have left the list, so the front one is the first of the new track, laid from
    // its start although the runner already stands 250 further on.
    EXPECT_FLOAT_EQ(controller->activeTrackPieces.front()->transform()->position().z, end + 180);
}

TEST_F(LayingTest, TheStartCityCanBeChosenAndFallsBackToOrderZero) {
    MakeTrack("Zero", 0, {MakeSubScene(0)}, Normals(2));
    MakeTrack("One", 1, {MakeSubScene(0)}, Normals(2));
    struct Case {
        const char* option;
        const char* expected;
    };
    // "Nowhere" matches no track, so the one with order 0 is taken. Restart chooses afresh in each
    // pass, and the same two tracks serve all cases.
    for (const Case& c : {Case{"", "Zero"}, Case{"One", "One"}, Case{"Nowhere", "Zero"}}) {
        SCOPED_TRACE(c.option);
        TrackController::SetStartCityName(c.option);
        controller->Restart();
        ASSERT_NE(controller->currentTrack.get(), nullptr);
        EXPECT_EQ(controller->currentTrack->cityName, c.expected);
    }
}

TEST_F(LayingTest, JetpacksAreRefusedJustBeforeAChestAndWhereTheSubSceneForbidsThem) {
    SubScene forbidding = MakeSubScene(0);
    forbidding.allowFlypack = false;
    MakeTrack("NoFly", 0, {forbidding}, Normals(14));
    controller->Restart();
    EXPECT_FALSE(controller->AllowFlypack());
    // Changed on the track itself, because the sub-scene was copied when it was passed in and the
    // local one no longer has any effect.
    controller->currentTrack->subScenes[0].allowFlypack = true;
    struct Case {
        float trackZ;
        int nextChest;
        bool allowed;
    };
    // Measured against a first chest at 3500: with 400 units left a jetpack is allowed, with 300
    // or 1 it is refused. At 3600 the index has moved on to the next chest, which is far enough
    // away.
    for (const Case& c : {Case{3100, 0, true}, Case{3200, 0, false}, Case{3499, 0, false}, Case{3600, 1, true},
                          Case{120000, 5, true}}) {
        controller->trackPieceZ = c.trackZ;
        controller->nextChestIndex = c.nextChest;
        EXPECT_EQ(controller->AllowFlypack(), c.allowed) << c.trackZ;
    }
}

// ---------------------------------------------------------------- city queries

TEST_F(TrackTest, CityQueriesFollowTheLockLevels) {
    // Created out of order, so that the answers must come from the lock levels and not from the
    // order of creation.
    MakeTrack("Ten", 2, {MakeSubScene(0)}, {}, 10);
    MakeTrack("Start", 0, {MakeSubScene(0)}, {}, 0);
    MakeTrack("Hidden", 3, {MakeSubScene(0)}, {}, -1);
    MakeTrack("Five", 1, {MakeSubScene(0)}, {}, 5);
    auto name = [](City* c) { return c ? c->name : std::string("none"); };
    struct Case {
        int level;
        const char* next;
        const char* last;
        int changeOrder;
    };
    // The locks are -1, 0, 5 and 10. Next is the lowest lock above the level, or the highest one
    // if none is above; last is the highest lock at or below it. The change gives a city's order
    // just when its lock equals the level: level 5 gives Ten, Five and 1, while level 4 gives -1.
    for (const Case& c : {Case{0, "Five", "Start", 0}, Case{4, "Five", "Start", -1}, Case{5, "Ten", "Five", 1},
                          Case{10, "Ten", "Ten", 2}, Case{12, "Ten", "Ten", -1}, Case{-3, "Hidden", "none", -1}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(name(controller->NextTaskSetWithUnlockCity(c.level)), c.next);
        EXPECT_EQ(name(controller->LastTaskSetWithUnlockCity(c.level)), c.last);
        EXPECT_EQ(controller->CurrentTaskSetChange(c.level), c.changeOrder);
    }
    EXPECT_EQ(name(controller->GetCity(1)), "Five");
    EXPECT_EQ(name(controller->GetCity(7)), "none");
}

TEST_F(TrackTest, WithoutCitiesTheQueriesFindNothing) {
    EXPECT_EQ(controller->NextTaskSetWithUnlockCity(0), nullptr);
    EXPECT_EQ(controller->LastTaskSetWithUnlockCity(0), nullptr);
    EXPECT_EQ(controller->GetCity(0), nullptr);
    EXPECT_EQ(controller->CurrentTaskSetChange(0), -1);
}

TEST_F(TrackTest, SubScenesChangeInOrderAndUnknownOrdersAreReported) {
    LogWatch log;
    Track* t = MakeTrack("Three", 0, {MakeSubScene(0), MakeSubScene(1), MakeSubScene(2)}, {});
    EXPECT_EQ(t->ChangeToNextSubScene(0), 1);
    // 2 is the last order, so the change wraps round to 0. The unknown 9 below ends at 0 as well.
    EXPECT_EQ(t->ChangeToNextSubScene(2), 0);
    EXPECT_EQ(t->ChangeToNextSubScene(9), 0);
    EXPECT_EQ(t->GetSubsceneId(true), 1);
    // An order that is not found yields the current sub-scene instead of null, together with one
    // log line.
    EXPECT_EQ(t->GetSubSceneByName(5), t->CurrentSubScene());
    EXPECT_EQ(log.Count("Three does not contain 5"), 1);
    // -1 in the data means no limit.
    EXPECT_EQ(t->subScenes[0].minLength, std::numeric_limits<int>::max());
}

} // namespace
