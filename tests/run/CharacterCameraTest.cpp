// The run camera: sideways clamps, the height cap, the shake, and the mode transitions.

#include "run/CharacterCamera.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/render/Camera.h"
#include "run/CameraCulling.h"
#include "run/CameraShakeController.h"
#include "run/CameraWobbleController.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

using engine::Quaternion;
using engine::Vector3;

namespace {

// Presets built without a range get 20 to either side, which is what the clamp tests below count
// on.
CameraConfig Config(Vector3 position, Vector3 lookAt, float fov, engine::Vector2 clamp = {-20, 20}) {
    CameraConfig c;
    c.PositionOffset = position;
    c.LookAtOffset = lookAt;
    c.cameraFOV = fov;
    c.CameraClamp = clamp;
    return c;
}

// A camera on a bare rig with hand-made presets. Each of the other presets differs from the normal
// one in height and, except for the tunnel, in field of view, so a single number tells which
// preset, or how much of a blend, is in force.
class CameraWorld : public ::testing::Test {
protected:
    void SetUp() override {
        eng = std::make_unique<engine::Engine>();
        engine::GameObject* rig = engine::GameObject::Create("Rig");
        engine::GameObject* go = engine::GameObject::Create("Main Camera", rig->transform());
        go->SetTag("MainCamera");
        cam = go->AddComponent<engine::Camera>();
        shake = go->AddComponent<CameraShakeController>();
        camera = go->AddComponent<CharacterCamera>();
        auto& presets = camera->currentCameraFollowPlayerConfig;
        presets.NormalConfig = Config({0, 30, -40}, {0, 10, 40}, 27);
        presets.FlyingConfig = Config({0, 50, -60}, {0, 0, 40}, 36);
        presets.SpringConfig = Config({0, 60, -70}, {0, 0, 40}, 30);
        presets.OverdriveConfig = Config({0, 20, -50}, {0, 10, 50}, 31.5f);
        presets.WallConfig = Config({0, 35, -45}, {0, 10, 40}, 28);
        presets.TunnelCenterConfig = Config({0, 20, -30}, {0, 10, 40}, 27);
        camera->FOVBlendSpeed = 1000; // the field of view follows at once in these tests
        // Comes after the presets are filled in, because the reset places the camera by the normal
        // one.
        camera->ResetCamera({0, 0, 0}, Quaternion::identity(), true);
    }
    void TearDown() override { eng.reset(); }

    // One frame of the running state's follow.
    void Follow(Vector3 p, bool heightBlending = false) {
        // The step comes first, since it sets the delta time passed on below. The camera is then
        // moved by hand, as no run is active here to do it.
        eng->Step();
        camera->UpdatePosition(p, Quaternion::identity(), engine::Time::deltaTime(), heightBlending);
    }
    Vector3 CameraPosition() const { return camera->transform()->position(); }

    std::unique_ptr<engine::Engine> eng;
    engine::Camera* cam = nullptr;
    CameraShakeController* shake = nullptr;
    CharacterCamera* camera = nullptr;
};

} // namespace

TEST_F(CameraWorld, ResetPlacesTheCameraBehindAndAboveTheRunner) {
    camera->ResetCamera({0, 0, 100}, Quaternion::identity(), true);
    EXPECT_EQ(camera->CurrentFollowMode, CameraFollowMode::Normal);
    // The offset is added to the runner's position: 0 + 30 in height and 100 - 40 = 60 in depth.
    EXPECT_EQ(CameraPosition(), (Vector3{0, 30, 60}));
    // The preset's 27 reaches the camera as 60, because the configured value is divided by the
    // reference aspect. By the same ratio the flying preset's 36 becomes 80.
    EXPECT_NEAR(cam->fieldOfView, 60, 1e-3);
    // Looking forward and down at the look-at point.
    const Vector3 forward = camera->transform()->forward();
    EXPECT_GT(forward.z, 0.8f);
    EXPECT_LT(forward.y, 0);
}

