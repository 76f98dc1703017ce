/*
 * Exercises the life of a single laid piece: its children are switched on a few per frame, its
 * objects are notified afterwards, its obstacles can be hidden and restored, and its checkpoints
 * are looked up. The set-up takes one normal piece and moves it to the origin, so local and world
 * z agree until a test moves or lays it. Tests hang plain children or marked obstacles on that
 * piece, start the controller's routines and step the engine frame by frame, because the spread of
 * work over frames is part of what is checked.
 */
#include "TrackFixture.h"

#include "engine/physics/BoxCollider.h"
#include "foundation/RandomizerHold.h"
#include "foundation/RandomizerOne.h"
#include "world/FlagObject.h"
#include "world/TrackObject.h"

using namespace tracktest;
using engine::GameObject;
using engine::Vector3;

namespace {

class PieceTest : public TrackTest {
protected:
    void SetUp() override {
        TrackTest::SetUp();
        track = MakeTrack("Pieces", 0, {MakeSubScene(0)}, Normals(14));
        piece = track->subScenes[0].trackPieces[TrackPieceType::Normal][0].get();
        piece->transform()->SetPosition({0, 0, 0});
    }
    // Positions are local to the parent, which is the piece itself unless another is given.
    GameObject* Child(const char* name, Vector3 at, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, (parent ? parent : piece->gameObject())->transform());
        go->transform()->SetLocalPosition(at);
        return go;
    }
    // The FlagObject is what makes the object count as an obstacle. The box is centred at half its
    // depth, so it reaches from the given z forwards: depth 30 at z 50 covers 50 to 80.
    GameObject* Obstacle(const char* name, Vector3 at, float depth, GameObject* parent = nullptr) {
        GameObject* go = Child(name, at, parent);
        go->AddComponent<FlagObject>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = {16, 10, depth};
        box->center = {0, 5, depth / 2};
        return go;
    }
    // Counts direct children only, by their own switch, so neither grandchildren nor an inactive
    // parent affects the number.
    int ActiveChildren() const {
        int n = 0;
        for (engine::Transform* c : piece->transform()->children())
            n += c->gameObject()->activeSelf();
        return n;
    }
    Track* track = nullptr;
    TrackPiece* piece = nullptr;
};

TEST_F(PieceTest, ThePopulationPassSwitchesFourObjectsOnPerFrameAndPickupsLast) {
    // The root and eight children make nine entries: four, four and one per frame.
    std::vector<GameObject*> kids;
    // The things stand at z 80 down to 10, against their creation order, so a pass that merely
    // followed the child list would meet the farthest first.
    for (int i = 0; i < 8; ++i) {
        GameObject* go = Child("Thing", {0, 0, 10.0f * static_cast<float>(8 - i)});
        go->SetActive(false);
        kids.push_back(go);
    }
    GameObject* coin = kids.back(); // nearest of all, but on the pickup layer
    coin->SetLayer(TrackPiece::PickupLayer);
    controller->StartRoutine(controller->PerformRecursiveRandomizer(piece->gameObject(), true));
    // The first batch runs inside StartRoutine, before any step. It holds the root and three
    // children, which is why three are on here and not four.
    EXPECT_EQ(ActiveChildren(), 3);
    EXPECT_FALSE(coin->activeSelf());
    eng->Step();
    EXPECT_EQ(ActiveChildren(), 7);
    EXPECT_FALSE(coin->activeSelf());
    eng->Step();
    EXPECT_EQ(ActiveChildren(), 8);
    EXPECT_TRUE(coin->activeSelf());
    // In z order: the farthest thing came on last of the others.
    EXPECT_TRUE(kids[0]->activeSelf());
}

