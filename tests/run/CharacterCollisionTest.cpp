// The runner's contacts: the hit classification, the special volumes, and contacts outside a run.

#include "CharacterFixture.h"

#include "engine/physics/BoxCollider.h"
#include "run/ITouchByCharacter.h"
#include "world/OnTriggerObject.h"
#include "world/TrackObject.h"
#include "world/Wall.h"

#include <cmath>
#include <optional>
#include <ostream>

using namespace chartest;
using engine::Vector3;
using CHT = Character::CriticalHitType;
using ST = Character::StumbleType;
using SH = Character::StumbleHorizontalHit;
using SV = Character::StumbleVerticalHit;

namespace {

// A box by its centre and size.
engine::BoxCollider* MakeBox(const char* name, const char* tag, int layer, Vector3 center, Vector3 size,
                             bool trigger = false) {
    // The object itself sits at the box's centre and only the size is set on the collider, so a
    // box at y 15 with height 30 spans y 0 to 30.
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetTag(tag);
    go->SetLayer(layer);
    go->transform()->SetPosition(center);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

constexpr int kObstacle = RunFixtureScene::ObstacleLayer;
// Divided by the driver's default speed of 110, this gives the time handed to ChangeTrack: 30 /
// 110 is about 0.27.
constexpr float kLaneLengthForTests = 30;

} // namespace

// One contact, handed to the runner directly with the runner placed beside the box. Unless a case says otherwise:
// a solid train in the middle lane, the runner standing just in front of it in that lane.
struct HitCase {
    const char* label;
    const char* tag = "HitTrain";
    // The parameter list is built before any SetUp runs, so layers that are looked up through
    // Layers::Instance() are written as negative markers here and resolved in the test body.
    int layer = kObstacle; // -1: "HitBounceOnly", -2: "KeepOnHelmet"
    // The default box spans z 100 to 120. The runner at z 97 reaches 4 units forward to 101, so it
    // overlaps the front face by 1.
    Vector3 boxCenter{0, 15, 110};
    Vector3 boxSize{16, 30, 20};
    bool trigger = false;
    const char* name = "train";
    Vector3 runner{0, 0, 97};
    // The sign is the direction across the lanes: -1 is a move to the left, +1 to the right, 0 no
    // move in progress.
    int trackMovement = 0;
    // Both lists are compared whole and in order, so a case that leaves them empty asserts that
    // nothing was reported.
    std::vector<StumbleRecord> stumbles{};
    std::vector<CHT> criticals{};
    int hitByTrain = 0;
    float hopSpeed = 0;     // vertical speed after the contact when above 0
    // A 0 does not mean that the move ends: the test then expects trackMovement to keep the value
    // the case started with.
    int bounceMovement = 0; // the lane move started by the contact, 0 none
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of HitCase. Failure messages then show the label.
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.label;
}

// CharacterWorld already derives from ::testing::Test, so only the parameter interface is mixed
// in; TestWithParam would bring in a second Test base.
class HitClassification : public CharacterWorld, public ::testing::WithParamInterface<HitCase> {};

// The body steps no frame after creating the box, so everything counted here comes from the single
// direct call to OnCharacterColliderEnter.
TEST_P(HitClassification, ClassifiesTheContact) {
    const HitCase& c = GetParam();
    driver->speed = 0;
    driver->applyGravity = false;
    int layer = c.layer;
    if (layer == -1) layer = Layers::Instance().HitBounceOnly;
    if (layer == -2) layer = Layers::Instance().KeepOnHelmet;
    engine::BoxCollider* box = MakeBox(c.name, c.tag, layer, c.boxCenter, c.boxSize, c.trigger);
    int hitByTrain = 0;
    auto sub = character->OnHitByTrain.Subscribe([&] { ++hitByTrain; });
    Place(c.runner.x, c.runner.y, c.runner.z);
    character->trackMovement = c.trackMovement;
    if (c.trackMovement != 0) {
        // Fakes a lane change from lane 1 that is 40 percent done. Movement +1 gives target 2 and
        // position 1.4; movement -1 gives target 0 and position 0.6.
        character->trackIndexTarget = c.trackMovement > 0 ? 2 : 0;
        character->trackIndexPosition = 1 + 0.4f * static_cast<float>(c.trackMovement);
    }
    // Settling on the ground under gravity may leave some vertical speed, so it is cleared to make
    // any speed found afterwards the result of the contact.
    character->verticalSpeed = 0;

    character->OnCharacterColliderEnter(*box);

    EXPECT_EQ(stumbles, c.stumbles);
    EXPECT_EQ(criticals, c.criticals);
    EXPECT_EQ(hitByTrain, c.hitByTrain);
    if (c.hopSpeed > 0)
        EXPECT_NEAR(character->verticalSpeed, c.hopSpeed, 1e-3);
    else
        EXPECT_FLOAT_EQ(character->verticalSpeed, 0);
    // FrontCorner starts with +1 and must end with -1, while FrontCornerMovingTrain lists no
    // bounce and so must still have +1.
    EXPECT_EQ(character->trackMovement, c.bounceMovement != 0 ? c.bounceMovement : c.trackMovement);
}

// The runner's body spans x +-4, y 0..14, z +-4 around its position.
// A train in lane 2 and a runner moving right into its front-left corner.
const Vector3 kCornerBox{20, 15, 110};
// The runner spans x 6 to 14 and z 93 to 101, the box x 12 to 28 and z 100 to 120. They share only
// 2 units in x and 1 in z, which makes this a corner contact rather than a head-on one.
const Vector3 kCornerRunner{10, 0, 97};
// The heights decide the vertical part. Against the runner's 0 to 14, the default box covers the
// whole body (Middle), "bar" starts at y 10 (Upper), and "low" ends at y 4, inside the lowest
// third (Lower), where the runner hops at about 56.6 instead of crashing. At z 116 the runner's
// back is at 112, well past the front face at 100, so nothing is reported. In SideGraze the train
// is on the runner's left, yet the result is Right, because the train's right side is touched.
// Labels become test names, so keep them unique and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Contacts, HitClassification,
    ::testing::Values(
        HitCase{.label = "HeadOnMiddle",
                .stumbles = {{ST::Normal, SH::Center, SV::Middle, "train"}},
                .criticals = {CHT::Train}},
        HitCase{.label = "HeadOnUpper",
                .tag = "HitBarrier",
                .boxCenter = {0, 25, 110},
                .name = "bar",
                .stumbles = {{ST::Normal, SH::Center, SV::Upper, "bar"}},
                .criticals = {CHT::Barrier}},
        HitCase{.label = "HeadOnLowerThirdHops",
                .boxCenter = {0, 2, 110},
                .boxSize = {16, 4, 20},
                .name = "low",
                .stumbles = {{ST::Normal, SH::Center, SV::Lower, "low"}},
                .hopSpeed = std::sqrt(16 * 200.0f)},
        HitCase{.label = "HeadOnMovingTrain",
                .tag = "HitMovingTrain",
                .name = "mover",
                .criticals = {CHT::MovingTrain},
                .hitByTrain = 1},
        HitCase{.label = "UnknownTagStillCritical",
                .tag = "Untagged",
                .name = "thing",
                .stumbles = {{ST::Normal, SH::Center, SV::Middle, "thing"}},
                .criticals = {CHT::None}},
        HitCase{.label = "BehindTheFrontNothing", .runner = {0, 0, 116}},
        // Grazing the right side of a long train in lane 0 while moving left: bounced back, side stumble.
        HitCase{.label = "SideGraze",
                .boxCenter = {-20, 15, 140},
                .boxSize = {16, 30, 200},
                .runner = {-9, 0, 110},
                .trackMovement = -1,
                .stumbles = {{ST::Normal, SH::Right, SV::Middle, "train"}},
                .bounceMovement = +1},
        // Moving right into the front-left corner of a train in lane 2: bounced back with a corner stumble.
        HitCase{.label = "FrontCorner",
                .boxCenter = kCornerBox,
                .runner = kCornerRunner,
                .trackMovement = +1,
                .stumbles = {{ST::Normal, SH::LeftCorner, SV::Middle, "train"}},
                .bounceMovement = -1},
        HitCase{.label = "FrontCornerMovingTrain",
                .tag = "HitMovingTrain",
                .boxCenter = kCornerBox,
                .name = "mover",
                .runner = kCornerRunner,
                .trackMovement = +1,
                .stumbles = {{ST::Normal, SH::LeftCorner, SV::Middle, "mover"}},
                .criticals = {CHT::MovingTrain},
                .hitByTrain = 1},
        // A bounce-only object gives one stumble per contact, so it never kills by itself.
        HitCase{.label = "FrontCornerBounceOnly",
                .tag = "Untagged",
                .layer = -1,
                .boxCenter = kCornerBox,
                .name = "post",
                .runner = kCornerRunner,
                .trackMovement = +1,
                .stumbles = {{ST::Normal, SH::Center, SV::Lower, "post"}}},
        HitCase{.label = "WaterWithoutBoard",
                .tag = "FallIntoWater",
                .boxCenter = {0, 1, 100},
                .boxSize = {16, 2, 40},
                .trigger = true,
                .name = "water",
                .criticals = {CHT::FallIntoWater}},
        HitCase{.label = "Bush",
                .tag = "Untagged",
                .boxCenter = {0, 3, 100},
                .boxSize = {16, 6, 10},
                .trigger = true,
                .name = "bush",
                .stumbles = {{ST::Bush, SH::Center, SV::Lower, "bush"}}},
        HitCase{.label = "OtherTrigger",
                .tag = "Untagged",
                .boxCenter = {0, 3, 100},
                .boxSize = {16, 6, 10},
                .trigger = true,
                .name = "fence",
                .stumbles = {{ST::Normal, SH::Center, SV::Middle, "fence"}}},
        // Layers whose solids the runner never stumbles on.
        HitCase{.label = "KeepOnHelmetIgnored", .layer = -2}, HitCase{.label = "SolidOnDefaultIgnored", .layer = 0}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.label); });