// The followed x is limited to the configured sideways range.
class CameraClamp : public CameraWorld, public ::testing::WithParamInterface<std::tuple<float, float>> {};

TEST_P(CameraClamp, LimitsTheFollowedX) {
    const auto [runnerX, followedX] = GetParam();
    // With smoothing off a single frame shows the clamp alone; with it on, the x approaches its
    // goal over many frames.
    camera->SmoothCameraHorizontalMovement = false;
    Follow({runnerX, 0, 10});
    EXPECT_FLOAT_EQ(camera->previousCharacterPosX, followedX);
    EXPECT_FLOAT_EQ(CameraPosition().x, followedX);
}

// One value beyond each end of the range from -20 to 20, and two within it that must pass
// unchanged.
INSTANTIATE_TEST_SUITE_P(Xs, CameraClamp,
                         ::testing::Values(std::make_tuple(-30.0f, -20.0f), std::make_tuple(25.0f, 20.0f),
                                           std::make_tuple(-10.0f, -10.0f), std::make_tuple(0.0f, 0.0f)));

TEST_F(CameraWorld, SmoothedSidewaysFollowSettlesOnTheClampedX) {
    // Smoothing is left as it is here, so the x gets 120 frames, or 2 s, to settle. It must come
    // to rest at the limit of -20 and not at the runner's -30.
    for (int i = 0; i < 120; ++i)
        Follow({-30, 0, 10});
    EXPECT_NEAR(camera->previousCharacterPosX, -20, 1e-2);
}

// A height limit of -1 leaves the height free; otherwise the followed height is capped.
class CameraHeightCap : public CameraWorld, public ::testing::WithParamInterface<std::tuple<float, float>> {};

// The cap acts on the followed height of the runner and not on the camera itself. With a limit of
// 35 the runner's 50 counts as 35, and the preset's offset of 30 puts the camera at 65.
TEST_P(CameraHeightCap, CapsTheFollowedHeight) {
    const auto [limit, followedY] = GetParam();
    camera->SetMaxCameraHeight(limit);
    Follow({0, 50, 10});
    EXPECT_FLOAT_EQ(camera->previousCharacterPosY, followedY);
    EXPECT_FLOAT_EQ(CameraPosition().y, followedY + 30);
}

INSTANTIATE_TEST_SUITE_P(Limits, CameraHeightCap,
                         ::testing::Values(std::make_tuple(-1.0f, 50.0f), std::make_tuple(35.0f, 35.0f)));

TEST_F(CameraWorld, ATransitionLiftsTheHeightLimit) {
    camera->SetMaxCameraHeight(35);
    camera->SetCameraTransition(CameraFollowMode::FlyUp, 1);
    EXPECT_FLOAT_EQ(camera->MaxCameraHeight, -1);
    // The transition has already lifted the limit, so it is set again to show that Revive lifts it
    // as well.
    camera->SetMaxCameraHeight(35);
    camera->Revive();
    EXPECT_FLOAT_EQ(camera->MaxCameraHeight, -1);
}

TEST_F(CameraWorld, AShakeStopsMovingTheCameraAfterItsLengthAndRestartsFromZero) {
    shake->ShakeIntensity = 1;
    shake->ShakeLength = 0.5f;
    Follow({0, 0, 10});
    // Taken after one follow without a shake. The runner then stays where he is, so a later
    // difference comes from the shake.
    const Vector3 rest = CameraPosition();
    shake->Shake();
    bool moved = false;
    // The 31 frames are one more than the 0.5 s of the shake, so the loop runs past its end.
    for (int i = 0; i < 31; ++i) {
        Follow({0, 0, 10});
        moved = moved || (CameraPosition() - rest).magnitude() > 1e-4f;
    }
    EXPECT_TRUE(moved);
    // The time is a share of the length and not a number of seconds: it ends at 1 although the
    // shake lasts 0.5 s.
    EXPECT_FLOAT_EQ(shake->AnimationTime, 1);
    Follow({0, 0, 10});
    EXPECT_LT((CameraPosition() - rest).magnitude(), 1e-5f);
    shake->Shake();
    // No frame has been stepped since the call, so Shake itself must have cleared the offset and
    // the time of the last run.
    EXPECT_EQ(shake->diff, Vector3::zero());
    EXPECT_FLOAT_EQ(shake->AnimationTime, 0);
}

