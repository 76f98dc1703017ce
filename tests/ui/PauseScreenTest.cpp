// The settings switches and the new-city popup, built from their templates: each switch writes its preference
// and the choice stands after a restart; the new-city popup announces a city once, also an order without a city.

#include "InRunFixture.h"

#include "foundation/Strings.h"
#include "ui/PauseScreen.h"
#include "ui/TextFormat.h"
#include "widgets/UILabel.h"
#include "world/Track.h"
#include "world/TrackController.h"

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
