/*
 * Drives moving track objects frame by frame against a runner placed by hand, and checks where
 * their bodies end up. A body's place follows from the gap between runner and anchor, so most
 * tests set the runner's z, step the engine once and compare. Activation and deactivation go
 * through the object's TrackObject, and the static list of active movings has to stay in step with
 * them. The trigger tests build props with a separate volume and raise its enter event directly,
 * so no physics contact is needed.
 */
#include "TrackFixture.h"

#include "engine/anim/Animation.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "foundation/Layers.h"
#include "run/Character.h"
#include "run/Game.h"
#include "world/Mirror.h"
#include "world/MovingAnimal.h"
#include "world/MovingCoin.h"
#include "world/MovingOCrocodile.h"
#include "world/MovingTrain.h"
#include "world/OnTriggerObject.h"
#include "world/TrackObject.h"
#include "world/TriggerOAnimation.h"
#include "world/TriggerOMoveOCrocodile.h"

using namespace tracktest;
using engine::GameObject;
using engine::Vector3;

namespace {

class MovingTest : public TrackTest {
protected:
    // The base fixture goes first because the objects made here need its engine. The clip turns
    // about X from 0 to -80 within 0.5 and is shared by the train's door and the trigger props.
    void SetUp() override {
        TrackTest::SetUp();
        GameObject* runnerGo = GameObject::Create("Runner");
        runnerGo->SetLayer(Layers::Instance().Character);
        runner = runnerGo->AddComponent<engine::CharacterController>();
        clip = engine::ClipLibrary::Create("gate_open");
        clip->SetCurve("", engine::Property::RotationX, std::vector<engine::CurveKey>{{0, 0}, {0.5f, -80}});
    }
    // A moving object of type T anchored at z with its body as first child (inactive until set up).
    template <class T> T* Make(float z, float depth = 180) {
        // The object is inactive while its parts are added, so a test can still set type, speed or
        // rotation before calling SetActive(true). The body has to be the first child, since tests
        // reach it with GetChild(0) before activation.
        GameObject* go = GameObject::Create("Moving");
        go->SetActive(false);
        go->transform()->SetPosition({0, 0, z});
        go->AddComponent<TrackObject>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {16, 24, depth};
        // Shifting the centre by half the depth makes the box start at the anchor: with z = 1000
        // and depth 180 it covers 1000 to 1180, not 910 to 1090.
        box->center = {0, 12, depth / 2};
        GameObject* body = GameObject::Create("Body", go->transform());
        // The body is parked 200 below the track. A later test expects a deactivated train to have
        // its body at this height.
        body->transform()->SetLocalPosition({0, -200, 0});
        T* t = go->AddComponent<T>();
        return t;
    }
    // Takes any component, because the TrackObject is looked up on the component's own object. An
    // object without a TrackObject would give a null pointer here.
    static void On(engine::Component* c) { c->GetComponent<TrackObject>()->Activate(); }
    static void Off(engine::Component* c) { c->GetComponent<TrackObject>()->Deactivate(); }
    void RunnerAt(float z) { runner->transform()->SetPosition({0, 0, z}); }
    // World z, so it compares directly with the anchor and the runner; the animal and crocodile
    // tests look at the local offset instead.
    float BodyZ(MovingO* m) { return m->child->position().z; }