// A timed transition blends to its preset over its time and then settles in its follow mode.
class TimedTransition
    : public CameraWorld,
      public ::testing::WithParamInterface<std::tuple<CameraFollowMode, CameraFollowMode, float, float>> {};

TEST_P(TimedTransition, BlendsAndSettles) {
    const auto [mode, settled, startFov, endFov] = GetParam();
    // These two modes lead back from flying, so a transition of one frame's length first brings
    // the camera to the flying preset.
    if (mode == CameraFollowMode::FlyDown || mode == CameraFollowMode::SpeedDown) {
        camera->SetCameraTransition(CameraFollowMode::FlyUp, 1.0f / 60.0f);
        for (int i = 0; i < 3; ++i)
            Follow({0, 0, 10});
    }
    // Makes sure that the blend starts where the table says; the half-way checks would mean little
    // otherwise.
    ASSERT_NEAR(camera->CurrentCameraConfig.cameraFOV, startFov, 0.5f);
    camera->SetCameraTransition(mode, 0.5f);
    // Fifteen frames are half of the 0.5 s, so the mode must still be the transition's own.
    for (int i = 0; i < 15; ++i)
        Follow({0, 0, 10});
    EXPECT_EQ(camera->CurrentFollowMode, mode);
    const float half = camera->CurrentCameraConfig.cameraFOV;
    // Half way, the value must have left the start without having reached the end. The margin of
    // 0.2 fits even the closest pair, 27 and 28, whose middle is 0.5 from both.
    EXPECT_GT(std::fabs(half - startFov), 0.2f);
    EXPECT_GT(std::fabs(half - endFov), 0.2f);
    // Brings the total to 31 frames, one past the end of the blend.
    for (int i = 0; i < 16; ++i)
        Follow({0, 0, 10});
    EXPECT_EQ(camera->CurrentFollowMode, settled);
    EXPECT_NEAR(camera->CurrentCameraConfig.cameraFOV, endFov, 0.5f);
    EXPECT_NEAR(cam->fieldOfView, endFov / CharacterCamera::ReferenceAspect, 1.5f);
}

// SpeedUp and WallUp also settle in Flying but keep the values of their own presets, 31.5 and 28,
// so the follow mode alone does not tell which preset is in force. SpeedDown starts at 36 because
// the test body reaches its starting point through FlyUp.
INSTANTIATE_TEST_SUITE_P(
    Modes, TimedTransition,
    ::testing::Values(std::make_tuple(CameraFollowMode::FlyUp, CameraFollowMode::Flying, 27.0f, 36.0f),
                      std::make_tuple(CameraFollowMode::SpeedUp, CameraFollowMode::Flying, 27.0f, 31.5f),
                      std::make_tuple(CameraFollowMode::WallUp, CameraFollowMode::Flying, 27.0f, 28.0f),
                      std::make_tuple(CameraFollowMode::FlyDown, CameraFollowMode::Normal, 36.0f, 27.0f),
                      std::make_tuple(CameraFollowMode::SpeedDown, CameraFollowMode::Normal, 36.0f, 27.0f)));

TEST_F(CameraWorld, ATransitionOfNoLengthEndsAtOnce) {
    // A length of 0 leaves no share of time to blend by, so the first follow must already give the
    // whole preset.
    camera->SetCameraTransition(CameraFollowMode::FlyUp, 0);
    Follow({0, 0, 10});
    EXPECT_EQ(camera->CurrentFollowMode, CameraFollowMode::Flying);
    EXPECT_NEAR(camera->CurrentCameraConfig.cameraFOV, 36, 1e-3);
}

