// The settings switches and the new-city popup, built from their templates: each switch writes its preference
// and the choice stands after a restart; the new-city popup announces a city once, also an order without a city.

#include "InRunFixture.h"

#include "devtools/AutoPlaySession.h"
#include "devtools/AutoPlayer.h"
#include "run/Game.h"
#include "ui/UIScreenController.h"

#include "foundation/Strings.h"
#include "ui/PauseScreen.h"
#include "ui/TextFormat.h"
#include "widgets/UILabel.h"
#include "world/Track.h"
#include "world/TrackController.h"

#include <optional>

namespace {

using PauseScreenTest = InRunFixture;

TEST_F(PauseScreenTest, SettingsSwitchesWriteTheirPreferencesAndStandAfterARestart) {
    struct Case {
        const char* path;
        const std::string& key;
        bool (*read)();
    };
    const Case cases[] = {{"Frame/Music", Settings::OPTION_MUSIC_KEY, &Settings::optionMusic},
                          {"Frame/Sound", Settings::OPTION_SOUND_KEY, &Settings::optionSound},
                          {"Frame/Vibration", Settings::OPTION_VIBRATION_KEY, &Settings::optionVibration}};
    engine::GameObject* popup = Build("Prefabs/popups/SettingsPopup");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto* sw = Find<SoundButton>(popup, c.path);
        ASSERT_NE(sw, nullptr);
        EXPECT_TRUE(c.read());
        EXPECT_TRUE(sw->m_OnGo->activeSelf());
        sw->ClickON(); // already on: nothing written
        EXPECT_FALSE(engine::Preferences::HasKey(c.key));
        sw->ClickOFF();
        EXPECT_FALSE(c.read());
        EXPECT_EQ(engine::Preferences::GetInt(c.key, 1), 0);
        EXPECT_FALSE(sw->m_OnGo->activeSelf());
        EXPECT_TRUE(sw->m_OffGo->activeSelf());
    }
    Find<SoundButton>(popup, "Frame/Sound")->ClickON();

    // A restart: the preferences and the switches are read again from the file.
    engine::Destroy(popup);
    Step();
    engine::Preferences::Reset();
    Settings::Forget();
    popup = Build("Prefabs/popups/SettingsPopup");
    EXPECT_FALSE(Settings::optionMusic());
    EXPECT_TRUE(Settings::optionSound());
    EXPECT_FALSE(Settings::optionVibration());
    EXPECT_TRUE(Find<SoundButton>(popup, "Frame/Music")->m_OffGo->activeSelf());
    EXPECT_TRUE(Find<SoundButton>(popup, "Frame/Sound")->m_OnGo->activeSelf());
    auto* settings = popup->GetComponent<SettingsPopup>();
    settings->Show();
    EXPECT_EQ(settings->m_TitleLbl->text(), Strings::Get(LanguageKey::UI_POPUP_SETTING_TITLE));
}

TEST_F(PauseScreenTest, NewCityIsAnnouncedOnceAlsoForAnOrderWithoutACity) {
    engine::GameObject::Create("TrackController")->AddComponent<TrackController>();
    engine::GameObject* trackGo = engine::GameObject::Create("Track");
    trackGo->SetActive(false);
    trackGo->AddComponent<Track>()->cityName = "Paris";
    trackGo->SetActive(true);
    Step();
    auto* popup = Build("Prefabs/popups/UnlockNewScreenPopup")->GetComponent<UnlockNewScreenPopup>();
    PlayerInfo& profile = PlayerInfo::Instance();

    profile.SetForceNextCityOrder(2);
    popup->Show();
    EXPECT_EQ(profile.forceNextCityOrder(), -2);
    const std::string paris = Strings::Get(LanguageKey::SCENE_PARIS);
    EXPECT_EQ(popup->tipLbl->text(), FormatText(Strings::Get(LanguageKey::UNLOCK_NEWSCENE_POPUP_SCENE_NAME), paris));
    EXPECT_EQ(popup->contentLbl->text(),
              FormatText(Strings::Get(LanguageKey::UNLOCK_NEWSCENE_POPUP_SCENE_DESCRIP), paris));
    // Shown again after the announcement: the labels stay.
    popup->Show();
    EXPECT_EQ(profile.forceNextCityOrder(), -2);
    EXPECT_NE(popup->tipLbl->text(), "");

    // No city of that order: empty labels, and announced all the same.
    profile.SetForceNextCityOrder(7);
    popup->Show();
    EXPECT_EQ(popup->tipLbl->text(), "");
    EXPECT_EQ(popup->contentLbl->text(), "");
    EXPECT_EQ(profile.forceNextCityOrder(), -7);
}

} // namespace