// An active board changes which event follows the water contact: OnJumpIfHitByTrain fires in place
// of OnFallIntoWater. The critical hit is still reported, so its listeners cannot take it as proof
// that the runner fell in.
TEST_F(CharacterWorld, WaterWithTheBoardJumpsInsteadAndStillReportsTheHit) {
    ActivateBoard();
    int jumpInstead = 0, fell = 0;
    auto s1 = character->OnJumpIfHitByTrain.Subscribe([&] { ++jumpInstead; });
    auto s2 = character->OnFallIntoWater.Subscribe([&] { ++fell; });
    engine::BoxCollider* water = MakeBox("water", "FallIntoWater", kObstacle, {0, 1, 100}, {16, 2, 40}, true);
    character->OnCharacterColliderEnter(*water);
    EXPECT_EQ(jumpInstead, 1);
    EXPECT_EQ(fell, 0);
    EXPECT_EQ(criticals, std::vector<CHT>{CHT::FallIntoWater});
}

// On layer 0 a tagged trigger is only noted on entry, without a stumble. The pass is reported on
// exit, and only if the runner's lane still fits.
TEST_F(CharacterWorld, ATriggerOnDefaultRemembersThePassedObstacle) {
    std::vector<Character::ObstacleType> passed;
    int rollGuards = 0;
    auto s1 = character->OnPassedObstacle.Subscribe([&](Character::ObstacleType t) { passed.push_back(t); });
    auto s2 = character->OnRollGuard.Subscribe([&] { ++rollGuards; });
    engine::BoxCollider* volume = MakeBox("roll", "RollBarrier", 0, {0, 5, 100}, {16, 10, 10}, true);
    character->OnCharacterColliderEnter(*volume);
    EXPECT_TRUE(stumbles.empty());
    EXPECT_EQ(character->lastObstacleTriggerType, Character::ObstacleType::RollBarrier);
    // Leaving in another lane: the roll guard, but no pass.
    character->trackIndex = 2;
    // The volume covers x -8 to 8, which is lane 1, and trackIndex now says 2. The roll guard does
    // not depend on the lane, so it fires even though the pass is withheld.
    character->OnCharacterColliderExit(*volume);
    EXPECT_TRUE(passed.empty());
    EXPECT_EQ(rollGuards, 1);
    character->trackIndex = 1;
    character->OnCharacterColliderEnter(*volume);
    character->OnCharacterColliderExit(*volume);
    EXPECT_EQ(passed, std::vector<Character::ObstacleType>{Character::ObstacleType::RollBarrier});
}