TEST_F(CameraWorld, SpringDownBlendsBackToNormalByTheSpringProgressNotByTime) {
    // Takes the camera to the flying preset first, so the spring blend runs from 36 down to 27.
    camera->SetCameraTransition(CameraFollowMode::FlyUp, 1.0f / 60.0f);
    for (int i = 0; i < 3; ++i)
        Follow({0, 0, 10});
    // A straight line from 0 to 1 returns its input, so the blend equals the progress and the
    // expected values can be worked out by hand.
    camera->RailvaneSpringDownCameraBlending = engine::AnimationCurve::Linear(0, 0, 1, 1);
    // The length of 0.01 s is shorter than one frame. If time drove this mode, the thirty frames
    // below would have ended it.
    camera->SetCameraTransition(CameraFollowMode::SpringDown, 0.01f);
    for (int i = 0; i < 30; ++i)
        Follow({0, 0, 10});
    // Time alone moves nothing.
    EXPECT_EQ(camera->CurrentFollowMode, CameraFollowMode::SpringDown);
    EXPECT_NEAR(camera->CurrentCameraConfig.cameraFOV, 36, 1e-3);
    camera->SetCurrentSpringProgress(0.5f);
    Follow({0, 0, 10});
    // Half of the way from 36 to 27 is 31.5.
    EXPECT_NEAR(camera->CurrentCameraConfig.cameraFOV, 31.5f, 1e-3);
    camera->SetCurrentSpringProgress(1);
    Follow({0, 0, 10});
    EXPECT_NEAR(camera->CurrentCameraConfig.cameraFOV, 27, 1e-3);
    EXPECT_EQ(camera->CurrentFollowMode, CameraFollowMode::Normal);
    // The progress goes back to 0 at the end, so a later spring does not begin with a finished
    // value.
    EXPECT_FLOAT_EQ(camera->CurrentSpringProgress(), 0);
}

TEST_F(CameraWorld, SpringUpGoesOnIntoSpringDownAndThenNormal) {
    camera->RailvaneSpringUpCameraBlending = engine::AnimationCurve::Linear(0, 0, 1, 1);
    camera->RailvaneSpringDownCameraBlending = engine::AnimationCurve::Linear(0, 0, 1, 1);
    camera->RailvaneCameraSpringBlending = engine::AnimationCurve::Linear(0, 0, 1, 1);
    camera->SetCameraTransition(CameraFollowMode::SpringUp, 1);
    // Full progress ends the upward half within one frame. The camera then has the spring preset's
    // 30 and goes on into SpringDown by itself.
    camera->SetCurrentSpringProgress(1);
    Follow({0, 40, 10});
    EXPECT_EQ(camera->CurrentFollowMode, CameraFollowMode::SpringDown);
    EXPECT_NEAR(camera->CurrentCameraConfig.cameraFOV, 30, 1e-3);
    // Given anew for the downward half: the value that ended the first half did not carry the
    // camera through to Normal.
    camera->SetCurrentSpringProgress(1);
    Follow({0, 0, 10});
    EXPECT_EQ(camera->CurrentFollowMode, CameraFollowMode::Normal);
    EXPECT_NEAR(camera->CurrentCameraConfig.cameraFOV, 27, 1e-3);
}

TEST_F(CameraWorld, TheTunnelBlendReturnsToNormalAtItsEnd) {
    camera->TunnelCameraBlending = engine::AnimationCurve::Linear(0, 0, 1, 1);
    // Sets a limit so that its removal by the tunnel's start can be seen; the tunnel has its own
    // entry call beside SetCameraTransition.
    camera->SetMaxCameraHeight(35);
    camera->SetCameraToTunnleTransition();
    EXPECT_FLOAT_EQ(camera->MaxCameraHeight, -1);
    camera->SetCurrentTunnelProgress(0.5f);
    Follow({0, 0, 10});
    EXPECT_EQ(camera->CurrentFollowMode, CameraFollowMode::TunnelTransition);
    // Half way from the normal height of 30 to the tunnel's 20 is 25.
    EXPECT_NEAR(camera->CurrentCameraConfig.PositionOffset.y, 25, 1e-3);
    camera->SetCurrentTunnelProgress(1);
    Follow({0, 0, 10});
    EXPECT_EQ(camera->CurrentFollowMode, CameraFollowMode::Normal);
    // The end of the progress is not the tunnel pose: at 1 the height is back at 30 and the mode
    // is Normal.
    EXPECT_NEAR(camera->CurrentCameraConfig.PositionOffset.y, 30, 1e-3);
}

