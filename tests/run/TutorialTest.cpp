// The tutorial volumes: each acts once when the runner leaves it, only for a new player, and the last one ends
// the tutorial.

#include "CharacterFixture.h"

#include "engine/Preferences.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/Strings.h"
#include "run/Tutorial.h"
#include "ui/UISliderInController.h"

using namespace chartest;
using engine::Vector3;

namespace {

// A running character on a track marked as the tutorial, with the slider and the arrow that hints
// use. Tests either let the runner pass a volume or call OnTriggerExit directly on one placed far
// ahead.
class TutorialVolumes : public CharacterWorld {
protected:
    void SetUp() override {
        CharacterWorld::SetUp();
        // The end volume writes its result to the preferences, so they are reset before and after
        // each test; otherwise a later test would start as a player who has finished.
        engine::Preferences::Reset();
        slider = engine::GameObject::Create("Slider")->AddComponent<UISliderInController>();
        engine::GameObject* cameraGo = camera->gameObject();
        // The arrow is a child of the camera, so its local position is measured from the camera.
        arrow = engine::GameObject::Create("Arrow", cameraGo->transform());
        arrow->SetActive(false);
        track->SetIsRunningOnTutorialTrack(true);
        // This is shared state that outlives a volume. It starts as false so that a later true can
        // only come from the volume under test.
        Helmet::Instance().isAllowed = false;
    }
    void TearDown() override {
        engine::Preferences::Reset();
        CharacterWorld::TearDown();
    }

    // A volume across the whole track at z, 10 deep.
    Tutorial* AddVolume(float z) {
        engine::GameObject* go = engine::GameObject::Create("TutorialVolume");
        // The box is centred on its object, so the shift of 5 makes it span z to z + 10: a volume
        // at 100 covers 100 to 110. In height it covers 0 to 20.
        go->transform()->SetPosition({0, 10, z + 5});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = {80, 20, 10};
        box->isTrigger = true;
        auto* t = go->AddComponent<Tutorial>();
        // Start runs here, before the caller sets any of the volume's fields, so those fields must
        // be read when the volume is left.
        Step(1); // Start
        return t;
    }
    engine::Collider* BodyCollider() { return character->characterCollider.get(); }
    // A volume counts as armed while its collider is enabled; acting switches the collider off,
    // not the component.
    bool Armed(Tutorial* t) { return t->GetComponent<engine::BoxCollider>()->enabled(); }

    UISliderInController* slider = nullptr;
    engine::GameObject* arrow = nullptr;
};

} // namespace

TEST_F(TutorialVolumes, TheRunnerPassingAVolumeAllowsTheBoardAndDisarmsIt) {
    Tutorial* t = AddVolume(100);
    t->allowHelmet = true;
    const int frames = FramesUntil([&] { return !Armed(t); }, 120);
    // A negative count means the condition didn't come true within the 120 frames.
    ASSERT_GE(frames, 0);
    EXPECT_TRUE(Helmet::Instance().isAllowed);
    EXPECT_GT(Position().z, 100);
    // Its collider is off, so it acts once.
    Helmet::Instance().isAllowed = false;
    Step(30);
    EXPECT_FALSE(Helmet::Instance().isAllowed);
}

TEST_F(TutorialVolumes, AVolumeLeftBySomethingElseStaysArmed) {
    // At 5000 the volume is far out of the runner's reach, so only the direct calls below can set
    // it off.
    Tutorial* t = AddVolume(5000);
    t->allowHelmet = true;
    engine::GameObject* other = engine::GameObject::Create("Crate");
    auto* box = other->AddComponent<engine::BoxCollider>();
    t->OnTriggerExit(*box);
    EXPECT_TRUE(Armed(t));
    EXPECT_FALSE(Helmet::Instance().isAllowed);
    // The same volume then acts for the runner's body, which shows that the first call was refused
    // because of the collider passed in.
    t->OnTriggerExit(*BodyCollider());
    EXPECT_FALSE(Armed(t));
    EXPECT_TRUE(Helmet::Instance().isAllowed);
}

TEST_F(TutorialVolumes, AVolumeLeftWhileTheRunnerIgnoresContactsActsNextTime) {
    Tutorial* t = AddVolume(5000);
    t->allowHelmet = true;
    character->stopColliding = true;
    // An exit that is ignored must not use the volume up, or the runner would miss its effect when
    // contacts count again.
    t->OnTriggerExit(*BodyCollider());
    EXPECT_TRUE(Armed(t));
    EXPECT_FALSE(Helmet::Instance().isAllowed);
    character->stopColliding = false;
    t->OnTriggerExit(*BodyCollider());
    EXPECT_FALSE(Armed(t));
    EXPECT_TRUE(Helmet::Instance().isAllowed);
}