// The whole game, headless: a run paused by the back key, the settings opened and a switch turned off by taps on
// their buttons, the run resumed with the countdown, and the switch still off after a restart.
namespace {

class PauseFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        char pattern[] = "/tmp/pause_flow_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        engine::Files::SetUserDataPath(dir);
        engine::Preferences::Reset();
        Settings::Forget();
        PlayerInfo::ResetInstance();
        engine::EngineOptions opt;
        opt.seed = 5;
        opt.hasSeed = true;
        opt.dataDir = dir;
        eng = std::make_unique<engine::Engine>(nullptr, opt);
    }
    void TearDown() override {
        if (eng) eng->Shutdown();
        eng.reset();
        engine::Time::SetTimeScale(1);
        PlayerInfo::ResetInstance();
        engine::Preferences::Reset();
        Settings::Forget();
        engine::Files::SetUserDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        engine::Log::SetConsole(true);
    }
    template <class P> bool StepUntil(P pred, int maxFrames) {
        for (int i = 0; i < maxFrames && !pred(); ++i)
            eng->Step();
        return pred();
    }
    // A finger down and up on the button, as a person taps it.
    void Tap(const std::string& screen, const std::string& path) {
        UIBaseScreen* s = UIScreenController::Instance()->GetScreenFromCache(screen);
        ASSERT_NE(s, nullptr) << screen;
        engine::Transform* t = s->transform()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        engine::GameObject* button = t->gameObject();
        std::optional<engine::Vector2> at;
        ASSERT_TRUE(StepUntil([&] { return (at = AutoPlayer::ScreenPointOf(button)).has_value(); }, 120)) << path;
        engine::Input::Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, 0, *at));
        eng->Step();
        engine::Input::Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerUp, 0, *at));
        eng->Step();
    }

    std::string dir;
    std::unique_ptr<engine::Engine> eng;
    AutoPlaySession session;
};

TEST_F(PauseFlowTest, BackKeyPausesSettingsSwitchSoundOffAndTheChoiceOutlivesARestart) {
    ASSERT_TRUE(session.Boot(5));
    PlayerInfo::Instance().SetTutorialStep(2);
    AutoPlayer* player = session.AttachPlayer();
    ASSERT_NE(player, nullptr);
    Game* game = Game::Instance();
    ASSERT_TRUE(StepUntil([&] { return game->IsIntroEnd() && !game->isDead; }, 60 * 60));
    player->SetEnabled(false);
    UIScreenController* screens = UIScreenController::Instance();

    engine::InputEvent back;
    back.type = engine::InputEvent::Type::KeyDown;
    back.key = engine::KeyCode::Escape;
    engine::Input::Push(back);
    ASSERT_TRUE(StepUntil([&] { return screens->GetTopScreenName() == "PauseUI"; }, 10));
    EXPECT_TRUE(game->isPaused());

    Tap("PauseUI", "Frame/Settings");
    ASSERT_EQ(screens->GetCurrentPopupName(), "SettingsPopup");
    EXPECT_TRUE(Settings::optionSound());
    Tap("SettingsPopup", "Frame/Sound/Off");
    EXPECT_FALSE(Settings::optionSound());
    Tap("SettingsPopup", "Frame/Music/Off");
    Tap("SettingsPopup", "Frame/Music/On");
    EXPECT_TRUE(Settings::optionMusic());
    Tap("SettingsPopup", "Frame/Close");
    EXPECT_EQ(screens->GetCurrentPopupName(), "");

    Tap("PauseUI", "Frame/Resume");
    EXPECT_EQ(screens->GetTopScreenName(), "IngameUI");
    EXPECT_TRUE(game->isPaused()); // the countdown first
    EXPECT_TRUE(StepUntil([&] { return !game->isPaused(); }, 130));

    // A restart reads the switches from the saved preferences.
    engine::Preferences::Reset();
    Settings::Forget();
    EXPECT_FALSE(Settings::optionSound());
    EXPECT_TRUE(Settings::optionMusic());
}

} // namespace