TEST_F(CameraWorld, TheStairDescentPassesTheMidConfigAndEndsNormal) {
    auto& settings = camera->RailvaneStairCameraSettings;
    // The middle pose has a height of 10, far from the normal 30, so passing through it is easy to
    // tell.
    settings.RailvaneDownCenterCameraConfig = Config({0, 10, -30}, {0, 5, 40}, 27);
    settings.DescendLookAtYoffsetAC = engine::AnimationCurve::Linear(0, 0, 1, 1);
    settings.DescendPositionYoffsetAC = engine::AnimationCurve::Linear(0, 0, 1, 1);
    camera->RailvaneEnterStairCameraBlending = engine::AnimationCurve::Linear(0, 0, 1, 1);
    camera->RailvanePostStairCameraBlending = engine::AnimationCurve::Linear(0, 0, 1, 1);
    camera->SetCameraTransition(CameraFollowMode::StairDown, 1);
    // One progress from 0 to 1 covers both the way into the middle pose and the way out. At 0.6
    // the height is exactly the middle pose's 10, and at 1 it is the normal 30 again.
    camera->SetRailvaneEnterCameraProgress(0.6f);
    Follow({0, 0, 10});
    EXPECT_NEAR(camera->CurrentCameraConfig.PositionOffset.y, 10, 1e-3);
    camera->SetRailvaneEnterCameraProgress(1);
    Follow({0, 0, 10});
    EXPECT_EQ(camera->CurrentFollowMode, CameraFollowMode::Normal);
    EXPECT_NEAR(camera->CurrentCameraConfig.PositionOffset.y, 30, 1e-3);
}

TEST_F(CameraWorld, TheMenuPoseIsTheOneCapturedAtWakeUp) {
    // Kept before the reset below moves the camera far away, so that returning to it is a real
    // change.
    const Vector3 menu = camera->topMenuCameraState.Position;
    camera->ResetCamera({0, 0, 500}, Quaternion::identity(), true);
    camera->SetCameraToTopMenu();
    EXPECT_EQ(camera->CurrentFollowMode, CameraFollowMode::TopMenu);
    EXPECT_EQ(CameraPosition(), menu);
    // In the menu mode the follow does not move the camera, even with the runner at a new place.
    Follow({0, 0, 900});
    EXPECT_EQ(CameraPosition(), menu);
}

TEST(CameraStateTest, AFieldOfViewChangeBelowTheThresholdIsNotPassedOn) {
    engine::Engine eng;
    engine::GameObject* go = engine::GameObject::Create("cam");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->fieldOfView = 60;
    CameraState state(cam);
    // The state was built from the camera at 60. A change of 0.005 is too small to be written
    // back, while the change of 1 below is.
    state.FieldOfView = 60.005f;
    state.ApplyToCamera(cam, go->transform());
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
    state.FieldOfView = 61;
    state.ApplyToCamera(cam, go->transform());
    EXPECT_FLOAT_EQ(cam->fieldOfView, 61);
}