// Exits have to work after the run has ended, otherwise a runner who stopped inside a volume would
// keep its flag set.
TEST_F(CharacterWorld, ContactsOutsideARunAreIgnoredButExitsAreAlwaysHandled) {
    engine::BoxCollider* tunnel = MakeBox("tunnel", "Railvane", 0, {0, 20, 100}, {60, 40, 300}, true);
    engine::BoxCollider* train = MakeBox("train", "HitTrain", kObstacle, {0, 15, 110}, {16, 30, 20});
    Place(0, 0, 97);
    character->OnCharacterColliderEnter(*tunnel);
    // Fatal on purpose: if the flag had never been set, the final check that it is cleared would
    // pass without proving anything.
    ASSERT_TRUE(character->isInsideRailvane);
    // The volume's top is at 20 + 40 / 2 = 40, and the expected limit lies 3 below it.
    EXPECT_FLOAT_EQ(character->railvaneMaxY, 37);
    game->IsInGame.SetValue(false);
    character->OnCharacterColliderEnter(*train);
    EXPECT_TRUE(stumbles.empty());
    EXPECT_TRUE(criticals.empty());
    character->OnCharacterColliderExit(*tunnel);
    EXPECT_FALSE(character->isInsideRailvane);
}

// The volumes span z -50 to 250 and 150 to 450, so the second is entered before the first is left.
// A plain flag cleared on each exit would drop out while the runner is still inside the second.
TEST_F(CharacterWorld, OverlappingVolumesStayEnteredUntilTheLastIsLeft) {
    engine::BoxCollider* a = MakeBox("a", "Railvane", 0, {0, 20, 100}, {60, 40, 300}, true);
    engine::BoxCollider* b = MakeBox("b", "Railvane", 0, {0, 20, 300}, {60, 40, 300}, true);
    character->OnCharacterColliderEnter(*a);
    character->OnCharacterColliderEnter(*b);
    character->OnCharacterColliderExit(*a);
    EXPECT_TRUE(character->isInsideRailvane);
    character->OnCharacterColliderExit(*b);
    EXPECT_FALSE(character->isInsideRailvane);
}