    engine::CharacterController* runner = nullptr;
    std::shared_ptr<engine::AnimationClip> clip;
};

// The body's distance beyond the anchor equals the runner's distance before it. With the anchor at
// 1000 a runner at 0 puts the body at 2000, a runner at 300 puts it at 1700, and both reach 1000
// together.
TEST_F(MovingTest, ATrainMeetsTheRunnerAtItsAnchor) {
    MovingTrain* train = Make<MovingTrain>(1000);
    train->type = MovingTrain::Type::Across; // keep the anchor's box as it is
    train->gameObject()->SetActive(true);
    RunnerAt(0);
    On(train);
    // Checked before the first step: activation alone must already place the body, or it would
    // show at its parked position for a frame.
    EXPECT_FLOAT_EQ(BodyZ(train), 2000);
    for (float z = 0; z <= 1000; z += 10) {
        RunnerAt(z);
        eng->Step();
        // The body comes toward the runner at the runner's own speed.
        EXPECT_NEAR(BodyZ(train) - 1000, 1000 - z, 1e-2) << z;
    }
    EXPECT_NEAR(BodyZ(train), 1000, 1e-2);
}

// Within 500 of the anchor the factor shrinks in proportion to the distance left. With speed 2 and
// the runner at 750, 250 remain and 2 x 250 / 500 = 1; at 900 it is 2 x 100 / 500 = 0.4. At the
// anchor and past it the factor is 0, not negative.
TEST_F(MovingTest, AStoppingTrainSlowsOverItsLast500AndHaltsAtItsAnchor) {
    MovingTrain* train = Make<MovingTrain>(1000);
    train->speed = 2;
    train->willStop = true;
    train->gameObject()->SetActive(true);
    On(train);
    struct Case {
        float runnerZ;
        float factor;
    };
    for (const Case& c : {Case{0, 2}, Case{500, 2}, Case{750, 1}, Case{900, 0.4f}, Case{1000, 0}, Case{1100, 0}}) {
        RunnerAt(c.runnerZ);
        EXPECT_NEAR(train->Speed(), c.factor, 1e-4) << c.runnerZ;
    }
    // A step just short of the anchor comes before the one on it, so the train arrives while
    // moving. The halt may be up to 1 off the anchor, but once hasStopped is set the body must not
    // shift at all, even with the runner at 1020.
    RunnerAt(990);
    eng->Step();
    RunnerAt(1000);
    eng->Step();
    EXPECT_TRUE(train->hasStopped);
    const float stoppedAt = BodyZ(train);
    RunnerAt(1020);
    eng->Step();
    EXPECT_FLOAT_EQ(BodyZ(train), stoppedAt);
    EXPECT_NEAR(stoppedAt, 1000, 1.0f);
}

TEST_F(MovingTest, ATrainsAnimationsStartOnceWithinTheirDistance) {
    MovingTrain* train = Make<MovingTrain>(1000);
    // The door hangs under the body, not the anchor, so the train has to find animations deeper in
    // its hierarchy. It is added before the train is set active, and that activation is expected
    // to leave the animation disabled.
    GameObject* door = GameObject::Create("Door", train->transform()->GetChild(0));
    auto* anim = door->AddComponent<engine::Animation>();
    anim->clip = clip;
    anim->playAutomatically = false;
    train->gameObject()->SetActive(true);
    EXPECT_FALSE(anim->enabled());
    On(train);
    int starts = 0;
    bool was = false;
    for (float z = 700; z < 1000; z += 20) {
        RunnerAt(z);
        eng->Step();
        const bool now = train->startAnimation;
        // Counts only changes from false to true. A flag that dropped and rose again during the
        // approach would give 2 starts, even if it were true at the end.
        starts += now && !was;
        was = now;
        // The anchor is at 1000 and the start distance 200, so z = 780 is still too far and z =
        // 800 is the first position that counts.
        EXPECT_EQ(now, z >= 800) << z;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(anim->enabled());
    Off(train);
    EXPECT_FALSE(anim->enabled());
}

// The runner stands at 0, so the train at 150 lies inside the limit of 200 and the one at 250
// outside. Autopilot is switched on by a static call, which reaches trains through the shared
// list; both must therefore be activated first.
TEST_F(MovingTest, DyingFreezesWhatBeginsLessThan200AheadAndTheNextActivationThaws) {
    RunnerAt(0);
    MovingTrain* near = Make<MovingTrain>(150);
    MovingTrain* far = Make<MovingTrain>(250);
    for (MovingTrain* t : {near, far}) {
        t->type = MovingTrain::Type::Across;
        t->gameObject()->SetActive(true);
        On(t);
    }
    MovingO::ActivateAutoPilot();
    EXPECT_TRUE(near->autoPilot);
    EXPECT_FALSE(far->autoPilot);
    const float frozen = BodyZ(near);
    RunnerAt(50);
    eng->Step();
    EXPECT_FLOAT_EQ(BodyZ(near), frozen);
    // The far body started at 250 + 250 = 500. With the runner at 50 it is due at 250 + 200 = 450,
    // so still being at 500 would mean that it had been frozen too.
    EXPECT_NE(BodyZ(far), 500);
    // Activates again without a deactivation in between; this alone has to clear the frozen state.
    On(near);
    EXPECT_FALSE(near->autoPilot);
}

TEST_F(MovingTest, ABodyFarBehindStaysPutWhileItWouldOnlyMoveFurtherBack) {
    // A train anchored at 1000 whose body (180 long) passes the runner and goes on back. Only a body with one collider
    // on a part facing the run's way can be left behind; a part turned about (at twice the runner's speed its body
    // comes up from behind) always moves.
    struct Case {
        const char* name;
        int colliders;
        bool turned;
        bool staysPut;
    };
    for (const Case& c : {Case{"one collider", 1, false, true}, Case{"two colliders", 2, false, false},
                          Case{"turned about", 1, true, false}}) {
        MovingTrain* train = Make<MovingTrain>(1000);
        train->type = MovingTrain::Type::Across;
        train->speed = c.turned ? 2.0f : 1.0f;
        GameObject* body = train->transform()->GetChild(0)->gameObject();
        // The first collider goes on the body itself and a second one on a child part, so the
        // count has to include the body's children.
        for (int i = 0; i < c.colliders; ++i) {
            GameObject* part = i == 0 ? body : GameObject::Create("Part", body->transform());
            auto* box = part->AddComponent<engine::BoxCollider>();
            box->size = {16, 24, 180};
            box->center = {0, 12, 90};
        }
        if (c.turned) train->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
        train->gameObject()->SetActive(true);
        // Where the body belongs without the saving. Unturned at speed 1, a runner at 1200 gives
        // 1000 - 200 = 800. Turned at speed 2, a runner at 0 gives 1000 - 2000 = -1000, behind the
        // runner, and at 1600 it gives 2200, ahead.
        auto due = [&](float runnerZ) { return 1000 + (c.turned ? -1.0f : 1.0f) * (1000 - runnerZ) * train->speed; };
        RunnerAt(0);
        On(train);
        bool stayed = false;
        for (float z = 0; z <= 1600; z += 10) {
            RunnerAt(z);
            eng->Step();
            // The end nearest a runner who has passed. An unturned box reaches 180 forward from
            // the body's origin; turned about, it reaches backward, so the origin itself is the
            // front.
            const float front = BodyZ(train) + (c.turned ? 0.0f : 180.0f);
            if (std::fabs(BodyZ(train) - due(z)) > 1e-2f) {
                stayed = true;
                // Only where nothing reads it.
                EXPECT_LT(front, z - MovingO::leaveBehindDistance) << c.name << " at " << z;
            }
        }
        EXPECT_EQ(stayed, c.staysPut) << c.name;
        // The runner taken back (to a checkpoint): the body is where it is due at once.
        RunnerAt(1200);
        // One step has to be enough. A body left behind may not creep back or keep its old place,
        // since the runner could meet it again right after the checkpoint.
        eng->Step();
        EXPECT_NEAR(BodyZ(train), due(1200), 1e-2f) << c.name;
        // Takes this train off the track before the next case puts another one at the same anchor.
        train->gameObject()->SetActive(false);
    }
}

// The body rests 100 beyond its anchor and runs at speed 2, so it is due to leave when 50 remain,
// with the runner at 950. The two positions, 900 and 960, lie on either side of that point.
TEST_F(MovingTest, AnAnimalWaitsUntilTheRunnerIsWithinItsReach) {
    MovingAnimal* dog = Make<MovingAnimal>(1000, 10);
    dog->transform()->GetChild(0)->SetLocalPosition({0, 0, 100});
    dog->speed = 2;
    dog->gameObject()->SetActive(true);
    On(dog);
    RunnerAt(900);
    eng->Step();
    EXPECT_FLOAT_EQ(dog->child->localPosition().z, 100); // 100 < 100 x 2: waiting
    RunnerAt(960);
    eng->Step();
    EXPECT_FLOAT_EQ(dog->child->localPosition().z, 80); // running: 40 x 2
}

// The flag is true while the snap is still to come. With the anchor at 500 and a trigger distance
// of 100, a runner at 300 is 200 away and leaves it set, and one at 420 is 80 away and uses it up.
// Going off and on again must restore it, since track objects are reused.
TEST_F(MovingTest, ACrocodileSnapsOncePerActivation) {
    MovingOCrocodile* croc = Make<MovingOCrocodile>(500, 10);
    croc->trigger = 100;
    croc->gameObject()->SetActive(true);
    On(croc);
    RunnerAt(300);
    eng->Step();
    EXPECT_TRUE(croc->firstPlayAttackClip);
    RunnerAt(420);
    eng->Step();
    EXPECT_FALSE(croc->firstPlayAttackClip);
    Off(croc);
    On(croc);
    EXPECT_TRUE(croc->firstPlayAttackClip);
}

TEST_F(MovingTest, EveryDeactivationMayRunTwiceOrWithoutAnActivation) {
    MovingTrain* train = Make<MovingTrain>(100);
    MovingAnimal* animal = Make<MovingAnimal>(200, 10);
    MovingOCrocodile* croc = Make<MovingOCrocodile>(300, 10);
    for (MovingO* m : std::initializer_list<MovingO*>{train, animal, croc})
        m->gameObject()->SetActive(true);
    GameObject* coinGo = GameObject::Create("MovingCoin");
    coinGo->AddComponent<TrackObject>();
    GameObject::Create("Coin", coinGo->transform());
    coinGo->AddComponent<MovingCoin>();
    GameObject* mirrorGo = GameObject::Create("Mirror");
    mirrorGo->AddComponent<TrackObject>();
    mirrorGo->AddComponent<Mirror>();
    GameObject* triggerGo = GameObject::Create("Trigger");
    triggerGo->AddComponent<TrackObject>();
    GameObject* volume = GameObject::Create("Volume", triggerGo->transform());
    auto* forwarder = volume->AddComponent<OnTriggerObject>();
    // The gate sits on the root and the forwarder on a child volume, so the link between them is
    // set by hand, as is the animation.
    auto* gate = triggerGo->AddComponent<TriggerOAnimation>();
    gate->onTrigger = forwarder;
    gate->anim = triggerGo->AddComponent<engine::Animation>();
    eng->Step();
    std::vector<engine::Component*> all = {
        train, animal, croc, coinGo->GetComponent<MovingCoin>(), mirrorGo->GetComponent<Mirror>(), gate};
    // Nothing has been activated yet, so the first round is a deactivation without an activation
    // and the second a repeat. Neither may fail or leave an entry in the shared list.
    for (int round = 0; round < 2; ++round)
        for (engine::Component* c : all)
            Off(c);
    EXPECT_TRUE(MovingO::activeMovings().empty());
    for (MovingO* m : std::initializer_list<MovingO*>{train, animal, croc})
        EXPECT_FALSE(m->enabled());
    EXPECT_FLOAT_EQ(train->child->localPosition().y, -200);
    // And afterwards they come on as usual.
    On(train);
    // Exactly one entry: the earlier surplus deactivations must not block the train from joining
    // the list or make it join twice.
    EXPECT_EQ(MovingO::activeMovings().size(), 1u);
    Off(train);
    Off(train);
    EXPECT_TRUE(MovingO::activeMovings().empty());
}

// ---------------------------------------------------------------- triggers

class TriggerTest : public MovingTest {
protected:
    // The volume with its forwarder is a child of the prop, so it can be moved without moving the
    // prop. The fields are filled in before the prop is set active. The fixture's forwarder points
    // to the latest prop only, so a second call replaces it.
    template <class T> T* MakeTrigger(float z, float interval) {
        GameObject* go = GameObject::Create("Prop");
        go->SetActive(false);
        go->transform()->SetPosition({0, 0, z});
        go->AddComponent<TrackObject>();
        GameObject* volume = GameObject::Create("Volume", go->transform());
        auto* box = volume->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        forwarder = volume->AddComponent<OnTriggerObject>();
        auto* anim = go->AddComponent<engine::Animation>();
        anim->AddClip(clip, "open");
        T* t = go->AddComponent<T>();
        t->onTrigger = forwarder;
        t->anim = anim;
        t->interval = interval;
        go->SetActive(true);
        return t;
    }
    // Makes a new object for each call. Only its layer matters, as the tests hand the collider
    // straight to the enter event.
    engine::Collider& Collider(int layer) {
        GameObject* go = GameObject::Create("Toucher");
        go->SetLayer(layer);
        return *go->AddComponent<engine::BoxCollider>();
    }
    OnTriggerObject* forwarder = nullptr;
};

// The volume is placed at minus interval times speed, so that it is reached that many seconds
// early. At speed 200 and 1.5 seconds this is -300. Speeds of 0 and -5 fall back to the minimum;
// otherwise the volume would sit on the prop or beyond it.
TEST_F(TriggerTest, TheVolumeLiesIntervalSecondsAheadAtTheCurrentSpeedOrTheMinimum) {
    GameObject* gameGo = GameObject::Create("Game");
    gameGo->SetActive(false);
    auto* game = gameGo->AddComponent<Game>();
    game->SetEnabled(false);
    gameGo->SetActive(true);
    struct Case {
        float currentSpeed;
        float volumeZ;
    };
    for (const Case& c : {Case{0, -1.5f * game->speed.min}, Case{-5, -1.5f * game->speed.min}, Case{200, -300}}) {
        game->currentSpeed = c.currentSpeed;
        auto* gate = MakeTrigger<TriggerOAnimation>(500, 1.5f);
        On(gate);
        EXPECT_FLOAT_EQ(forwarder->transform()->localPosition().z, c.volumeZ) << c.currentSpeed;
    }
}

TEST_F(TriggerTest, OnlyTheRunnerSetsTheAnimationOff) {
    // Created before the events are raised so that it sees their messages. A clip name the
    // animation lacks must be reported once and must not stop the test.
    LogWatch log;
    auto* gate = MakeTrigger<TriggerOAnimation>(500, 1);
    gate->triggerClip = "open";
    On(gate);
    forwarder->OnEnter.Raise(Collider(0));
    EXPECT_FALSE(gate->anim->IsPlaying("open"));
    forwarder->OnEnter.Raise(Collider(Layers::Instance().Character));
    EXPECT_TRUE(gate->anim->IsPlaying("open"));
    gate->triggerClip = "missing";
    forwarder->OnEnter.Raise(Collider(Layers::Instance().Character));
    EXPECT_EQ(log.Count("'s animation has not triggerClip."), 1);
}

TEST_F(TriggerTest, AMovingCrocodileSlidesToItsAnchorAsTheRunnerClosesIn) {
    auto* character = GameObject::Create("Character")->AddComponent<Character>();
    auto* croc = MakeTrigger<TriggerOMoveOCrocodile>(1000, 1);
    GameObject* body = GameObject::Create("Body", croc->transform());
    // Puts the body ahead of the volume, which MakeTrigger added first. The prop was already set
    // active without a body, so the child and its rest offset are filled in by hand as well.
    body->transform()->SetSiblingIndex(0);
    body->transform()->SetLocalPosition({0, 0, 60});
    croc->child = body->transform();
    croc->originLPosZForChild = 60;
    croc->character = character;
    On(croc);
    EXPECT_FALSE(croc->enabled());
    // Set before the event, because the distance left on entry, 1000 - 700 = 300, becomes the
    // scale of the slide. The body's offset then goes from 60 through 60 x 150 / 300 = 30 to 0 at
    // the anchor.
    character->rolePosZ = 700;
    forwarder->OnEnter.Raise(Collider(Layers::Instance().Character));
    EXPECT_TRUE(croc->enabled());
    for (float z : {700.0f, 850.0f, 1000.0f}) {
        character->rolePosZ = z;
        eng->Step();
        EXPECT_NEAR(body->transform()->localPosition().z, 60 * (1000 - z) / 300, 1e-3) << z;
    }
}

} // namespace