// The full-screen fade: to the colour, held, back, then the component switches itself off.
TEST(CameraCullingTest, FadesInHoldsFadesOutAndSwitchesOff) {
    engine::Engine eng;
    engine::GameObject* go = engine::GameObject::Create("cam");
    auto* cam = go->AddComponent<engine::Camera>();
    auto* culling = go->AddComponent<CameraCulling>();
    EXPECT_FALSE(culling->enabled());
    culling->SetToAndThenBack(engine::Color::white(), 0.1f, 0.1f, 0.1f);
    EXPECT_TRUE(culling->enabled());
    EXPECT_EQ(cam->postEffect, culling->mat);
    // Begins with the state set by the call and then takes in changes only, so the list gives the
    // order of the phases whatever number of frames each lasts.
    std::vector<CameraCulling::FadeState> seen{culling->state};
    // Three phases of 0.1 s take about 18 frames; the limit of 40 ends the loop if the fade never
    // switches itself off.
    for (int i = 0; i < 40 && culling->enabled(); ++i) {
        eng.Step();
        if (seen.back() != culling->state) seen.push_back(culling->state);
    }
    EXPECT_FALSE(culling->enabled());
    // The effect is attached to the camera only for the length of the fade.
    EXPECT_EQ(cam->postEffect, nullptr);
    EXPECT_EQ(seen, (std::vector<CameraCulling::FadeState>{
                        CameraCulling::FadeState::FadeIn, CameraCulling::FadeState::White,
                        CameraCulling::FadeState::FadeOut, CameraCulling::FadeState::None}));
    // The component is switched off by now, and the distance must reach the camera all the same.
    culling->SetTransparentFXCullingDistance(300);
    EXPECT_FLOAT_EQ(cam->layerCullDistances[1], 300);
}

TEST(CameraCullingTest, ZeroFadeTimesAreReportedAndReplaced) {
    engine::Engine eng;
    engine::GameObject* go = engine::GameObject::Create("cam");
    // The object is inactive while it is put together, so the zero times are in place before its
    // activation looks at them.
    go->SetActive(false);
    go->AddComponent<engine::Camera>();
    auto* culling = go->AddComponent<CameraCulling>();
    culling->fadeup = 0;
    culling->defaultFadeData.onDuration = 0;
    const int warnings = engine::Log::WarningCount();
    go->SetActive(true);
    EXPECT_GT(culling->fadeup, 0);
    EXPECT_GT(culling->defaultFadeData.onDuration, 0);
    // One warning for each of the two zero fields, and no others.
    EXPECT_EQ(engine::Log::WarningCount(), warnings + 2);
    // Zero times given with the call get past the replaced defaults. The fade must still finish
    // within ten frames, and its factor must not become infinite or NaN through a division by
    // zero.
    culling->SetToAndThenBack(engine::Color::black(), 0, 0, 0);
    for (int i = 0; i < 10; ++i)
        eng.Step();
    EXPECT_FALSE(culling->enabled());
    EXPECT_TRUE(std::isfinite(culling->factor));
}

// The scene's camera as authored: its blend curves move it into the tunnel and stair poses and back.
class AuthoredCamera : public ::testing::Test {
protected:
    void SetUp() override {
        eng = std::make_unique<engine::Engine>();
        // Uses the template's own curves and presets, so the tests below take their expected
        // values from the camera itself instead of fixed numbers.
        rig = engine::Instantiate(engine::Assets::LoadTemplate("templates/run/RunCamera"));
        ASSERT_NE(rig, nullptr);
        camera = rig->GetComponentInChildren<CharacterCamera>();
        ASSERT_NE(camera, nullptr);
        // The field of view follows at once, as in CameraWorld.
        camera->FOVBlendSpeed = 1000;
        camera->ResetCamera({0, 0, 0}, Quaternion::identity(), true);
    }
    void TearDown() override { eng.reset(); }
    void Follow() {
        eng->Step();
        // The runner stays at the origin, so only the blends change the camera's offset. Height
        // blending is on here, while CameraWorld leaves it off by default.
        camera->UpdatePosition({0, 0, 0}, Quaternion::identity(), engine::Time::deltaTime(), true);
    }
    float HeightOffset() const { return camera->CurrentCameraConfig.PositionOffset.y; }

    std::unique_ptr<engine::Engine> eng;
    engine::GameObject* rig = nullptr;
    CharacterCamera* camera = nullptr;
};