// The train and the runner's position are those of the HeadOnMiddle case, which gives a stumble
// and a critical hit. Their absence here is therefore due to stopColliding alone, while the
// underpass is still recorded.
TEST_F(CharacterWorld, WhileGlidingBackOnlyTheSpecialVolumesCount) {
    character->stopColliding = true;
    engine::BoxCollider* under = MakeBox("under", "Underpass", 0, {0, 20, 100}, {60, 40, 100}, true);
    engine::BoxCollider* train = MakeBox("train", "HitTrain", kObstacle, {0, 15, 110}, {16, 30, 20});
    Place(0, 0, 97);
    character->OnCharacterColliderEnter(*under);
    character->OnCharacterColliderEnter(*train);
    EXPECT_TRUE(character->isInsideUnderpass);
    EXPECT_TRUE(stumbles.empty());
    EXPECT_TRUE(criticals.empty());
}

// The one-way passage is the nearest lane to the volume's centre.
class OnewayLane : public CharacterWorld, public ::testing::WithParamInterface<std::tuple<float, int>> {};

TEST_P(OnewayLane, IsTheNearestLane) {
    const auto [centerX, lane] = GetParam();
    engine::BoxCollider* oneway = MakeBox("oneway", "OneWay", 0, {centerX, 10, 200}, {18, 20, 200}, true);
    character->OnCharacterColliderEnter(*oneway);
    EXPECT_TRUE(character->isInOneway);
    EXPECT_EQ(character->onewayId, lane);
}

// Lane centres are at x -20, 0 and 20. The values just off a centre catch truncation instead of
// rounding: -0.1 is lane position 0.995 and must give 1, and 19.9 is 1.995 and must give 2.
INSTANTIATE_TEST_SUITE_P(Centres, OnewayLane,
                         ::testing::Values(std::make_tuple(-20.0f, 0), std::make_tuple(-0.1f, 1),
                                           std::make_tuple(0.0f, 1), std::make_tuple(19.9f, 2),
                                           std::make_tuple(20.0f, 2)));

