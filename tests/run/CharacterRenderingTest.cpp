/*
 * Drives the runner's presentation through events and direct handler calls, then checks which clip
 * it asks the adapter for, which clip tables are in force and which model and board it holds. A
 * fixture test fills in designer lists, calls init, triggers something and reads the result
 * through seen() or the component's fields. Lists set before init shape the tables from the start,
 * while mode lists are read again at each switch. Random clip picks draw from the engine's
 * generator, which is seeded so that runs repeat. A windowed test at the end puts runner, guard
 * and dog into one picture.
 */
#include "PresentationFixture.h"

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "foundation/AnimatorAdapter.h"
#include "progression/CharacterThemes.h"
#include "run/Boss.h"
#include "run/Character.h"
#include "run/CharacterModel.h"
#include "run/CharacterRendering.h"
#include "run/CharacterRenderingEffects.h"
#include "world/Flypack.h"
#include "world/Helmet.h"
#include "world/Raft.h"
#include "world/WallWalking.h"
#include "world/WaterBoard.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <set>

using namespace engine;
using presentation::Fixture;
using Animations = CharacterRendering::Animations;

namespace {

std::shared_ptr<AnimationClip> clip(const char* name) {
    return ClipLibrary::Find(name);
}

// The runner's object on a floor: controller, character and presentation, initialised the way the run controller
// does it.
class CharacterRenderingTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        eng = std::make_unique<Engine>();
        // A fixed seed keeps the random clip picks the same from run to run.
        Random::InitState(7);
        GameObject* floor = GameObject::Create("Floor");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0. The controller below,
        // 10 high with its centre at 5, stands exactly on it.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {200, 1, 200};
        runner = GameObject::Create("Character");
        controller = runner->AddComponent<CharacterController>();
        controller->height = 10;
        controller->radius = 2;
        controller->center = {0, 5, 0};
        character = runner->AddComponent<Character>();
        rendering = runner->AddComponent<CharacterRendering>();
    }
    void TearDown() override {
        eng.reset();
        Fixture::TearDown();
    }
    // Kept apart from SetUp so that a test can fill in designer lists first. Initialising the
    // character also brings up the presentation and its model, which is why the adapter can be
    // read right after it.
    void init() {
        character->Initialize();
        ASSERT_TRUE(rendering->characterAnimation);
        adapter = rendering->characterAnimation.get();
        animator = adapter->m_Animator.get();
        ASSERT_NE(animator, nullptr);
        // An update of zero seconds puts the animator into its first state without moving any clip
        // forward.
        animator->Update(0);
    }
    // A small push down into the floor makes the controller register contact, which the
    // lane-change reaction depends on.
    void ground() { controller->Move({0, -0.2f, 0}); }

    // What the adapter was last asked for, whether the animator is fading to it and whether a clip waits queued.
    struct Seen {
        std::string requested;
        bool fading = false;
        bool queued = false;
    };
    Seen seen() {
        // Lets the animator take up the latest request without time passing; otherwise
        // IsInTransition would still describe the state before it.
        animator->Update(0);
        return {adapter->lastRequestedState(), animator->IsInTransition(0), adapter->hasQueuedTransition()};
    }
    // Back to a settled "idle" with nothing queued.
    void settle() {
        // Play rather than a cross-fade, so no transition is left running that a later check could
        // mistake for the reaction under test.
        adapter->Play("idle", 0);
        animator->Update(0);
    }

    std::unique_ptr<Engine> eng;
    GameObject* runner = nullptr;
    CharacterController* controller = nullptr;
    Character* character = nullptr;
    CharacterRendering* rendering = nullptr;
    // Taken from the model that exists when init runs. A character change destroys that model, so
    // tests that go through one read rendering->characterAnimation instead.
    Framework::AnimationProxy::AnimatorAdapter* adapter = nullptr;
    Animator* animator = nullptr;
};