TEST_F(AuthoredCamera, TheRigCarriesTheIntroPan) {
    auto* anim = camera->Animation();
    ASSERT_NE(anim, nullptr);
    engine::AnimationState* pan = anim->GetState("startPan");
    ASSERT_NE(pan, nullptr);
    EXPECT_GT(pan->length(), 0.5f);
    // A static switch that outlasts this test, so the last line turns it off again. The ASSERTs,
    // which could leave the test early, all stand before it.
    engine::AnimationSystem::SetPoseEvaluation(true);
    // Folds the angle into the range from -180 to 180, so that 340 reads as -20 and can be
    // compared with a negative limit.
    auto yaw = [&] { return std::remainder(rig->transform()->localRotation().eulerAngles().y, 360.0f); };
    // It swings the view round and ends where the run's follow starts: the rig at rest.
    anim->Play("startPan");
    // Twelve frames, 0.2 s, catch the pan while the rig is still turned and raised. The 120 after
    // that give it 2 s more to come to rest.
    for (int i = 0; i < 12; ++i)
        eng->Step();
    EXPECT_LT(yaw(), -10);
    EXPECT_GT(rig->transform()->localPosition().y, 2);
    for (int i = 0; i < 120; ++i)
        eng->Step();
    EXPECT_NEAR(rig->transform()->localPosition().y, 0, 1e-3f);
    EXPECT_NEAR(yaw(), 0, 0.1f);
    engine::AnimationSystem::SetPoseEvaluation(false);
}

TEST_F(AuthoredCamera, TunnelAndStairsBlendToTheirPoseAndBack) {
    const auto& presets = camera->currentCameraFollowPlayerConfig;
    const auto& stairs = camera->RailvaneStairCameraSettings;
    struct Case {
        const char* name;
        std::function<void()> start;
        // Each of the three modes reads its own progress value, so every case brings the matching
        // setter.
        std::function<void(float)> progress;
        float middleHeight; // the pose the blend passes through
    };
    const Case cases[] = {
        {"tunnel", [&] { camera->SetCameraToTunnleTransition(); },
         [&](float p) { camera->SetCurrentTunnelProgress(p); }, presets.TunnelCenterConfig.PositionOffset.y},
        {"down the stairs", [&] { camera->SetCameraTransition(CameraFollowMode::StairDown, 1); },
         [&](float p) { camera->SetRailvaneEnterCameraProgress(p); },
         stairs.RailvaneDownCenterCameraConfig.PositionOffset.y},
        {"up the stairs", [&] { camera->SetCameraTransition(CameraFollowMode::StairUp, 1); },
         [&](float p) { camera->SetRailvaneExitCameraProgress(p); },
         stairs.RailvaneUpCenterCameraConfig.PositionOffset.y},
    };
    const float normal = presets.NormalConfig.PositionOffset.y;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The share worked out below divides by this difference, so it must not be near 0.
        ASSERT_GT(std::abs(c.middleHeight - normal), 2.0f) << "the pose differs from the normal one";
        // Puts every case back to the normal pose, whatever the case before has left.
        camera->ResetCamera({0, 0, 0}, Quaternion::identity(), true);
        c.start();
        c.progress(0.5f);
        // The check below takes the share of the way to the middle pose, 0 at the normal height
        // and 1 at the middle one. The signs cancel, so it serves lower and higher poses alike:
        // with a normal height of 30 and a middle of 20, a height of 23 gives -7 / -10 = 0.7.
        Follow();
        // Most of the way to the middle pose.
        EXPECT_GT((HeightOffset() - normal) / (c.middleHeight - normal), 0.6f);
        // The second half of the progress leads back out, so the full value must end at the normal
        // height and not at the middle pose.
        c.progress(1);
        Follow();
        EXPECT_EQ(camera->CurrentFollowMode, CameraFollowMode::Normal);
        EXPECT_NEAR(HeightOffset(), normal, 1e-3f);
    }
}
