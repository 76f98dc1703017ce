// The runner's motion: lane changes, jumps, rolls, stumbles, checkpoints and the per-run reset.

#include "CharacterFixture.h"

#include "engine/Log.h"
#include "engine/physics/CharacterController.h"
#include "world/Track.h"
#include "world/TrackPiece.h"

#include <cmath>

using namespace chartest;
using engine::Vector3;

namespace {
// Drives the runner frame by frame and reads back its state. The tests share a fixture with the
// character, a driver that holds speed and gravity, and a list of recorded stumbles; they give a
// command, step until a predicate holds, then compare positions and frame counts with values
// worked out at 60 frames a second. Lanes are indexed 0 to 2 and lie at x -20, 0 and 20. The
// position trails the lane state by a frame, so some tests step a little further before reading
// it. The tutorial glide tests register a piece with checkpoints before the glide starts.
constexpr float kLaneLength = 30; // the running state's lane-change length
}

// A lane change lasts the lane-change length divided by the speed; the runner follows one frame later.
class LaneChangeTiming : public CharacterWorld, public ::testing::WithParamInterface<float> {};

TEST_P(LaneChangeTiming, ReachesTheNextLaneInTheGivenTime) {
    const float speed = GetParam();
    driver->speed = speed;
    ASSERT_NEAR(Position().x, 0, 1e-3);
    // At speed 110 the move takes 30 / 110 = 0.273 s, or 16.4 frames, which rounds up to 17 and
    // becomes 18 with the trailing frame. At 220 the same sum gives 9 + 1 = 10. The two frames of
    // slack below allow for the rounding.
    const int expected = static_cast<int>(std::ceil(kLaneLength / speed * 60.0f)) + 1;
    character->ChangeTrack(-1, kLaneLength / speed);
    EXPECT_EQ(character->trackIndexTarget, 0);
    const int frames = FramesUntil([&] { return std::fabs(Position().x + 20) < 1e-3f; }, 120);
    ASSERT_GE(frames, 0);
    EXPECT_LE(frames, expected);
    EXPECT_GE(frames, expected - 2);
    EXPECT_EQ(character->trackIndex, 0);
    EXPECT_EQ(character->trackMovement, 0);
    EXPECT_NEAR(character->characterRotation, 0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Speeds, LaneChangeTiming, ::testing::Values(110.0f, 220.0f));

TEST_F(CharacterWorld, HalfWayThroughALaneChangeTheRunnerLeansAndIsBetweenLanes) {
    std::vector<Character::OnChangeTrackDirection> directions;
    auto sub =
        character->OnChangeTrack.Subscribe([&](Character::OnChangeTrackDirection d) { directions.push_back(d); });
    character->ChangeTrack(+1, kLaneLength / 110);
    // Nine frames are 0.15 s of a 0.273 s move, so the fractional index should be near 1.5 on its
    // way from lane 1 to lane 2.
    Step(9);
    EXPECT_GT(character->trackIndexPosition, 1.3f);
    EXPECT_LT(character->trackIndexPosition, 1.7f);
    EXPECT_GT(character->characterRotation, 30);
    EXPECT_EQ(character->trackMovement, 1);
    EXPECT_EQ(directions, std::vector<Character::OnChangeTrackDirection>{Character::OnChangeTrackDirection::Right});
}

TEST_F(CharacterWorld, ASecondSwipeTheSameWayIsQueuedAndChainsWithoutStopping) {
    SetLane(0);
    Step(2);
    const float duration = kLaneLength / 110;
    character->ChangeTrack(+1, duration);
    Step(3);
    // This request arrives while the first move is still under way, so it is held in
    // trackMovementNext and leaves the current move alone.
    character->ChangeTrack(+1, duration);
    EXPECT_EQ(character->trackMovementNext, 1);
    bool settledBetween = false;
    const int frames = FramesUntil(
        [&] {
            // The predicate runs between frames, so it also serves as a probe: a runner at rest in
            // lane 1 would show that the queued move did not follow on directly.
            if (character->trackMovement == 0 && character->trackIndex == 1) settledBetween = true;
            return character->trackIndex == 2 && character->trackMovement == 0;
        },
        120);
    EXPECT_GE(frames, 0);
    EXPECT_FALSE(settledBetween);
    Step(2);
    EXPECT_NEAR(Position().x, 20, 1e-3);
}

TEST_F(CharacterWorld, ASwipeBackReversesAtOnceFromTheFractionalPosition) {
    const float duration = kLaneLength / 110;
    character->ChangeTrack(+1, duration);
    Step(6);
    const float reachedAt = character->trackIndexPosition;
    // The way back is timed from this value, so the test needs real progress first. Six frames are
    // 0.1 s of 0.273 s, which puts the index near 1.37.
    ASSERT_GT(reachedAt, 1.1f);
    character->ChangeTrack(-1, duration);
    EXPECT_EQ(character->trackIndexTarget, 1);
    EXPECT_EQ(character->trackMovement, -1);
    const int frames = FramesUntil([&] { return character->trackMovement == 0; }, 120);
    // Back over the part already covered only (the move ends the frame after its tween).
    EXPECT_LE(frames, static_cast<int>(std::ceil((reachedAt - 1) * duration * 60)) + 2);
    EXPECT_EQ(character->trackIndex, 1);
    Step(2);
    EXPECT_NEAR(Position().x, 0, 1e-3);
}

// Past the outer lanes the move is refused with a side stumble; the direction stays set until the next move.
class EdgeStumble : public CharacterWorld,
                    public ::testing::WithParamInterface<std::tuple<int, int, Character::StumbleHorizontalHit>> {};

TEST_P(EdgeStumble, RefusesTheMoveWithASideStumble) {
    const auto [lane, movement, side] = GetParam();
    SetLane(lane);
    Step(2);
    const float x = Position().x;
    character->ChangeTrack(movement, kLaneLength / 110);
    // Twenty frames outlast a whole lane change at this speed, so an unchanged x afterwards means
    // that the move was refused and not merely late.
    Step(20);
    ASSERT_EQ(stumbles.size(), 1u);
    EXPECT_EQ(stumbles[0],
              (StumbleRecord{Character::StumbleType::Side, side, Character::StumbleVerticalHit::Middle, "side"}));
    EXPECT_NEAR(Position().x, x, 1e-3);
    EXPECT_EQ(character->trackIndex, lane);
    // A non-zero trackMovement is therefore no proof that a lane change is in progress.
    EXPECT_EQ(character->trackMovement, movement);
    EXPECT_TRUE(character->isStumbling);
}

INSTANTIATE_TEST_SUITE_P(OuterLanes, EdgeStumble,
                         ::testing::Values(std::make_tuple(2, +1, Character::StumbleHorizontalHit::Right),
                                           std::make_tuple(0, -1, Character::StumbleHorizontalHit::Left)));

TEST_F(CharacterWorld, APlainJumpPeaksAtTheJumpHeightAndLandsAfterItsFlightTime) {
    int jumps = 0, landings = 0;
    auto s1 = character->OnJump.Subscribe([&] { ++jumps; });
    auto s2 = character->OnLanding.Subscribe([&](engine::Transform*) { ++landings; });
    const float y0 = Position().y;
    character->Jump();
    EXPECT_TRUE(character->isJumping);
    // The take-off speed follows from the height: sqrt(2 * height * gravity) with 20 and 200 is
    // sqrt(8000), about 89.4.
    EXPECT_NEAR(character->verticalSpeed, std::sqrt(2 * 20 * 200.0f), 1e-3);
    float peak = y0;
    const int frames = FramesUntil(
        [&] {
            // The highest point falls between two frames in mid-flight, so it is collected while
            // waiting; the tolerance of 1 below covers the sampling.
            peak = std::max(peak, Position().y);
            return landings > 0;
        },
        200);
    // Flight time 2 v / g = 0.894 s.
    EXPECT_NEAR(frames, 54, 3);
    EXPECT_NEAR(peak - y0, 20, 1.0f);
    EXPECT_EQ(jumps, 1);
    EXPECT_FALSE(character->isJumping);
    EXPECT_TRUE(character->IsGrounded.Value());
}

// Just off an edge a jump is still allowed down to the tolerance; below it the jump waits for the ground.
class EdgeJump : public CharacterWorld, public ::testing::WithParamInterface<std::tuple<float, bool>> {};

TEST_P(EdgeJump, JumpsAtOnceOrWhenLanding) {
    const auto [speed, immediate] = GetParam();
    int jumps = 0;
    auto sub = character->OnJump.Subscribe([&] { ++jumps; });
    Place(0, 15, Position().z);
    // One step lets the controller notice that it has left the ground; the speed is set after it
    // so that gravity cannot shift the value before the jump.
    Step(1);
    ASSERT_FALSE(character->characterController->isGrounded());
    character->verticalSpeed = speed;
    character->Jump();
    EXPECT_EQ(jumps, immediate ? 1 : 0);
    // A jump that comes too late is remembered in inAirJump, and landing turns it into a real jump
    // and clears the flag.
    EXPECT_EQ(character->inAirJump, !immediate);
    if (!immediate) {
        const int frames = FramesUntil([&] { return jumps > 0; }, 120);
        EXPECT_GE(frames, 0);
        EXPECT_FALSE(character->inAirJump);
        EXPECT_TRUE(character->isJumping);
    }
}

// The two speeds sit on either side of a tolerance between -31 and -29, so a changed limit shows
// up in one of the rows.
INSTANTIATE_TEST_SUITE_P(Tolerance, EdgeJump,
                         ::testing::Values(std::make_tuple(-29.0f, true), std::make_tuple(-31.0f, false)));

TEST_F(CharacterWorld, AJumpInsideAnUnderpassIsRefused) {
    character->isInsideUnderpass = true;
    character->Jump();
    EXPECT_FALSE(character->isJumping);
    // Both flags stay clear: the jump is dropped, not kept for the next landing as a late jump off
    // an edge would be.
    EXPECT_FALSE(character->inAirJump);
}

TEST_F(CharacterWorld, ARollSqueezesBothVolumesUntilItEnds) {
    auto* cc = character->characterController.get();
    auto* body = character->characterCollider.get();
    int rolls = 0;
    auto sub = character->OnRoll.Subscribe([&] { ++rolls; });
    character->Roll();
    character->Roll(); // a second roll does nothing
    EXPECT_EQ(rolls, 1);
    EXPECT_TRUE(character->isRolling);
    // The controller's lower end stays at 0 in both poses: 2 - 4 / 2 while rolling and 6 - 12 / 2
    // when upright. Changing a height without its center would lift or sink the runner.
    EXPECT_FLOAT_EQ(cc->height, 4);
    EXPECT_EQ(cc->center, (Vector3{0, 2, 0}));
    EXPECT_FLOAT_EQ(body->height, 4);
    // The body volume is lifted off the ground during a roll: it spans 4 - 2 = 2 to 4 + 2 = 6,
    // against 0 to 14 when upright.
    EXPECT_EQ(body->center, (Vector3{0, 4, 0}));
    Step(5);
    character->EndRoll();
    EXPECT_FALSE(character->isRolling);
    EXPECT_FLOAT_EQ(cc->height, 12);
    EXPECT_EQ(cc->center, (Vector3{0, 6, 0}));
    EXPECT_FLOAT_EQ(body->height, 14);
    EXPECT_EQ(body->center, (Vector3{0, 7, 0}));
}

// A roll in the air pulls the runner down as fast as a jump goes up (faster in a height transition).
class AirRoll : public CharacterWorld, public ::testing::WithParamInterface<std::tuple<bool, float>> {};

TEST_P(AirRoll, SetsTheDownwardSpeed) {
    const auto [transition, expected] = GetParam();
    running->transitionFromHeight = transition;
    character->Jump();
    // After five frames the runner is still rising at about 89.4 - 200 * 5 / 60 = 72.8, so the
    // roll has to replace the upward speed, not just add to the fall.
    Step(5);
    character->Roll();
    EXPECT_NEAR(character->verticalSpeed, expected, 1e-2);
    const int frames = FramesUntil([&] { return character->characterController->isGrounded(); }, 60);
    EXPECT_GE(frames, 0);
    // The runner is roughly 7 units up, which takes about 5 frames at 89 a second; a normal jump
    // would need some 49 more frames to come down.
    EXPECT_LT(frames, 15);
}

INSTANTIATE_TEST_SUITE_P(Transitions, AirRoll,
                         ::testing::Values(std::make_tuple(false, -std::sqrt(2 * 20 * 200.0f)),
                                           std::make_tuple(true, -250.0f)));

TEST_F(CharacterWorld, ASuperShoesJumpRaisesNoJumpEventAndFallsFromRestAtItsEnd) {
    int jumps = 0;
    auto sub = character->OnJump.Subscribe([&] { ++jumps; });
    character->superSneakersJumpCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // This flag sends Jump down the curve-driven path, which fills superShoesJump and skips
    // OnJump.
    character->isJumpingHigher = true;
    character->Jump();
    ASSERT_TRUE(character->superShoesJump.has_value());
    EXPECT_EQ(jumps, 0);
    // Copied now because superShoesJump is emptied when the jump ends, and the end position is
    // still needed for the check after the loop.
    const float zEnd = character->superShoesJump->z_end;
    EXPECT_NEAR(zEnd - character->superShoesJump->z_start, 0.5f * character->JumpLength(110, 40), 1e-2);
    float peak = 0;
    FramesUntil(
        [&] {
            peak = std::max(peak, Position().y);
            return !character->superShoesJump.has_value();
        },
        200);
    EXPECT_NEAR(peak, 40, 2.5f);
    EXPECT_GE(character->rolePosZ, zEnd);
    EXPECT_LE(character->verticalSpeed, 0);
    // The fall starts again from rest: one frame of gravity is 200 / 60 = 3.3, well inside this
    // limit, whereas a speed carried over from take-off would not be.
    EXPECT_GT(character->verticalSpeed, -10);
}

TEST_F(CharacterWorld, ARestartLeavesTheRunnerStumblingUntilTheDecayEnds) {
    character->stumbleDecayTime = 0.5f;
    // Starting in an outer lane makes the return to lane 1 visible. The decay of 0.5 s above gives
    // the 30 frames expected at the end.
    SetLane(2);
    character->Restart();
    EXPECT_EQ(character->trackIndex, 1);
    EXPECT_EQ(character->onewayId, -1);
    EXPECT_FLOAT_EQ(character->jumpHeight, character->jumpHeightNormal);
    EXPECT_TRUE(character->isStumbling);
    const int frames = FramesUntil([&] { return !character->isStumbling; }, 120);
    EXPECT_NEAR(frames, 30, 2);
}

TEST_F(CharacterWorld, AFallBelowTheWorldIsPutBack) {
    // Without gravity no fall is mixed into the frame, so the corrected height can be compared
    // exactly.
    driver->applyGravity = false;
    character->characterController->SetEnabled(false);
    character->transform()->SetPosition({0, -250, 10});
    Step(1);
    EXPECT_FLOAT_EQ(Position().y, -199);
}

// The checkpoint glide: the controller and contacts are off during it and back on at its end, also when the
// glide is stopped before its end.
class CheckpointGlide : public CharacterWorld {
protected:
    void SetUpTutorialPiece() {
        engine::GameObject* pieceGo = engine::GameObject::Create("TutorialPiece");
        auto* piece = pieceGo->AddComponent<TrackPiece>();
        piece->trackPieceType = TrackPieceType::Tutorial;
        // The first number of a checkpoint is a height and the second a z measured from the piece.
        // This piece stands at z 0, so here they are world positions.
        piece->CheckPoints = {{0, 10}, {0, 50}, {0, 90}};
        track->activeTrackPieces.emplace_back(piece);
        track->SetIsRunningOnTutorialTrack(true);
    }
};

TEST_F(CheckpointGlide, GlidesBackToTheLastCheckpointAndRestoresAtItsEnd) {
    SetUpTutorialPiece();
    Step(30);
    // The two asserts place the runner between the checkpoints at 50 and 90, which makes 50 the
    // last one passed and the place to return to.
    ASSERT_GT(character->rolePosZ, 60);
    ASSERT_LT(character->rolePosZ, 90);
    SetLane(2);
    float announced = 0;
    int started = 0;
    auto s1 = character->OnTutorialMoveBackToCheckPoint.Subscribe([&](float t) { announced = t; });
    auto s2 = character->OnTutorialStartFromCheckPoint.Subscribe([&] { ++started; });
    // A standing driver keeps the runner at the checkpoint once the glide is over; otherwise the
    // remaining frames would carry it past 50.
    driver->speed = 0;
    driver->applyGravity = false;
    character->SetBackToCheckPoint(0.5f);
    EXPECT_FLOAT_EQ(announced, 0.5f);
    EXPECT_TRUE(character->stopColliding);
    EXPECT_FALSE(character->characterController->enabled());
    // The lane index changes at once, while the sideways position gets there in the course of the
    // glide.
    EXPECT_EQ(character->trackIndex, 1);
    // Forty frames cover the 30 of a 0.5 s glide with room for the end handling.
    Step(40);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(character->stopColliding);
    EXPECT_TRUE(character->characterController->enabled());
    EXPECT_NEAR(character->rolePosZ, 50, 1e-2);
    EXPECT_NEAR(Position().x, 0, 1e-2);
}

// Stopping the character's routines (a forced lane move, a revive, the end of the run) mid-glide.
class CutGlide : public CheckpointGlide, public ::testing::WithParamInterface<int> {};

TEST_P(CutGlide, StillRestoresTheControllerAndContacts) {
    SetUpTutorialPiece();
    Step(40);
    driver->applyGravity = false;
    character->SetBackToCheckPoint(1.0f);
    // Ten of the glide's 60 frames have passed, so whatever turns the contacts back on below comes
    // from the stop and not from a normal end.
    Step(10);
    ASSERT_TRUE(character->stopColliding);
    switch (GetParam()) {
    case 0:
        character->ForceChangeTrack(+1, 0.2f, true);
        break;
    case 1:
        character->StopAllRoutines();
        break;
    case 2:
        // Here the glide is cut indirectly, through a change of the game's state instead of a call
        // on the character.
        game->IsInGame.SetValue(false);
        break;
    }
    Step(2);
    EXPECT_FALSE(character->stopColliding);
    EXPECT_TRUE(character->characterController->enabled());
}

INSTANTIATE_TEST_SUITE_P(Stops, CutGlide, ::testing::Values(0, 1, 2));

TEST_F(CheckpointGlide, AnEndedGlideDoesNotUndoALaterOne) {
    SetUpTutorialPiece();
    Step(40);
    driver->applyGravity = false;
    character->SetBackToCheckPoint(0.1f);
    // The first glide lasts 6 frames, so it has ended by now. The second is still running five
    // frames later, and leftover end handling from the first would wrongly switch the controller
    // on.
    Step(20);
    character->SetBackToCheckPoint(1.0f);
    Step(5);
    EXPECT_TRUE(character->stopColliding);
    EXPECT_FALSE(character->characterController->enabled());
}

TEST_F(CheckpointGlide, JumpsAheadToTheNextCheckpoint) {
    engine::GameObject* pieceGo = engine::GameObject::Create("Piece");
    pieceGo->transform()->SetPosition({0, 0, 1000});
    auto* piece = pieceGo->AddComponent<TrackPiece>();
    // Offsets are added to the piece's z of 1000, giving 1020 and 1200. From 900 both lie ahead
    // and the nearer one is taken, with its height of 6.
    piece->CheckPoints = {{6, 20}, {0, 200}};
    track->activeTrackPieces.emplace_back(piece);
    character->rolePosZ = 900;
    SetLane(0);
    character->SetFrontToCheckPoint();
    EXPECT_FLOAT_EQ(character->rolePosZ, 1020);
    EXPECT_EQ(character->trackIndex, 1);
    EXPECT_EQ(Position(), (Vector3{0, 6, 1020}));
    EXPECT_EQ(camera->CurrentFollowMode, CameraFollowMode::Normal);

    // Nothing ahead: nothing happens.
    character->rolePosZ = 5000;
    character->SetFrontToCheckPoint();
    EXPECT_FLOAT_EQ(character->rolePosZ, 5000);
}

TEST_F(CharacterWorld, ADesignerZeroThatTheRunDividesByIsReplacedAndReported) {
    const int warnings = engine::Log::WarningCount();
    engine::GameObject* go = engine::GameObject::Create("Other");
    // The object stays inactive while the zeros are written, so that activation finds them in
    // place and can replace them.
    go->SetActive(false);
    auto* other = go->AddComponent<Character>();
    other->gravity = 0;
    other->superShoesJumpApexRatio = 0;
    go->SetActive(true);
    EXPECT_GT(other->gravity, 0);
    EXPECT_GT(other->superShoesJumpApexRatio, 0);
    EXPECT_TRUE(std::isfinite(other->JumpLength(110, 20)));
    // The count is compared with its earlier value because it keeps running; each of the two zeros
    // adds one warning.
    EXPECT_EQ(engine::Log::WarningCount(), warnings + 2);
}

TEST_F(CharacterWorld, ATrackAboveHeightZeroIsReportedOnceAndItsHeightIgnored) {
    engine::GameObject* trackGo = engine::GameObject::Create("RaisedTrack");
    trackGo->SetActive(false);
    engine::GameObject* left = engine::GameObject::Create("Left", trackGo->transform());
    left->transform()->SetPosition({-20, 5, 0});
    engine::GameObject* right = engine::GameObject::Create("Right", trackGo->transform());
    right->transform()->SetPosition({20, 5, 0});
    auto* raised = trackGo->AddComponent<Track>();
    raised->trackLeft = left->transform();
    raised->trackRight = right->transform();
    track->currentTrack = raised;
    int reports = 0;
    const int id = engine::Log::Subscribe([&](const engine::LogEntry& e) {
        // The filter lets other log entries pass uncounted. Thirty frames on the raised track must
        // give a single report, not one for each frame.
        if (e.message.find("height 0") != std::string::npos) ++reports;
    });
    const float y = Position().y;
    Step(30);
    // The callback holds a reference to the local counter, so it must be removed before the test
    // returns.
    engine::Log::Unsubscribe(id);
    EXPECT_EQ(reports, 1);
    EXPECT_NEAR(Position().y, y, 0.2f);
    EXPECT_NEAR(Position().x, 0, 1e-3);
}
