/*
 * Runs the traversal between two cities by hand, one routine step after each engine step, and
 * times when the city changes and when the state ends. The controller has to be restarted and laid
 * out first, because the runner's expected position is measured from the end of the track laid
 * before the traversal begins.
 */
#include "TrackFixture.h"

#include "engine/Time.h"
#include "run/CameraCulling.h"
#include "run/Character.h"
#include "world/TraversingCity.h"

using namespace tracktest;

namespace {

// The traversal's timeline with a fade of 0.5 s in and 1.0 s held: the city changes once the screen is covered
// and the state ends 0.1 s before the hold does.
TEST_F(TrackTest, TheCityChangesBehindTheFadeAndTheRunGoesOn) {
    MakeTrack("From", 0, {MakeSubScene(0, -1, -1, "from")}, Normals(14));
    MakeTrack("To", 1, {MakeSubScene(0, -1, -1, "to")}, Normals(14));
    auto* culling = engine::GameObject::Create("Camera")->AddComponent<CameraCulling>();
    culling->defaultFadeData.fadeInDuration = 0.5f;
    culling->defaultFadeData.onDuration = 1.0f;
    auto* character = engine::GameObject::Create("Runner")->AddComponent<Character>();
    auto* traversal = engine::GameObject::Create("States")->AddComponent<TraversingCity>();
    traversal->cameraCulling = culling;
    traversal->character = character;
    // Starts as true, so the false expected at the end can only have come through the event.
    bool snow = true;
    auto snowSub = traversal->OnSnowChange.Subscribe([&](bool on) { snow = on; });
    controller->Restart();
    controller->LayTrackPieces(0);
    const float end = controller->trackPieceZ;
    controller->nextTrackOrder = 1;

    engine::StepRoutine r = traversal->Begin();
    float t = 0, changedAt = -1, endedAt = -1;
    // The frame limit keeps a routine that never finishes from hanging the test; endedAt then
    // stays -1 and the timing check fails.
    for (int frame = 0; frame < 200 && endedAt < 0; ++frame) {
        eng->Step();
        t += engine::Time::deltaTime();
        const bool done = r.step();
        if (changedAt < 0 && controller->currentTrack->cityName == "To") changedAt = t;
        if (done) endedAt = t;
    }
    EXPECT_NEAR(changedAt, 0.5f, 0.05f);
    // 1.0 held less 0.1 gives 0.9 after the change, or about 1.4 from the start.
    EXPECT_NEAR(endedAt - changedAt, 0.9f, 0.05f);
    EXPECT_FLOAT_EQ(character->rolePosZ, end + 180 + 250);
    EXPECT_FALSE(snow);
}

} // namespace
