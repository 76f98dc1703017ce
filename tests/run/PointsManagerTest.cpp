/*
 * Walks a PointsManager through short lists of points and checks where it goes, when it stops and
 * which callbacks the points receive. SetUp makes the engine, an actor to be moved and a disabled
 * walker; makeList hangs points under a list object and hands the list to the walker. A test then
 * calls Play, steps the engine and reads list->currentPointId, where -1 means that the walk is
 * over, along with the probes' counters and stops. The later tests cover the animation controller,
 * the spawning of characters and the menu stage loaded from the assets.
 */
#include "PresentationFixture.h"

#include "engine/anim/Animation.h"
#include "engine/anim/ClipLibrary.h"
#include "foundation/AnimatorAdapter.h"
#include "run/Character.h"
#include "run/PointAnimationCtrl.h"
#include "run/PointList.h"
#include "run/PointNodes.h"
#include "run/PointsManager.h"
#include "run/TopMenuAnimations.h"

using namespace engine;
using presentation::Fixture;

namespace {

// A point that counts its calls and leaves after a set number of frames (0: only when the walker is made to).
class ProbePoint : public Point {
public:
    int frames = 1;
    int starts = 0, ends = 0, skipped = 0, wholeEnds = 0, left = 0;
    void OnStart(PointsManager&) override {
        ++starts;
        // Rearmed on each start because a looping walker comes back to the same point. Otherwise a
        // second visit with frames = 3 would find left at 0 and end on its first update.
        left = frames;
    }
    void OnEnd(PointsManager&) override { ++ends; }
    bool OnUpdate(PointsManager& m) override {
        // With frames = 1, left drops from 1 to 0 and the point is left on its first update. A
        // frames of 0 fails the first test, so left is not even counted down.
        if (frames > 0 && --left <= 0) m.GoToNextPoint();
        return false;
    }
    void OnImility(PointsManager&) override { ++skipped; }
    void OnWholeEnd(PointsManager&) override { ++wholeEnds; }
};

class PointsManagerTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        eng = std::make_unique<Engine>();
        actor = GameObject::Create("Actor");
        walkerGo = GameObject::Create("Walker");
        walker = walkerGo->AddComponent<PointsManager>();
        walker->trans = actor->transform();
        // Kept off until a test calls Play, so that the list can be prepared first.
        walker->SetEnabled(false);
        subs += walker->onStop.Subscribe([this] { ++stops; });
    }
    void TearDown() override {
        // The callback captures this and hangs on the walker's event, so it goes before the engine
        // does.
        subs.Clear();
        eng.reset();
        Fixture::TearDown();
    }
    // A list of probe points with these groups (a Wait point where the group is given as 100).
    std::vector<Point*> makeList(const std::vector<int>& groups) {
        GameObject* listGo = GameObject::Create("List");
        std::vector<Point*> points;
        for (size_t i = 0; i < groups.size(); ++i) {
            GameObject* p = GameObject::Create("P" + std::to_string(i), listGo->transform());
            p->transform()->SetPosition({static_cast<float>(i) * 10, 0, 0});
            // Both arms are cast because Wait* and ProbePoint* have no common type of their own.
            // Callers may cast an entry back to ProbePoint only where its group was not 100.
            Point* pt = groups[i] == 100 ? static_cast<Point*>(p->AddComponent<Wait>())
                                         : static_cast<Point*>(p->AddComponent<ProbePoint>());
            pt->group = groups[i] == 100 ? 0 : groups[i];
            points.push_back(pt);
        }
        // Added only once the child points exist and have their groups.
        list = listGo->AddComponent<PointList>();
        walker->list = list;
        return points;
    }
    // The indices the walker is on, frame by frame, until it stops or the frames run out.
    std::vector<int> visits(int frames) {
        std::vector<int> seen;
        for (int f = 0; f < frames && walker->enabled(); ++f) {
            // Repeats in a row are folded into one entry, so a point held for several frames shows
            // up once. The index is read before the step, which is how the starting point gets in.
            if (seen.empty() || seen.back() != list->currentPointId) seen.push_back(list->currentPointId);
            eng->Step();
        }
        // Picks up the result of the last step. For the list 0, 2, 2 and eight frames the loop
        // records 0 1 2 1 2 1 2 1, and this adds the ninth entry, 2; after a stop it adds the -1.
        if (seen.empty() || seen.back() != list->currentPointId) seen.push_back(list->currentPointId);
        return seen;
    }

    std::unique_ptr<Engine> eng;
    GameObject* actor = nullptr;
    GameObject* walkerGo = nullptr;
    PointsManager* walker = nullptr;
    PointList* list = nullptr;
    Subscriptions subs;
    int stops = 0;
};