// Needs no fixture, since the tables work without a scene or an engine.
TEST(CharacterRenderingTables, PicksAreUniformOverTheBuiltInNamesAndEmptyTablesPickNothing) {
    Random::InitState(3);
    Animations a;
    std::map<std::string, int> counts;
    // 3000 draws over three names give 1000 each on average. The standard deviation is about 26,
    // so the tolerance of 120 leaves room for chance but not for a skewed pick.
    for (int i = 0; i < 3000; ++i)
        ++counts[a.Jump()];
    // Checked before the loop below, because counts[n] would insert a missing name and hide that
    // it was never drawn.
    ASSERT_EQ(counts.size(), 3u);
    for (const char* n : {"jump", "jump2", "jump_salto"})
        EXPECT_NEAR(counts[n], 1000, 120) << n;
    EXPECT_EQ(a.Run(), "run");
    EXPECT_EQ(a.FallWater(), "intoWater");
    EXPECT_EQ(Animations::GetRandomAnimationName({}), "");
    // A table emptied at run time yields an empty name and does not fall back to the built-in one;
    // that fallback belongs to filling the tables from designer lists.
    a.RUN.clear();
    EXPECT_EQ(a.Run(), "");
}

TEST_F(CharacterRenderingTest, DesignerListsFillTheTablesAndEmptyListsKeepTheBuiltIns) {
    rendering->defaultAnimations.hitMid = {clip("death_bounce")};
    // A null entry keeps its place as an empty name instead of being dropped, so a designer can
    // make "play nothing" one of the random outcomes.
    rendering->defaultAnimations.hitUpper = {nullptr, clip("hitUpper")};
    rendering->defaultAnimations.hitLower = {};
    init();
    const Animations& a = rendering->animations;
    EXPECT_EQ(a.HIT_MID, Animations::Table{"death_bounce"});
    EXPECT_EQ(a.HIT_UPPER, (Animations::Table{"", "hitUpper"}));
    EXPECT_EQ(a.HIT_LOWER, Animations::Table{"hitLower"});
    // The caught state rides its own layer, the stumbles theirs (kept on the proxies).
    EXPECT_EQ((*adapter)["caught"].layer, 4);
    // The caught state exists from the start but stays disabled until a catch; enabled earlier, it
    // could mix into the run.
    EXPECT_FALSE((*adapter)["caught"].enabled());
    EXPECT_EQ((*adapter)["stumble"].layer, 2);
}

// The presentation's fields as the scene sets them on the runner's object.
TEST_F(CharacterRenderingTest, TheSceneFieldsReadWithoutErrors) {
    const auto fields = nlohmann::json::parse(R"({
        "characterRenderingEffectsPrefab": "templates/run/CharacterRenderingEffects",
        "defaultAnimations": {"hitMoving": ["death_moving"]},
        "jetpackAnimations": {"run": ["jetpack_fly"], "dodgeLeft": ["jetpack_dodgeLeft"],
                              "dodgeRight": ["jetpack_dodgeRight"]},
        "pogostickClips": {"run": ["pogo_run"], "hangtime": ["pogo_hangtime"], "dodgeLeft": ["pogo_dodgeLeft"],
                           "dodgeRight": ["pogo_dodgeRight"]},
        "SuperShoesAnimations": {"run": ["superRun"]},
        "WaterBoardAnimations": {"run": ["surf"]},
        "jetpackParticleOffsetCurve": [[0, 0], [1, 1]]})");
    FieldContext ctx;
    // Read before init, because init turns the clip lists into tables and creates the effects rig
    // from the prefab path.
    ReadDescribed(fields, *rendering, ctx);
    EXPECT_EQ(ctx.errors, 0);
    init();
    // death_moving is not the built-in name for this hit, so finding it shows that the list was
    // used.
    EXPECT_EQ(rendering->animations.HIT_MOVING, Animations::Table{"death_moving"});
    ASSERT_TRUE(rendering->characterRenderingEffects);
    EXPECT_TRUE(rendering->characterRenderingEffects->FlypackParticles());
}