TEST_F(CharacterWorld, InsideAOneWayPassageLaneChangesAreRefusedWithASideStumble) {
    engine::BoxCollider* oneway = MakeBox("oneway", "OneWay", 0, {0, 10, 200}, {18, 20, 200}, true);
    character->OnCharacterColliderEnter(*oneway);
    // Away from the passage's lane: refused with a side stumble; within it: nothing happens.
    character->trackIndexTarget = 2;
    character->ChangeTrack(+1, 0.2f);
    // Must be fatal, since the next line reads element 0 and that is undefined on an empty vector.
    ASSERT_EQ(stumbles.size(), 1u);
    EXPECT_EQ(stumbles[0], (StumbleRecord{ST::Side, SH::Right, SV::Middle, "side"}));
    character->trackIndexTarget = 1;
    // Cleared so that the check below sees only what the second call reports.
    stumbles.clear();
    character->ChangeTrack(-1, 0.2f);
    EXPECT_TRUE(stumbles.empty());
    // Gives a lane change that was wrongly accepted time to show up in the lane index or in x.
    Step(20);
    EXPECT_EQ(character->trackIndex, 1);
    EXPECT_NEAR(Position().x, 0, 1e-3);
}

// A bound side of a one-way passage pushes the runner one lane inwards and holds it there.
class BoundSide : public CharacterWorld, public ::testing::WithParamInterface<std::tuple<const char*, int, int>> {};

TEST_P(BoundSide, PushesInwards) {
    const auto [tag, fromLane, toLane] = GetParam();
    SetLane(fromLane);
    Step(2);
    // The box is centred 1000 units ahead, so its near face is 950 away and the steps below never
    // run into it. The only contact is the direct call.
    engine::BoxCollider* side = MakeBox("side", tag, kObstacle, {Position().x, 15, Position().z + 1000}, {2, 30, 100});
    character->OnCharacterColliderEnter(*side);
    EXPECT_TRUE(character->forceToOneway);
    // The target lane changes within the call itself; trackIndex is checked only after the frames
    // in which the move is carried out.
    EXPECT_EQ(character->trackIndexTarget, toLane);
    EXPECT_TRUE(stumbles.empty());
    Step(20);
    EXPECT_EQ(character->trackIndex, toLane);
}

INSTANTIATE_TEST_SUITE_P(Sides, BoundSide,
                         ::testing::Values(std::make_tuple("HitLeftBoundSide", 0, 1),
                                           std::make_tuple("HitRightBoundSide", 2, 1)));

// The hold is set by hand here, standing for an earlier contact with a bound side. Leaving the
// only volume must clear it together with isInOneway, or the runner would stay tied to a passage
// it has left.
TEST_F(CharacterWorld, LeavingTheLastOneWayVolumeReleasesTheRunner) {
    engine::BoxCollider* oneway = MakeBox("oneway", "OneWay", 0, {0, 10, 200}, {18, 20, 200}, true);
    character->OnCharacterColliderEnter(*oneway);
    character->forceToOneway = true;
    character->OnCharacterColliderExit(*oneway);
    EXPECT_FALSE(character->isInOneway);
    EXPECT_FALSE(character->forceToOneway);
}

// Touchable objects and walls.
namespace {
// Counts its touches and returns true, so the test can tell one call from none or several.
class Touchable : public engine::Behaviour, public ITouchByCharacter {
public:
    int touches = 0;
    bool BeTouched() override {
        ++touches;
        return true;
    }
};
} // namespace

TEST_F(CharacterWorld, TouchablesAreTouchedAndWallsRemembered) {
    engine::BoxCollider* box = MakeBox("kick", "Untagged", kObstacle, {0, 5, 100}, {6, 10, 6}, true);
    auto* touchable = box->gameObject()->AddComponent<Touchable>();
    character->OnCharacterColliderEnter(*box);
    EXPECT_EQ(touchable->touches, 1);
    // A trigger with this tag and layer gives a Normal stumble in the OtherTrigger case, so the
    // touchable component is what prevents it here.
    EXPECT_TRUE(stumbles.empty());

    engine::GameObject* wallGo = engine::GameObject::Create("wall");
    wallGo->SetLayer(kObstacle);
    wallGo->AddComponent<TrackObject>();
    auto* wallBox = wallGo->AddComponent<engine::BoxCollider>();
    wallBox->isTrigger = true;
    wallBox->size = {10, 40, 400};
    // The wall spans x -15 to -5 and z 0 to 400. The runner placed later at x -5, z 150 is thus
    // right at its face and well within its length.
    wallGo->transform()->SetPosition({-10, 20, 200});
    auto* wall = wallGo->AddComponent<Wall>();
    wall->swipeDir = SwipeDir::Left;
    wall->bCollider = wallBox;
    character->OnCharacterColliderEnter(*wallBox);
    EXPECT_EQ(character->walls[0].get(), wall);
    EXPECT_EQ(wall->touchCount, 1);
    Place(-5, 0, 150);
    Step(1);
    EXPECT_EQ(character->CanWallWithSwipeDir(SwipeDir::Left), wall);
    // A remembered wall is offered only for a swipe in its own direction.
    EXPECT_EQ(character->CanWallWithSwipeDir(SwipeDir::Right), nullptr);
    // Disabled by hand so that the reset has something to restore: ResetWalls must enable the
    // collider again as well as forget the wall.
    wallBox->SetEnabled(false);
    character->ResetWalls();
    EXPECT_TRUE(wallBox->enabled());
    EXPECT_EQ(character->walls[0].get(), nullptr);
}