TEST_F(PieceTest, RandomizersChooseWhatIsSwitchedOnAndOneThatKeepsNoneLeavesAllOff) {
    GameObject* one = Child("One", {0, 0, 100});
    one->AddComponent<RandomizerOne>();
    for (int i = 0; i < 3; ++i)
        Child("Option", {}, one);
    GameObject* hold = Child("Hold", {0, 0, 200});
    auto* holdRandomizer = hold->AddComponent<RandomizerHold>();
    for (int i = 0; i < 3; ++i)
        holdRandomizer->children.emplace_back(Child("Held", {}, hold));
    // Both randomizers are initialized before the pass, which relies on their choice to decide
    // what to switch on.
    one->GetComponent<Randomizer>()->InitializeRandomizer();
    holdRandomizer->InitializeRandomizer();
    // The band at z 200 takes index randomIndices[(0 + 2 x 13) mod 21] = 4: beyond three children.
    RandomizerHold::startIndex = 13;
    controller->StartRoutine(controller->PerformRecursiveRandomizer(piece->gameObject(), true));
    // The root, the two randomizers and their six children make at most nine entries, or three
    // batches of four, so five frames are ample.
    for (int i = 0; i < 5; ++i)
        eng->Step();
    int on = 0;
    for (engine::Transform* c : one->transform()->children())
        on += c->gameObject()->activeSelf();
    EXPECT_EQ(on, 1);
    for (engine::Transform* c : hold->transform()->children())
        EXPECT_FALSE(c->gameObject()->activeSelf());
    // startIndex is static and outlives the test, so it is put back for whatever runs next.
    RandomizerHold::startIndex = 0;
}

