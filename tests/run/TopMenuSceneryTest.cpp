// The menu stage stands in the city the next run starts in, and that city follows the player's level.

#include "run/TopMenuScenery.h"
#include "world/TrackFixture.h"

namespace {

// Sets up three small tracks in the base fixture's controller, so a test can change the player's
// level or the chosen city and see which city a run would start in.
class TopMenuSceneryTest : public tracktest::TrackTest {
protected:
    // Three cities in order, unlocked at levels 0, 5 and 10, with the authored scenery of three scenes.
    void SetUp() override {
        TrackTest::SetUp();
        const char* scenes[] = {"Bangkok", "NewYork", "Paris"};
        for (int i = 0; i < 3; ++i) {
            Track* t = MakeTrack(scenes[i], i, {tracktest::MakeSubScene(0)}, {{}}, i * 5);
            t->GetCity()->sceneName = scenes[i];
        }
    }
    // Gives an empty name when there is no start track, so a test fails on the comparison instead
    // of reading through null.
    std::string StartCity() {
        Track* t = controller->StartTrack();
        return t ? t->cityName : "";
    }
};

TEST_F(TopMenuSceneryTest, RunsStartInTheLastCityThePlayersLevelUnlocked) {
    struct Case {
        int level;
        const char* option;
        const char* city;
    };
    // Level 4 is one short of the second city and level 5 just reaches it; 12 is past the last
    // threshold, 10. A named city wins over the level both ways: NewYork at level 12 is an earlier
    // city, Paris at level 1 one not yet unlocked.
    const Case cases[] = {{1, "", "Bangkok"}, {4, "", "Bangkok"},         {5, "", "NewYork"},
                          {12, "", "Paris"},  {12, "NewYork", "NewYork"}, {1, "Paris", "Paris"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.option);
        PlayerInfo::Instance().SetAmountOfLevel(c.level);
        TrackController::SetStartCityName(c.option);
        EXPECT_EQ(StartCity(), c.city);
        // StartTrack only names the track; the restart has to make that same city the current one.
        controller->Restart();
        ASSERT_NE(controller->currentTrack.get(), nullptr);
        EXPECT_EQ(controller->currentTrack->cityName, c.city);
    }
    // A city that no level unlocks is never the start.
    PlayerInfo::Instance().SetAmountOfLevel(12);
    controller->FindTrack("Paris")->GetCity()->lockedTaskSet = -1;
    // The last case left "Paris" as the chosen city, and a chosen city wins over the level, so it
    // is cleared to let the level decide.
    TrackController::SetStartCityName("");
    EXPECT_EQ(StartCity(), "NewYork");
}

TEST_F(TopMenuSceneryTest, TheStageBuildsTheStartCitysStretchAndRebuildsOnlyWhenTheCityChanges) {
    PlayerInfo::Instance().SetAmountOfLevel(5);
    engine::GameObject* stage = engine::GameObject::Create("Stage");
    // Kept inactive until the props are set, so that Start already finds them when it builds the
    // stretch.
    stage->SetActive(false);
    auto* scenery = stage->AddComponent<TopMenuScenery>();
    scenery->props = {{"templates/obstacles/train_2", {-20, 0, 150}, {}}};
    stage->SetActive(true);
    eng->Step(); // Start: outside a run the stage shows at once
    ASSERT_NE(scenery->stretch(), nullptr);
    EXPECT_EQ(scenery->shownCity(), "NewYork");
    engine::Transform* s = scenery->stretch()->transform();
    ASSERT_EQ(s->children().size(), 5u) << "four pieces and the train";
    // The first piece lies at -400 and the fourth at 800, which fits a spacing of 400. The prop
    // comes after the pieces, as child 4.
    EXPECT_FLOAT_EQ(s->children()[0]->localPosition().z, -400);
    EXPECT_FLOAT_EQ(s->children()[3]->localPosition().z, 800);
    EXPECT_FLOAT_EQ(s->children()[4]->localPosition().x, -20);

    // This reference turns false once its object is destroyed, which is how the end of the test
    // sees that the old stretch is gone.
    engine::Ref<engine::GameObject> first = scenery->stretch();
    scenery->Show(false);
    // The city is the same, so the hidden stretch must come back as the same object, active again.
    scenery->Build(controller->StartTrack()->GetCity());
    EXPECT_EQ(scenery->stretch(), first.get());
    EXPECT_TRUE(first->activeSelf());

    // Level 10 is exactly the third city's threshold, so the start city moves from NewYork to
    // Paris.
    PlayerInfo::Instance().SetAmountOfLevel(10);
    scenery->Build(controller->StartTrack()->GetCity());
    EXPECT_EQ(scenery->shownCity(), "Paris");
    EXPECT_NE(scenery->stretch(), nullptr);
    EXPECT_FALSE(first) << "the old stretch is gone";
}

} // namespace