TEST_F(TutorialVolumes, TheEndVolumeEndsTheTutorial) {
    Tutorial* t = AddVolume(5000);
    t->endTutorial = true;
    t->allowHelmet = true;
    // Checked beforehand, so that the false at the end is known to come from the volume.
    ASSERT_TRUE(game->show20sAd);
    t->OnTriggerExit(*BodyCollider());
    EXPECT_EQ(engine::Preferences::GetInt("IsNewPlayerStatus"), 1);
    EXPECT_EQ(engine::Preferences::GetInt("NewPlayerFirstSaveStatus"), 1);
    EXPECT_FALSE(track->IsRunningOnTutorialTrack());
    EXPECT_EQ(PlayerInfo::Instance().tutorialStep(), 2);
    EXPECT_FALSE(game->show20sAd);
    // From now on every volume switches itself off.
    Tutorial* later = AddVolume(6000);
    Step(1);
    EXPECT_FALSE(later->enabled());
    // The end volume also allowed the board, so the flag is cleared to make any effect of the
    // later volume visible.
    Helmet::Instance().isAllowed = false;
    later->allowHelmet = true;
    // A direct call reaches the method although the component is disabled, so the method itself
    // has to do nothing for a player past the tutorial.
    later->OnTriggerExit(*BodyCollider());
    EXPECT_FALSE(Helmet::Instance().isAllowed);
}

// A flight passes high over the end volume: the tutorial still ends once the runner is past it, or its rules
// (frozen clock, returns to checkpoints) would outlive its piece.
TEST_F(TutorialVolumes, TheEndVolumeEndsTheTutorialWhenPassedHighAbove) {
    Tutorial* end = AddVolume(100);
    end->endTutorial = true;
    Tutorial* hint = AddVolume(60);
    hint->allowHelmet = true;
    // Raises both boxes from heights 0 to 20 up to 200 to 220, so the runner goes by beneath them
    // without a contact.
    for (Tutorial* t : {end, hint})
        t->transform()->SetPosition(t->transform()->position() + Vector3(0, 200, 0));
    Step(30);
    // The runner is still short of the end volume here, so the tutorial must still be on; being
    // high above is not enough to end it.
    ASSERT_LT(Position().z, 100);
    EXPECT_TRUE(track->IsRunningOnTutorialTrack());
    ASSERT_GE(FramesUntil([&] { return !track->IsRunningOnTutorialTrack(); }, 120), 0);
    EXPECT_GT(Position().z, 100);
    EXPECT_EQ(PlayerInfo::Instance().tutorialStep(), 2);
    EXPECT_EQ(engine::Preferences::GetInt("IsNewPlayerStatus"), 1);
    // A hint flown over is not shown.
    EXPECT_FALSE(Helmet::Instance().isAllowed);
}

TEST_F(TutorialVolumes, ForAPlayerPastTheTutorialNothingIsShown) {
    // Set before the volume is added, because its Start reads the player's state and switches the
    // component off.
    PlayerInfo::Instance().SetTutorialStep(1);
    Tutorial* t = AddVolume(5000);
    EXPECT_FALSE(t->enabled());
    t->displayText = true;
    t->text = "INGAME_UI_HIGHSCORE";
    t->displayMesh = true;
    t->allowHelmet = true;
    t->OnTriggerExit(*BodyCollider());
    EXPECT_TRUE(slider->currentMessage().empty());
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_FALSE(Helmet::Instance().isAllowed);
}

TEST_F(TutorialVolumes, AHintQueuesItsTextAndTheArrowShowsForItsTime) {
    Tutorial* t = AddVolume(5000);
    t->displayText = true;
    t->text = "INGAME_UI_HIGHSCORE";
    t->displayMesh = true;
    t->meshDir = 90;
    t->time = 0.5f;
    t->OnTriggerExit(*BodyCollider());
    EXPECT_EQ(slider->currentMessage(), Strings::Get(LanguageKey::INGAME_UI_HIGHSCORE));
    EXPECT_TRUE(arrow->activeSelf());
    // The arrow is checked twice against its half second: after 10 steps it must still show, after
    // 40 in all it must be hidden.
    Step(10);
    EXPECT_TRUE(arrow->activeSelf());
    const Vector3 local = arrow->transform()->localPosition();
    EXPECT_NEAR(local.z, 20, 1e-3);
    Step(30);
    EXPECT_FALSE(arrow->activeSelf());
}

TEST_F(TutorialVolumes, AZeroArrowTimeIsReportedAndReplaced) {
    engine::GameObject* go = engine::GameObject::Create("Volume");
    // Inactive while the time is set to zero, so the volume wakes with the bad value. No step
    // follows, so the replacement has to happen during activation.
    go->SetActive(false);
    auto* t = go->AddComponent<Tutorial>();
    t->time = 0;
    go->SetActive(true);
    EXPECT_GT(t->time, 0);
}