// The presentation hears the power-up modes and the water boards without being called by them.
TEST_F(CharacterRenderingTest, ThePowerUpEventsReachThePresentation) {
    // These components exist before init because that is where the presentation hooks onto their
    // events; created later, they would go unheard.
    GameObject* states = GameObject::Create("States");
    auto* flypack = states->AddComponent<Flypack>();
    auto* wall = states->AddComponent<WallWalking>();
    rendering->jetpackAnimations.run = {clip("jetpack_fly")};
    init();
    flypack->OnStart.Raise(false);
    EXPECT_EQ(rendering->animations.RUN, Animations::Table{"jetpack_fly"});
    flypack->OnStop.Raise();
    EXPECT_EQ(rendering->animations.RUN, Animations::Table{"run"});
    GameObject* board = spawn("templates/boards/board_miami");
    Helmet::Instance().OnSwitchToHelmet.Raise(board);
    EXPECT_EQ(rendering->currentHelmet, board);
    EXPECT_TRUE(rendering->helmetAnimation);
    Helmet::Instance().OnEndHelmet.Raise();
    // The end of the ride also lets go of the board, so no later event can reach one that is no
    // longer ridden.
    EXPECT_FALSE(rendering->currentHelmet);
    GameObject* raft = spawn("templates/boards/board_normal");
    Raft::Instance().OnSwitchToRoft.Raise(raft);
    EXPECT_TRUE(rendering->raftAnimation);
    // Returns the last request to "idle", so the wall-run check below cannot be met by something
    // asked for earlier.
    settle();
    wall->OnJumpAheadStart.Raise(SwipeDir::Right);
    EXPECT_EQ(adapter->lastRequestedState(), "startWallRun");
    // The argument is a lane number; 1 is the middle one.
    WaterBoard::GetOnWaterBoard.Raise(1);
    EXPECT_TRUE(rendering->isOnWaterBoard);
    WaterBoard::GetOffWaterBoard.Raise(1);
    EXPECT_FALSE(rendering->isOnWaterBoard);
}