TEST_F(PointsManagerTest, TheNextPointFollowsTheGroups) {
    struct Row {
        std::vector<int> groups;
        int from, next;
    };
    // Each row gives the groups, the index to start from and the index expected next. Group 0
    // moves on to the following point, and group 2 wraps round to its own first point, so a lone 2
    // follows itself. Group 1 skips to the next point of its group (0 to 2 in 1, 0, 1) and ends
    // where there is none. Group -1 runs on through its neighbours of the same group and then
    // ends.
    const std::vector<Row> rows = {
        {{0, 0, 0}, 0, 1},         {{0, 0, 0}, 2, -1},        {{0, 2, 2, -1, -1}, 2, 1},
        {{0, 2, 2, -1, -1}, 1, 2}, {{0, 2, 2, -1, -1}, 3, 4}, {{0, 2, 2, -1, -1}, 4, -1},
        {{1, 0, 1}, 0, 2},         {{1, 0, 0}, 0, -1},        {{2}, 0, 0},
        {{-1, 0, 0}, 0, -1},       {{0, 0}, -1, -1},
    };
    for (const Row& r : rows) {
        makeList(r.groups);
        list->currentPointId = r.from;
        EXPECT_EQ(list->CalcNext(), r.next) << "from " << r.from;
    }
}

TEST_F(PointsManagerTest, AWalkerLoopsUntilBrokenOutThenFinishesItsListAndStops) {
    auto points = makeList({0, 2, 2, -1, -1, 0});
    walker->Play();
    EXPECT_TRUE(walker->enabled());
    // 0, then 1 and 2 for ever.
    EXPECT_EQ(visits(8), (std::vector<int>{0, 1, 2, 1, 2, 1, 2, 1, 2}));
    // Takes effect inside the call: the index is already 3 before another frame is stepped.
    walker->BreakLoop();
    EXPECT_EQ(list->currentPointId, 3);
    EXPECT_EQ(visits(10), (std::vector<int>{3, 4, -1}));
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(walker->enabled());
    // The point of group 0 after the break-out points is never reached from them.
    EXPECT_EQ(static_cast<ProbePoint*>(points[5])->starts, 0);
    // Every point is told once that the whole walk is over, even point 5, which never started.
    for (Point* p : points)
        EXPECT_EQ(static_cast<ProbePoint*>(p)->wholeEnds, 1);
}

TEST_F(PointsManagerTest, BreakingALoopWithoutABreakOutPointStopsAtOnce) {
    makeList({0, 2, 2});
    walker->Play();
    eng->Run(3);
    walker->BreakLoop();
    // No frame is stepped after BreakLoop, so the stop has to be raised within the call itself.
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(walker->enabled());
    EXPECT_EQ(list->currentPointId, -1);
}

TEST_F(PointsManagerTest, ContinueSkipsAheadPastTheNextWait) {
    auto points = makeList({0, 0, 100, 0});
    static_cast<ProbePoint*>(points[0])->frames = 0; // holds
    walker->Play();
    eng->Run(2);
    walker->SetWait(false); // not waiting: everything up to the Wait point is applied at once
    // Point 0 had started and point 1 had not, yet both get the skip callback once. The walker
    // passes the Wait at index 2 as well and starts point 3 in the same call.
    EXPECT_EQ(static_cast<ProbePoint*>(points[0])->skipped, 1);
    EXPECT_EQ(static_cast<ProbePoint*>(points[1])->skipped, 1);
    EXPECT_EQ(list->currentPointId, 3);
    EXPECT_EQ(static_cast<ProbePoint*>(points[3])->starts, 1);
}

TEST_F(PointsManagerTest, AWaitPointHoldsUntilReleased) {
    makeList({0, 100, 0});
    walker->Play();
    eng->Run(10);
    EXPECT_EQ(list->currentPointId, 1);
    EXPECT_TRUE(walker->Wait());
    // Here the walker is already waiting, so the same call only releases it and moves it on to the
    // next point.
    walker->SetWait(false);
    EXPECT_FALSE(walker->Wait());
    EXPECT_EQ(list->currentPointId, 2);
}

TEST_F(PointsManagerTest, AMovingPointIsReachedWithinTwoUnitsOrWhenPassed) {
    GameObject* listGo = GameObject::Create("List");
    GameObject* p0 = GameObject::Create("P0", listGo->transform());
    auto* move = p0->AddComponent<Move>();
    move->move = true;
    // At 60 frames a second this is 0.5 units a frame, so the 38 units up to the two-unit range
    // take about 76 frames, well inside the limit of 200.
    move->moveSpeed = 30;
    p0->transform()->SetPosition({0, 0, 40});
    GameObject* p1 = GameObject::Create("P1", listGo->transform());
    auto* hold = p1->AddComponent<ProbePoint>();
    hold->frames = 0;
    hold->move = true; // leaves the actor where the move ended
    list = listGo->AddComponent<PointList>();
    walker->list = list;
    walker->Play();
    float reachedAt = -1;
    for (int f = 0; f < 200 && reachedAt < 0; ++f) {
        eng->Step();

        if (list->currentPointId == 1) reachedAt = actor->transform()->position().z;
    }
    // The point at z = 40 counts as reached from 38 on. Both bounds leave room for one frame's
    // movement of 0.5, below 38 and beyond 40.
    EXPECT_GT(reachedAt, 38 - 0.6f);
    EXPECT_LT(reachedAt, 40.5f);
}