TEST_F(PieceTest, LaidObjectsAreNotifiedOnePerFrameInZOrderAfterThePass) {
    std::vector<int> order;
    std::vector<engine::Subscription> subs;
    // Created out of z order on purpose, at 100, 0 and 50, so that the expected 0, 1, 2 can only
    // come from sorting. Each handler captures i by value because the loop variable is gone when
    // it runs.
    for (int i : {2, 0, 1}) {
        GameObject* go = Child("Object", {0, 0, 50.0f * static_cast<float>(i)});
        auto* o = go->AddComponent<TrackObject>();
        piece->objects.emplace_back(o);
        subs.push_back(o->OnActivate.Subscribe([&order, i] { order.push_back(i); }));
    }
    GameObject* off = Child("Off", {0, 0, 10});
    auto* offObject = off->AddComponent<TrackObject>();
    off->AddComponent<RandomizerOne>(); // no children: chooses nothing, but the object itself stays
    piece->objects.emplace_back(offObject);
    // The objects were added by hand and out of order, so the flag is cleared to have the laying
    // sort them.
    piece->hasSorted = false;
    controller->LayTrackPiece(piece);
    // Five entries: four now, one in the next frame; the laying goes on a frame later and then notifies one
    // object per frame, the one whose randomizer chose nothing included.
    EXPECT_TRUE(order.empty());
    std::vector<size_t> seen;
    for (int i = 0; i < 5; ++i) {
        eng->Step();
        seen.push_back(order.size());
    }
    // Frame by frame: the fifth entry of the pass, object 0 at z 0, the silent "Off" at z 10,
    // object 1 at z 50, object 2 at z 100. The repeated 1 is the frame spent on "Off", which has
    // no subscriber.
    EXPECT_EQ(seen, (std::vector<size_t>{0, 1, 1, 2, 3}));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(PieceTest, HidingObstaclesAheadAndRestoringThemWhenThePieceIsLaidAgain) {
    GameObject* near = Obstacle("Near", {0, 0, 50}, 30);
    GameObject* far = Obstacle("Far", {0, 0, 300}, 30);
    GameObject* pickup = Obstacle("Pickup", {0, 5, 20}, 2);
    pickup->SetLayer(TrackPiece::PickupLayer);
    GameObject* group = Child("Group", {20, 0, 0});
    GameObject* inner = Obstacle("Inner", {0, 0, 40}, 20, group);
    GameObject* unmarked = Child("Scenery", {0, 0, 10});
    unmarked->AddComponent<engine::BoxCollider>();
    // The inner calls run first, giving Scenery, Level1, Level2, Deep. The search therefore has to
    // pass through three objects that are not obstacles, and Deep stands at 10 + 60 = 70 along the
    // piece.
    GameObject* deep = Obstacle("Deep", {0, 0, 60}, 20, Child("Level2", {}, Child("Level1", {}, unmarked)));
    GameObject* carrier = Obstacle("Carrier", {0, 0, 70}, 20);
    GameObject* rider = Obstacle("Rider", {0, 0, 5}, 20, carrier); // moves with its carrier, not on its own

    // Hiding sinks an obstacle to local y -1000 instead of switching it off. Far at 300 is out of
    // reach, Pickup is spared by its layer and Scenery by its missing FlagObject.
    piece->DeactivateObstacles(200);
    EXPECT_FLOAT_EQ(near->transform()->localPosition().y, -1000);
    EXPECT_FLOAT_EQ(inner->transform()->localPosition().y, -1000);
    EXPECT_FLOAT_EQ(far->transform()->localPosition().y, 0);
    EXPECT_FLOAT_EQ(pickup->transform()->localPosition().y, 5);
    EXPECT_FLOAT_EQ(unmarked->transform()->localPosition().y, 0);
    EXPECT_FLOAT_EQ(group->transform()->localPosition().y, 0);
    EXPECT_FLOAT_EQ(deep->transform()->localPosition().y, -1000);
    EXPECT_FLOAT_EQ(carrier->transform()->localPosition().y, -1000);
    EXPECT_FLOAT_EQ(rider->transform()->localPosition().y, 0);
    // A second hiding keeps the first remembered place; obstacles are remembered in the order of the tree.
    piece->DeactivateObstacles(400);
    // Far comes last although it is second in the tree, because only the second call reached it.
    // Had that call recorded the others again, their remembered place would be y -1000 and
    // restoring would leave them sunk.
    std::vector<std::string> hidden;
    for (const auto& [t, position] : piece->hiddenObstacles)
        hidden.push_back(t->gameObject()->name());
    EXPECT_EQ(hidden, (std::vector<std::string>{"Near", "Inner", "Deep", "Carrier", "Far"}));
    piece->RestoreHiddenObstacles();
    EXPECT_EQ(near->transform()->localPosition(), Vector3(0, 0, 50));
    EXPECT_EQ(far->transform()->localPosition(), Vector3(0, 0, 300));
    EXPECT_EQ(inner->transform()->localPosition(), Vector3(0, 0, 40));
    EXPECT_TRUE(piece->hiddenObstacles.empty());
}

TEST_F(PieceTest, AReviveHidesTheObstaclesAheadOfTheRunnerOnEveryLaidPiece) {
    GameObject* train = Obstacle("Train", {0, 0, 100}, 120);
    controller->Restart();
    // The piece under test is not in the window; lay it by hand where the runner is.
    controller->LayTrackPiece(piece);
    const float pieceZ = piece->transform()->position().z;
    // The train begins 100 into the piece and ends at 220, so an obstacle is hidden once its start
    // lies within the 150, even if its end does not.
    controller->LayEmptyPieces(pieceZ, 150);
    EXPECT_FLOAT_EQ(train->transform()->localPosition().y, -1000);
    controller->LayTrackPiece(piece);
    EXPECT_FLOAT_EQ(train->transform()->localPosition().y, 0);
}

TEST_F(PieceTest, CheckpointsAnswerTheLastAndTheNextOne) {
    // Each entry is a height followed by a z along the piece, in ascending z.
    piece->CheckPoints = {{0, 10}, {3, 50}, {0, 90}};
    struct Case {
        float z;
        float last;
    };
    // The last checkpoint is the greatest z not beyond the asked one, so 50 answers 50. Before the
    // first checkpoint, at 5, the first one is the answer.
    for (const Case& c : {Case{70, 50}, Case{5, 10}, Case{90, 90}, Case{1000, 90}, Case{50, 50}})
        EXPECT_FLOAT_EQ(piece->GetLastCheckPoint(c.z), c.last) << c.z;
    // Queries and answers use world z: with the piece at 1000 the checkpoint at 50 is reported as
    // 1050. Past the last one, at 1090, there is no next.
    piece->transform()->SetPosition({0, 0, 1000});
    auto next = piece->GetNextCheckPoint(1040);
    ASSERT_TRUE(next.has_value());
    EXPECT_FLOAT_EQ(next->Z, 1050);
    EXPECT_FLOAT_EQ(next->y, 3);
    EXPECT_FALSE(piece->GetNextCheckPoint(1091).has_value());
}

} // namespace