// A ride's end hides the model's own board for the next ride (a board handed in from elsewhere goes); the next
// ride starts it at rest, as a new one, and a board equipped meanwhile is built anew.
TEST_F(CharacterRenderingTest, TheModelKeepsItsBoardBetweenRidesAndStartsItAtRest) {
    init();
    CharacterModel* model = rendering->characterModel.get();
    // Starts a ride with the model's own board: the model shows it first, then the event hands the
    // same object to the presentation.
    auto ride = [&]() -> GameObject* {
        GameObject* b = model->ShowHelmetModel();
        Helmet::Instance().OnSwitchToHelmet.Raise(b);
        return b;
    };
    auto endRide = [&] {
        Helmet::Instance().OnEndHelmet.Raise();
        // One frame lets a destruction asked for at the end of the ride take effect, so the
        // references tell whether the board survived.
        eng->Run(1);
    };
    // A Ref turns false when its object is destroyed, where a raw pointer would be left dangling.
    // That is what makes the checks after each ride possible.
    engine::Ref<GameObject> first = ride();
    ASSERT_TRUE(first);
    auto* anim = first->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    // Leaves the board in a fade with another clip queued, the state that could leak into the next
    // ride.
    anim->CrossFade("h_jump", 0.1f);
    anim->CrossFadeQueued("h_roll", 0.1f);
    eng->Run(5);
    endRide();
    ASSERT_TRUE(first) << "the model's board went at the end of the ride";
    EXPECT_FALSE(first->activeSelf());

    GameObject* second = ride();
    EXPECT_EQ(second, first.get());
    EXPECT_EQ(rendering->currentHelmet, second);
    // At rest means that h_run is the only enabled state and, as checked below, that it starts
    // from time 0. A fade or queue carried over would show as a second enabled state.
    for (const auto& st : anim->states())
        EXPECT_EQ(st->enabled, st->name() == "h_run") << st->name();
    ASSERT_NE(anim->GetState("h_run"), nullptr);
    EXPECT_FLOAT_EQ(anim->GetState("h_run")->time, 0);
    endRide();

    // With a different board equipped, ShowHelmetModel builds a new one and the old one goes,
    // which the reference confirms a frame later.
    PlayerInfo::Instance().SetCurrentHelmet(Helmets::HelmType::miami);
    engine::Ref<GameObject> other = ride();
    eng->Run(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(other);

    // This board was never the model's, so nothing would reuse it: the end of the ride destroys it
    // instead of hiding it.
    engine::Ref<GameObject> foreign = spawn("templates/boards/board_star");
    Helmet::Instance().OnSwitchToHelmet.Raise(foreign.get());
    endRide();
    EXPECT_FALSE(foreign);
}

TEST_F(CharacterRenderingTest, AnEmptyNamePlaysNothing) {
    // A list holding one null becomes a table with one empty name. An empty list would have kept
    // the built-in intoWater, and the test would see that clip.
    rendering->defaultAnimations.fallWater = {nullptr};
    init();
    settle();
    rendering->OnFallIntoWater();
    EXPECT_EQ(seen().requested, "idle");
    // The other way to an empty name: a table with no entries. In both cases the earlier request
    // has to stay as it was.
    rendering->animations.HANGTIME.clear();
    rendering->OnHangtime();
    EXPECT_EQ(seen().requested, "idle");
}

TEST_F(CharacterRenderingTest, WithoutAnAdapterClipNamesAreEmptyAndAnErrorIsLogged) {
    init();
    rendering->characterAnimation = nullptr;
    const int errors = Log::ErrorCount();
    // The result keeps one entry per clip, so callers can still rely on its length. The error is
    // logged once for the call, not once per clip.
    EXPECT_EQ(rendering->InitializeClips({clip("run"), clip("jump")}), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
}

TEST_F(CharacterRenderingTest, ModeSwitchesSwapTheTables) {
    rendering->jetpackAnimations.run = {clip("jetpack_fly")};
    rendering->jetpackAnimations.dodgeLeft = {clip("jetpack_dodgeLeft")};
    rendering->jetpackAnimations.dodgeRight = {clip("jetpack_dodgeRight")};
    rendering->pogostickClips.run = {clip("pogo_run")};
    rendering->pogostickClips.hangtime = {clip("pogo_hangtime")};
    rendering->WaterBoardAnimations.run = {clip("surf")};
    // A single default jump, jump2, differs from the built-in three, so the rows can tell which of
    // the two sources a mode returned to.
    rendering->defaultAnimations.run = {clip("run")};
    rendering->defaultAnimations.jump = {clip("jump2")};
    init();
    // A reference, so it shows the tables after each switch below.
    Animations& a = rendering->animations;
    struct Row {
        const char* name;
        std::function<void()> act;
        Animations::Table run, hangtime, dodgeLeft, jump;
    };
    // The modes treat missing lists differently. The jetpack has no jump list and falls back to
    // the three built-in jumps, ignoring the default jump2. The spring jump replaces only what it
    // has clips for, so its jump stays jump2 and its dodge stays dodgeLeft. Switching to running
    // while on the water board keeps surf; the board has to be left before run returns.
    const std::vector<Row> rows = {
        {"jetpack",
         [&] { rendering->OnSwitchToFlypack(false); },
         {"jetpack_fly"},
         {"hangtime"},
         {"jetpack_dodgeLeft"},
         {"jump", "jump2", "jump_salto"}},
        {"back to running", [&] { rendering->FlypackOnStop(); }, {"run"}, {"hangtime"}, {"dodgeLeft"}, {"jump2"}},
        {"spring jump",
         [&] { rendering->SpringJumpOnStart(); },
         {"pogo_run"},
         {"pogo_hangtime"},
         {"dodgeLeft"},
         {"jump2"}},
        {"spring jump ends", [&] { rendering->SpringJumpOnStop(); }, {"run"}, {"hangtime"}, {"dodgeLeft"}, {"jump2"}},
        {"water board", [&] { rendering->OnGetOnWaterBoard(1); }, {"surf"}, {"hangtime"}, {"dodgeLeft"}, {"jump2"}},
        {"running on the water board",
         [&] { rendering->OnSwitchToRunning(); },
         {"surf"},
         {"hangtime"},
         {"dodgeLeft"},
         {"jump2"}},
        {"off the water board",
         [&] { rendering->OnGetOffWaterBoard(1); },
         {"run"},
         {"hangtime"},
         {"dodgeLeft"},
         {"jump2"}},
    };
    // The rows form one sequence: each starts from the mode the row before left behind, so their
    // order matters.
    for (const Row& r : rows) {
        r.act();
        EXPECT_EQ(a.RUN, r.run) << r.name;
        EXPECT_EQ(a.HANGTIME, r.hangtime) << r.name;
        EXPECT_EQ(a.DODGE_LEFT, r.dodgeLeft) << r.name;
        EXPECT_EQ(a.JUMP, r.jump) << r.name;
    }
    // The jetpack shows its meshes while it flies and hides them when it stops.
    rendering->OnSwitchToFlypack(true);
    for (auto& m : rendering->characterModel->meshFlypack)
        EXPECT_TRUE(m->enabled());
    rendering->FlypackOnStop();
    for (auto& m : rendering->characterModel->meshFlypack)
        EXPECT_FALSE(m->enabled());
    // An empty jetpack list gives the built-in run, not the jetpack's leftovers.
    rendering->jetpackAnimations.run.clear();
    rendering->OnSwitchToFlypack(false);
    EXPECT_EQ(a.RUN, Animations::Table{"run"});
}

// Each run event and the command it gives the runner's adapter.
TEST_F(CharacterRenderingTest, ReactionsToTheRunEvents) {
    init();
    using SH = Character::StumbleHorizontalHit;
    using SV = Character::StumbleVerticalHit;
    using ST = Character::StumbleType;
    struct Row {
        const char* event;
        std::function<void()> act;
        std::set<std::string> requested; // empty: nothing asked for
        bool fading, queued;
    };
    // Returns the call instead of making it, so that it runs when its row is reached. The
    // arguments are copied because they are gone once the lambda has returned.
    auto stumble = [&](ST t, SH h, SV v, const char* name = "box") {
        return [=, this] { rendering->OnStumble(t, h, v, name); };
    };
    // Fading tells a cross-fade from a direct play, and queued tells whether a follow-up clip is
    // waiting. For an ordinary stumble the horizontal side picks the clip and a centre hit goes by
    // height. A bush or an object named lightSignal gives the plain stumble instead, so the left
    // hit on the signal does not ask for stumbleLeftSide. A lane change in the air asks for
    // nothing at once but still leaves a clip queued.
    const std::vector<Row> rows = {
        {"jump", [&] { rendering->OnJump(); }, {"jump", "jump2", "jump_salto"}, true, false},
        {"hangtime", [&] { rendering->OnHangtime(); }, {"hangtime"}, true, false},
        {"hangtime while rolling", [&] { character->isRolling = true, rendering->OnHangtime(); }, {}, false, false},
        {"landing", [&] { rendering->OnLanding(); }, {"landing"}, true, true},
        {"landing while rolling", [&] { character->isRolling = true, rendering->OnLanding(); }, {}, false, false},
        {"roll", [&] { rendering->OnRoll(); }, {"roll"}, true, true},
        {"lane change on the ground",
         [&] { ground(), rendering->OnChangeTrack(Character::OnChangeTrackDirection::Left); },
         {"dodgeLeft"},
         true,
         true},
        {"lane change in the air",
         [&] {
             // Lifts the controller 3 off the floor, so the reaction takes the airborne path.
             controller->Move({0, 3, 0}), rendering->OnChangeTrack(Character::OnChangeTrackDirection::Right);
         },
         {},
         false,
         true},
        {"lane change while jumping",
         [&] { character->isJumping = true, rendering->OnChangeTrack(Character::OnChangeTrackDirection::Right); },
         {},
         false,
         false},
        {"head-on at mid height", stumble(ST::Normal, SH::Center, SV::Middle), {"hitMid"}, true, false},
        {"head-on high", stumble(ST::Normal, SH::Center, SV::Upper), {"hitUpper"}, true, false},
        {"head-on low", stumble(ST::Normal, SH::Center, SV::Lower), {"stumble"}, true, true},
        {"bush", stumble(ST::Bush, SH::Center, SV::Lower), {"stumble"}, true, true},
        {"light signal", stumble(ST::Normal, SH::Left, SV::Middle, "lightSignal"), {"stumble"}, true, true},
        {"left edge", stumble(ST::Normal, SH::Left, SV::Middle), {"stumbleLeftSide"}, false, true},
        {"left corner", stumble(ST::Normal, SH::LeftCorner, SV::Middle), {"stumbleLeftCorner"}, false, true},
        {"right corner", stumble(ST::Normal, SH::RightCorner, SV::Middle), {"stumbleRightCorner"}, false, true},
        {"right edge", stumble(ST::Normal, SH::Right, SV::Middle), {"stumbleRightSide"}, false, true},
        {"side graze right", stumble(ST::Side, SH::Right, SV::Middle), {"stumbleRightSide"}, true, true},
        {"side graze centre", stumble(ST::Side, SH::Center, SV::Middle), {}, false, true},
        {"hit by a train", [&] { rendering->OnHitByTrain(); }, {"hitMoving"}, false, false},
        {"into the water", [&] { rendering->OnFallIntoWater(); }, {"intoWater"}, false, false},
        {"back from a checkpoint", [&] { rendering->OnTutorialStartFromCheckPoint(); }, {"run"}, false, false},
        {"intro", [&] { rendering->OnIntroRun(); }, {"intorun"}, false, true},
        {"revive", [&] { rendering->OnRevive(); }, {"jump", "jump2", "jump_salto"}, true, false},
    };
    for (const Row& r : rows) {
        // The rows share one runner, so each begins from idle with both movement flags cleared; a
        // flag left by the row before would suppress the reaction.
        settle();
        character->isRolling = character->isJumping = false;
        r.act();
        const Seen s = seen();
        // settle() asked for idle, so finding it again means that the event requested nothing.
        if (r.requested.empty())
            EXPECT_EQ(s.requested, "idle") << r.event;
        else
            EXPECT_TRUE(r.requested.count(s.requested)) << r.event << ": " << s.requested;
        // The fade belongs to a requested clip, so it is compared only where one is expected. The
        // queue is compared in each row, since a clip can wait without an immediate request.
        if (!r.requested.empty()) {
            EXPECT_EQ(s.fading, r.fading) << r.event;
        }
        EXPECT_EQ(s.queued, r.queued) << r.event;
        // Handlers may leave a routine running that would act later, in the middle of another row.
        rendering->StopAllRoutines();
    }
}

TEST_F(CharacterRenderingTest, AJumpPicksItsHangtimeAndALaterHangtimePicksAgainOffTheBoard) {
    rendering->defaultAnimations.hangtime = {clip("hangtime"), clip("pogo_hangtime")};
    init();
    // The repeated pick applies while running off the board, so that mode is set explicitly.
    rendering->OnSwitchToRunning();
    std::set<std::string> seenNames;
    // With two equally likely names, the chance that 40 picks all agree is about 2 in 10^12, so a
    // set of one name means that the pick is not being repeated.
    for (int i = 0; i < 40; ++i) {
        rendering->OnJump();
        rendering->OnHangtime();
        seenNames.insert(rendering->hangtimeAnimation);
    }
    EXPECT_EQ(seenNames.size(), 2u);
}

TEST_F(CharacterRenderingTest, TheRunStartEasesTheRunSpeedBackToNormal) {
    init();
    rendering->OnGameStart();
    // The run begins at one and a half times the normal speed, and the first step of the easing
    // has already happened inside the call.
    EXPECT_NEAR(animator->speed, 1.5f, 0.01f);
    eng->Run(44); // 0.75 s with the first step inside the call
    EXPECT_NEAR(animator->speed, 1.25f, 0.02f);
    // By now 95 steps, about 1.58 s, have passed. The speed has arrived at exactly 1 and stays
    // there, without running on below it.
    eng->Run(50);
    EXPECT_FLOAT_EQ(animator->speed, 1.0f);
}

TEST_F(CharacterRenderingTest, ARollEndsAtItsDeadlineEvenWhileTheClipKeepsPlaying) {
    init();
    // Set by hand in place of the character's own roll logic. The last check shows that the
    // presentation clears this flag too, not just its own.
    character->isRolling = true;
    rendering->OnRoll();
    EXPECT_TRUE(rendering->isRolling);
    const float length = (*adapter)["roll"].length;
    ASSERT_GT(length, 0.3f);
    // Asked for again, the roll counts as playing to the end.
    adapter->Play("roll", 0);
    // The deadline is the clip length plus 0.2 s, at 60 frames a second. A clip of 0.8 s gives 60
    // frames: the roll is checked after 58 and again after 62, two frames to either side.
    const int frames = static_cast<int>((length + 0.2f) * 60);
    eng->Run(frames - 2);
    EXPECT_TRUE(rendering->isRolling);
    eng->Run(4);
    EXPECT_FALSE(rendering->isRolling);
    EXPECT_FALSE(character->isRolling);
}

TEST_F(CharacterRenderingTest, TheGuardsCatchBlendsTheCaughtPoseInAfterTheCatchTime) {
    init();
    settle();
    // The second argument is the catch time: 0.25 s, or 15 frames. After 10 frames idle is still
    // the last request, after 18 the caught clip has been asked for, and after 38 its weight has
    // reached 1.
    rendering->OnCatchPlayer("caught", 0.25f, 2);
    ASSERT_NE(rendering->caught, nullptr);
    EXPECT_TRUE(rendering->caught->enabled());
    // Enabled at weight 0, the pose takes part without being visible yet, so it can blend in
    // instead of jumping.
    EXPECT_FLOAT_EQ(rendering->caught->weight, 0);
    eng->Run(10);
    EXPECT_EQ(adapter->lastRequestedState(), "idle");
    eng->Run(8);
    EXPECT_EQ(adapter->lastRequestedState(), "caught");
    eng->Run(20);
    EXPECT_FLOAT_EQ(rendering->caught->weight, 1);
    // The menu stage puts it away again.
    rendering->OnStageMenuSequence();
    EXPECT_FALSE(rendering->caught->m_enabled);
}

TEST_F(CharacterRenderingTest, ACharacterChangeRebuildsTheModelAndTheTables) {
    init();
    engine::Ref<CharacterModel> old = rendering->characterModel;
    // A marker that no default table contains. It tells at the end whether the tables were filled
    // afresh.
    rendering->animations.RUN = {"surf"};
    // Same character and board: nothing.
    EXPECT_FALSE(rendering->RefreshCharacterIfNeeded());
    EXPECT_EQ(rendering->characterModel, old.get());
    // Same character, another board: only the board model is reloaded.
    engine::Ref<GameObject> oldBoard = old->currentHelmet;
    PlayerInfo::Instance().SetCurrentHelmet(Helmets::HelmType::miami);
    // False means that the character model was not replaced, even though the board was. A caller
    // must not take it to mean that nothing changed.
    EXPECT_FALSE(rendering->RefreshCharacterIfNeeded());
    EXPECT_EQ(rendering->characterModel, old.get());
    // Checked without running a frame, so the old board has to be gone by the time the call
    // returns.
    EXPECT_FALSE(oldBoard);
    EXPECT_TRUE(old->currentHelmet);
    // Another character: a new model, fresh tables, handed to the character.
    PlayerInfo::Instance().SetCurrentCharacter("Girl");
    EXPECT_TRUE(rendering->RefreshCharacterIfNeeded());
    EXPECT_FALSE(old);
    ASSERT_TRUE(rendering->characterModel);
    EXPECT_EQ(rendering->m_CurrentCharacterID, "Girl");
    // The character keeps its own pointers to the model and its root. Left as they were, they
    // would point at the destroyed model.
    EXPECT_EQ(character->characterModel, rendering->characterModel.get());
    EXPECT_EQ(character->characterRoot, rendering->characterModel->transform());
    EXPECT_EQ(rendering->animations.RUN, Animations::Table{"run"});
    EXPECT_EQ(rendering->characterModel->transform()->parent(), runner->transform());
}

TEST_F(CharacterRenderingTest, AnOutfitChangeRebuildsTheModelToo) {
    // The theme table is static and outlives the test, so the entry is erased again at the end.
    CharacterThemes::characterCustomThemes["WoodMan"] = {CharacterTheme{}};
    init();
    engine::Ref<CharacterModel> old = rendering->characterModel;
    PlayerInfo::Instance().SetCurrentThemeIndex(1);
    // The character is the same here, and the outfit index alone is enough for a rebuild.
    EXPECT_TRUE(rendering->RefreshCharacterIfNeeded());
    EXPECT_FALSE(old);
    EXPECT_EQ(rendering->m_CurrentThemeIndex, 1);
    CharacterThemes::characterCustomThemes.erase("WoodMan");
}

TEST_F(CharacterRenderingTest, ACharacterWhoseModelCannotBeBuiltLeavesTheOldOneInPlace) {
    init();
    engine::Ref<CharacterModel> old = rendering->characterModel;
    // A new database takes a copy of the entries, so the shared one stays untouched while the
    // extra character is added.
    auto db = std::make_shared<CharacterDatabase>();
    db->characters = Characters::Database()->characters;
    // The entry has an ID and nothing else that a model could be built from.
    CharacterData ghost;
    ghost.characterID = "Ghost";
    // Among the active characters, which the catalogue looks up.
    db->characters.insert(db->characters.begin() + 1, ghost);
    Characters::SetDatabase(db);
    PlayerInfo::Instance().SetCurrentCharacter("Ghost");
    const int errors = Log::ErrorCount();
    // The new model has to prove buildable before the old one is given up. Were the old one
    // destroyed first, the runner would be left without model or adapter.
    EXPECT_FALSE(rendering->RefreshCharacterIfNeeded());
    EXPECT_GT(Log::ErrorCount(), errors);
    ASSERT_TRUE(old);
    EXPECT_EQ(rendering->characterModel, old.get());
    EXPECT_EQ(rendering->characterAnimation, old->GetAnimation());
    // The ID names the character actually shown, not the one the profile asks for.
    EXPECT_EQ(rendering->m_CurrentCharacterID, "WoodMan");
    EXPECT_EQ(character->characterModel, old.get());
    // It plays on as before.
    rendering->OnJump();
    // rfind with position 0 tests for a prefix, which fits whichever of the three jump names was
    // picked.
    EXPECT_TRUE(rendering->characterAnimation->lastRequestedState().rfind("jump", 0) == 0);
}

TEST_F(CharacterRenderingTest, WaterBoardLanesOutsideTheTrackAreIgnored) {
    init();
    // Lane 5 lies outside the track and must not switch the mode, while 2, the highest lane, is
    // accepted.
    rendering->OnGetOnWaterBoard(5);
    EXPECT_FALSE(rendering->isOnWaterBoard);
    rendering->OnGetOnWaterBoard(2);
    EXPECT_TRUE(rendering->isOnWaterBoard);
    // A lane of -1 through this handler means leaving the board.
    rendering->OnHandleWaterBoard(-1);
    EXPECT_FALSE(rendering->isOnWaterBoard);
}

} // namespace

namespace {

class CharacterRenderingWindowTest : public presentation::WindowFixture {};

// A moment of a run: the runner in the air over the middle lane, the guard and his dog running close behind.
TEST_F(CharacterRenderingWindowTest, ARunWithTheRunnerMidJumpAndTheGuardBehind) {
    // The engine comes first here too, since the track, the stage and the objects after it need
    // one.
    auto eng = makeEngine(540, 960);
    ASSERT_TRUE(eng);
    presentation::railYard(-100, 500);
    stage({6, 30, -46}, {0, 6, 16}, 55);
    GameObject* runnerGo = GameObject::Create("Character");
    // The controller keeps its default size: the jump below sets the position directly and does
    // not depend on contact with the ground.
    runnerGo->AddComponent<CharacterController>();
    auto* character = runnerGo->AddComponent<Character>();
    auto* rendering = runnerGo->AddComponent<CharacterRendering>();
    character->Initialize();
    GameObject* chaser = spawn("templates/run/Chaser");
    ASSERT_NE(chaser, nullptr);
    auto* boss = chaser->GetComponent<Boss>();
    boss->Initialize();
    boss->ShowEnemies(true);
    // Guard and runner are both put into their run and given half a second, so the jump starts
    // from a running pose.
    boss->guardAnimation->Play("Guard_run", 0);
    rendering->characterAnimation->Play("run", 0);
    eng->RunSeconds(0.5f);
    // Take off: the jump clip, then the runner high over the track.
    rendering->OnJump();
    // Raises the runner evenly from 0.65 on the first frame to 13 on the twentieth. The Step in
    // each round moves the jump clip along with the height, a third of a second in total.
    for (int f = 0; f < 20; ++f) {
        runnerGo->transform()->SetPosition({0, 13.0f * (f + 1) / 20, 0});
        eng->Step();
    }
    // Placed after the climb, so a single frame, the one being captured, runs between this and the
    // picture.
    boss->transform()->SetPosition({-3, 0, -14});
    const std::string path = presentation::screenshotPath("run-jump-guard.png");
    eng->GetSystem<RenderSystem>()->RequestScreenshot(path);
    eng->Step();
    EXPECT_EQ(eng->GetSystem<RenderSystem>()->lastScreenshot(), path);
}

} // namespace