TEST_F(PointsManagerTest, IntroModeBlocksAnimationRequestsButNotAddOrStop) {
    GameObject* model = spawn("templates/characters/WoodMan");
    auto* ctrl = walkerGo->AddComponent<PointAnimationCtrl>();
    ctrl->anim = model->GetComponent<Framework::AnimationProxy::AnimatorAdapter>();
    auto wave = ClipLibrary::Find("idle_wave");
    ctrl->introModeActive = true;
    ctrl->Play(wave);
    EXPECT_NE(ctrl->anim->lastRequestedState(), "idle_wave");
    // Removed first, so that finding the state afterwards can only be the work of AddClip.
    ctrl->anim->RemoveClip("idle_wave");
    ctrl->AddClip(wave);
    EXPECT_NE(ctrl->anim->m_States.find("idle_wave"), ctrl->anim->m_States.end());
    ctrl->introModeActive = false;
    // The same request as before with only the flag changed, which ties the earlier refusal to
    // intro mode.
    ctrl->Play(wave);
    EXPECT_EQ(ctrl->anim->lastRequestedState(), "idle_wave");
}

TEST_F(PointsManagerTest, CreateCharacterNeverSpawnsTheRunnerOrACharacterAlreadyShown) {
    GameObject* listGo = GameObject::Create("List");
    GameObject::Create("P0", listGo->transform())->AddComponent<CreateCharacter>();
    GameObject::Create("P1", listGo->transform())->AddComponent<ProbePoint>()->frames = 0;
    list = listGo->AddComponent<PointList>();
    walker->list = list;
    walkerGo->AddComponent<PointAnimationCtrl>();
    walker->targetAnim = walkerGo->GetComponent<PointAnimationCtrl>();
    // Everyone but WoodMan (the runner) and BananaMonkey has been shown.
    PointsManager::hasShowedModels.clear();
    // Leaves a single permitted candidate, so the result is certain however Spawn chooses among
    // them.
    for (const std::string& id : Characters::Database()->GetAllCharacterIDs())
        if (id != "WoodMan" && id != "BananaMonkey") PointsManager::hasShowedModels.push_back(id);
    CreateCharacter::Spawn(*walker, nullptr);
    ASSERT_TRUE(walker->thing);
    EXPECT_EQ(PointsManager::hasShowedModels.back(), "BananaMonkey");
    EXPECT_TRUE(walker->targetAnim->anim);
    // Everyone used up: a warning and nothing spawned.
    walker->thing = nullptr;
    const int before = walkerGo->transform()->childCount();
    // WoodMan is still absent from hasShowedModels, so an unchanged child count also shows that
    // the runner is refused for being the runner.
    CreateCharacter::Spawn(*walker, nullptr);
    EXPECT_EQ(walkerGo->transform()->childCount(), before);
}

// The stage of the assets: every walker starts, breaks out at the intro and the bystanders are released.
TEST_F(PointsManagerTest, TheMenuStageRunsItsWalkers) {
    // Made before the stage, whose player walker is expected to take this transform as the one it
    // moves.
    GameObject* runner = GameObject::Create("Character");
    runner->AddComponent<Character>();
    GameObject* stage = spawn("templates/menustage/TopMenuStage");
    ASSERT_NE(stage, nullptr);
    auto* menu = stage->GetComponent<TopMenuAnimations>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->Player());
    ASSERT_EQ(menu->managers.size(), 3u);
    menu->StartPlayIdleRummagesAnimation();
    EXPECT_EQ(menu->Player()->trans, runner->transform());
    for (auto& m : menu->managers)
        EXPECT_TRUE(m->enabled());
    eng->RunSeconds(3);
    for (auto& m : menu->managers)
        EXPECT_TRUE(m->thing) << m->gameObject()->name();
    int playerStops = 0;
    // Subscribed just before the intro, so that only the stop caused by the intro is counted.
    menu->AddPlayerOnStopEvent([&] { ++playerStops; });
    menu->OnNewGameStart();
    EXPECT_TRUE(menu->Player()->IsIntroMode());
    eng->RunSeconds(6);
    EXPECT_EQ(playerStops, 1);
    // The player's walker has stopped by now; this releases the others, and a second later all
    // three must be off.
    menu->Continue();
    eng->RunSeconds(1);
    for (auto& m : menu->managers)
        EXPECT_FALSE(m->enabled()) << m->gameObject()->name();
}

} // namespace