// Running into obstacles through the physics contacts.
TEST_F(CharacterWorld, RunningHeadOnIntoATrainStumblesAndKills) {
    // From here on the contacts come from physics while the driver moves the runner, not from
    // direct calls.
    RunFixtureScene::AddObstacle(1, 80, {16, 30, 40}, "HitTrain");
    const int frames = FramesUntil([&] { return !criticals.empty(); }, 120);
    // FramesUntil returns -1 when it runs out of frames, so this fails if the crash never came.
    ASSERT_GE(frames, 0);
    EXPECT_EQ(criticals, std::vector<CHT>{CHT::Train});
    ASSERT_EQ(stumbles.size(), 1u);
    EXPECT_EQ(stumbles[0], (StumbleRecord{ST::Normal, SH::Center, SV::Middle, "HitTrain"}));
    EXPECT_LT(Position().z, 80);
}

// Pressed against a train whose contact came while hits were ignored: held in place, the runner is judged again
// and crashes rather than standing there for good.
TEST_F(CharacterWorld, ARunnerHeldAgainstAnObstacleIsJudgedAgain) {
    RunFixtureScene::AddObstacle(1, 80, {16, 30, 40}, "HitTrain");
    // Set before the runner arrives, so that the contact's enter event comes while hits are
    // ignored.
    character->stopColliding = true;
    float z = -1;
    ASSERT_GE(FramesUntil(
                  [&] {
                      // Compares z with the previous frame's value. A free runner at speed 110
                      // covers far more than 0.01 in a frame, so a smaller change means it is
                      // blocked.
                      const bool held = std::fabs(Position().z - z) < 0.01f;
                      z = Position().z;
                      return held;
                  },
                  120),
              0);
    EXPECT_TRUE(criticals.empty());
    character->stopColliding = false;
    // The runner is already touching the train, so no new enter event can be relied on. The crash
    // has to come from the check made after kBlockedFramesBeforeRecheck blocked frames; 2 more are
    // allowed as slack.
    ASSERT_GE(FramesUntil([&] { return !criticals.empty(); }, Character::kBlockedFramesBeforeRecheck + 2), 0);
    EXPECT_EQ(criticals, std::vector<CHT>{CHT::Train});
    EXPECT_LT(Position().z, 80);
}

TEST_F(CharacterWorld, ChangingLanesIntoTheSideOfATrainBouncesBack) {
    RunFixtureScene::AddObstacle(0, 30, {16, 30, 400}, "HitTrain");
    // Brings the runner alongside the long train first, so that the lane change meets its side and
    // not its front.
    Step(30);
    character->ChangeTrack(-1, kLaneLengthForTests / 110);
    const int frames = FramesUntil([&] { return !stumbles.empty(); }, 60);
    ASSERT_GE(frames, 0);
    // The runner moves left but hits the train's right side, as in the SideGraze case.
    EXPECT_EQ(stumbles[0].horizontal, SH::Right);
    EXPECT_TRUE(criticals.empty());
    // The count is not needed: if the move never ended, the lane and position checks below are the
    // ones to tell.
    FramesUntil([&] { return character->trackMovement == 0; }, 120);
    EXPECT_EQ(character->trackIndex, 1);
    Step(2);
    EXPECT_NEAR(Position().x, 0, 0.5f);
}
