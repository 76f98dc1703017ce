/*
 * Builds one sub-scene whose ten pieces go by the letters A to J and checks which of them the
 * window admits and which carry weight in a draw. The set-up hands the sub-scene to the window; a
 * test that moves or draws then calls Initialize first, because the window starts from there.
 * Results are read back as sorted letters, so no expectation depends on the order inside the
 * window. A separate test works on a bare SubScene and pins the order in which AddToDict files
 * pieces by their minimum z.
 */
#include "TrackFixture.h"

#include "world/SubScene.h"
#include "world/TrackPieceController.h"

#include <algorithm>
#include <set>

using namespace tracktest;

namespace {

// One sub-scene with every kind of piece, and a second city that the city-transition piece leads to.
class WindowTest : public TrackTest {
protected:
    void SetUp() override {
        TrackTest::SetUp();
        // A piece's place in this list decides its letter, so a new piece belongs at the end;
        // inserting one earlier would shift the letters the expectations name.
        std::vector<PieceSpec> specs = {
            {TrackPieceType::Normal, 0, 100, 2, 0},                // A: open
            {TrackPieceType::Normal, 0, 100, 1, 0, 500},           // B: until 500
            {TrackPieceType::Normal, 0, 100, 3, 300},              // C: from 300
            {TrackPieceType::Normal, 0, 100, 1, 1000},             // D: from 1000
            {TrackPieceType::Chest, 0, 100, 1},                    // E
            {TrackPieceType::SubsceneTransition, 0, 100, 2},       // F
            {TrackPieceType::CityTransition, 0, 100, 1, 0, -1, 1}, // G: to the city of order 1
            {TrackPieceType::Tutorial, 0, 100},                    // H
            {TrackPieceType::Jetpack, 0, 100},                     // I
            {TrackPieceType::Jetpacklanding, 0, 100},              // J
        };
        track = MakeTrack("Here", 0, {MakeSubScene(0)}, specs);
        MakeTrack("There", 1, {MakeSubScene(0)}, Normals(1), 5);
        // The lists are grouped by type, so the letter comes from the number in the object's name
        // and not from the order of this walk: number 4, the chest, becomes 'A' + 4 = 'E'.
        for (auto& [type, list] : track->subScenes[0].trackPieces)
            for (auto& p : list)
                names[p.get()] = std::string(1, static_cast<char>('A' + index(p.get())));
        window = &controller->trackPieces;
        window->SetTrackPieces(&track->subScenes[0]);
    }
    int index(TrackPiece* p) {
        const std::string& n = p->gameObject()->name();
        return std::stoi(n.substr(n.find("piece") + 5));
    }
    std::string Window() {
        std::string s;
        for (auto& p : window->activeTrackPieces)
            s += names[p.get()];
        std::sort(s.begin(), s.end());
        return s;
    }
    // The pieces that carry weight, each once.
    std::string Weighted() {
        std::set<char> w;
        // randomSpace holds indices into activeTrackPieces, repeated by weight: A with weight 2
        // and B with weight 1 give three entries, which the set folds into "AB".
        for (int i : window->randomSpace)
            w.insert(names[window->activeTrackPieces[static_cast<size_t>(i)].get()][0]);
        return std::string(w.begin(), w.end());
    }
    Track* track = nullptr;
    TrackPieceController* window = nullptr;
    // Lookups use operator[], so a piece of another track would be entered with an empty name and
    // leave no letter in Window().
    std::map<TrackPiece*, std::string> names;
};

// C and D start at 300 and 1000 and stay out. lastAddedIndex counts from zero, so two admitted
// pieces leave it at 1.
TEST_F(WindowTest, InitializeAdmitsTheNormalPiecesWhoseRangeHoldsZero) {
    window->Initialize(0);
    EXPECT_EQ(Window(), "AB");
    EXPECT_EQ(window->lastAddedIndex, 1);
    EXPECT_EQ(window->randomSpace.size(), 3u); // weights 2 + 1
}

// Forcing changes weights, not membership: A and B stay in the window without weight while F, E or
// G is forced. A forced next city also overrides the unlock level: order 1 admits G at taskSet 0,
// and order 2 keeps it out at taskSet 9.
TEST_F(WindowTest, MoveForwardFollowsTheFlagsAndTheRanges) {
    struct Case {
        const char* name;
        float z;
        bool chest, changeEnv, forceEnv, changeCity, forceCity;
        int forceNextCity, taskSet;
        const char* window;
        const char* weighted;
    };
    const std::vector<Case> cases = {
        {"start of the sub-scene", 0, false, false, false, false, false, 0, 0, "AB", "AB"},
        {"C joins at its minimum", 300, false, false, false, false, false, 0, 0, "ABC", "ABC"},
        {"B leaves past its maximum", 600, false, false, false, false, false, 0, 0, "AC", "AC"},
        {"D joins at 1000", 1000, false, false, false, false, false, 0, 0, "ACD", "ACD"},
        {"a transition may be chosen", 0, false, true, false, false, false, 0, 0, "ABF", "ABF"},
        {"a forced transition carries the only weight", 0, false, true, true, false, false, 0, 0, "ABF", "F"},
        {"a forced chest carries the only weight", 0, true, false, false, false, false, 0, 0, "ABE", "E"},
        {"chest and transition: only the chest", 0, true, true, false, false, false, 0, 0, "ABE", "E"},
        {"a city change needs the unlock level", 0, false, false, false, true, false, 0, 4, "AB", "AB"},
        {"a city change at the unlock level", 0, false, false, false, true, false, 0, 5, "ABG", "ABG"},
        {"a forced city change admits only the city piece", 0, false, false, false, true, true, 0, 5, "ABG", "G"},
        {"the forced next city matches the piece", 0, false, false, false, true, false, 1, 0, "ABG", "ABG"},
        {"the forced next city is another one", 0, false, false, false, true, false, 2, 9, "AB", "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh window and sets both controller fields, so nothing carries
        // over from the case before.
        window->Initialize(0);
        controller->forceNextCityOrder = c.forceNextCity;
        controller->taskSet = c.taskSet;
        // Walk up to z so the normal pieces join in order.
        for (float z = 0; z < c.z; z += 100)
            window->MoveForward(z, false, false, false, false, false);
        // Only this last step carries the case's flags. For z 300 the walk has made plain steps at
        // 0, 100 and 200; for z 0 it has made none.
        window->MoveForward(c.z, c.chest, c.changeEnv, c.forceEnv, c.changeCity, c.forceCity);
        EXPECT_EQ(Window(), c.window);
        EXPECT_EQ(Weighted(), c.weighted);
    }
}

// At z 5000 neither range nor flags hold these three back, as they have no minimum or maximum;
// their type alone does.
TEST_F(WindowTest, SpecialPiecesNeverJoinThroughMoveForward) {
    window->Initialize(0);
    window->MoveForward(5000, false, true, false, true, false);
    const std::string w = Window();
    for (char special : {'H', 'I', 'J'})
        EXPECT_EQ(w.find(special), std::string::npos) << special;
}

TEST_F(WindowTest, TheDrawFollowsTheWeightsAndAnEmptyListDrawsNothing) {
    window->Initialize(0);
    int a = 0, b = 0;
    // The expected share of A is 2 / (2 + 1). Over 3000 draws its standard deviation is about
    // 0.009, so the tolerance of 0.04 leaves more than four deviations for chance.
    for (int i = 0; i < 3000; ++i)
        (names[window->GetRandomActive()] == "A" ? a : b)++;
    EXPECT_NEAR(a / 3000.0, 2.0 / 3.0, 0.04);
    EXPECT_GT(b, 0);

    // The weights are indices into this list, so after it is emptied by hand Recalculate has to
    // run before the next draw.
    window->activeTrackPieces.clear();
    window->Recalculate(false);
    EXPECT_FALSE(window->CanDeliver());
    EXPECT_EQ(window->GetRandomActive(), nullptr);
}

TEST_F(WindowTest, ARestrictedDrawSkipsRefusedPiecesAndFindsNoneWhenAllAreRefused) {
    window->Initialize(0);
    TrackPiece* a = nullptr;
    for (auto& p : window->activeTrackPieces)
        if (names[p.get()] == "A") a = p.get();
    // Unrestricted, A would come up in two draws out of three, so 200 draws would expose a filter
    // that is ignored.
    for (int i = 0; i < 200; ++i)
        EXPECT_NE(window->GetRandomActive([a](const TrackPiece* p) { return p != a; }), a);
    EXPECT_EQ(window->GetRandomActive([](const TrackPiece*) { return false; }), nullptr);
}

TEST_F(WindowTest, ListLookupsBeyondTheirListAreReportedAndGiveNoPiece) {
    LogWatch log;
    EXPECT_NE(window->GetJetPakPiece(0), nullptr);
    EXPECT_EQ(window->GetJetPakPiece(1), nullptr);
    EXPECT_EQ(window->GetTransitionPiece(0), nullptr);
    EXPECT_EQ(log.Count("Illegal TrackChunk used in jetpack mode. Index=1"), 1);
    EXPECT_EQ(log.Count("Illegal TrackChunk used in Transition mode. Index=0"), 1);
}

// A new piece goes in front of those with the same minimum. The list grows as 100; 0, 100; 0, 100,
// 100; 0, 50, 100, 100, with the later 100 (pieces[2]) ahead of the earlier one (pieces[0]).
TEST(SubSceneTest, EqualMinimaEndUpInReverseRegistrationOrder) {
    engine::Engine eng;
    SubScene s;
    std::vector<TrackPiece*> pieces;
    for (float zMin : {100.0f, 0.0f, 100.0f, 50.0f}) {
        auto* p = engine::GameObject::Create("p")->AddComponent<TrackPiece>();
        p->zMinimum = zMin;
        pieces.push_back(p);
        s.AddToDict(p);
    }
    const auto& list = s.trackPieces[TrackPieceType::Normal];
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].get(), pieces[1]);
    EXPECT_EQ(list[1].get(), pieces[3]);
    EXPECT_EQ(list[2].get(), pieces[2]);
    EXPECT_EQ(list[3].get(), pieces[0]);
}

} // namespace
