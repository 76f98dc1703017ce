// The ranking screen from its template: the tabs and the player's row, a renamed player, the loading popup.

#include "ui/UIFixture.h"

#include "engine/GameObject.h"
#include "services/RankScreen.h"
#include "services/ServerManager.h"
#include "ui/GlobalScrollView.h"
#include "widgets/UIInput.h"
#include "widgets/UILabel.h"

using namespace Network;

namespace {

// Puts the ranking screen from its prefab under the UI root, with a new ServerManager signed in as
// guest "u1". The base SetUp has to run first because it provides the root.
class RankScreenTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        ServerManager::ResetInstance();
        ServerManager::Instance().RequestUserInformation(PlatFormType::guest, "u1");
        step(9); // the holders are made one per frame
        engine::GameObject* go = widgets::InstantiateUI("Prefabs/screens/RankScreen", root->transform());
        ASSERT_NE(go, nullptr);
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests and row()
        // can use the screen without checking it again.
        screen = go->GetComponent<RankScreen>();
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override {
        ServerManager::ResetInstance();
        UIFixture::TearDown();
    }
    MyRankCell& row() { return *screen->myRankCell; }
    RankScreen* screen = nullptr;
};

TEST_F(RankScreenTest, OpensOnTheWeeklyBoardAndSwitchesTabs) {
    ServerManager& m = ServerManager::Instance();
    m.UploadScore(4200);
    // Otherwise the first Show would open the name field by itself, as the next test expects.
    profile().SetAutoShowChangePlayerName(false);
    screen->Show();
    EXPECT_EQ(screen->currentType, RankScreen::RankPopupType::HighScore);
    EXPECT_TRUE(screen->highScore->gameObject()->activeSelf());
    EXPECT_FALSE(screen->friends->gameObject()->activeSelf());
    EXPECT_EQ(row().scoreLbl->text(), "4200");
    EXPECT_EQ(row().rankLbl->text(), "--") << "no rank source on the device";

    m.Score_Global()->SetScore(9000); // the all-time best differs from this week's
    screen->ToggleFriendScrollView();
    EXPECT_EQ(screen->currentType, RankScreen::RankPopupType::Friends);
    EXPECT_FALSE(screen->highScore->gameObject()->activeSelf());
    EXPECT_TRUE(screen->friends->gameObject()->activeSelf());
    // The row's score follows the tab: the weekly 4200 on the high score board, the all-time 9000
    // on the friends board. With equal values a mix-up of the two would go unnoticed.
    EXPECT_EQ(row().scoreLbl->text(), "9000");
    screen->Hide();
    EXPECT_EQ(screen->currentType, RankScreen::RankPopupType::None);
    EXPECT_FALSE(screen->highScore->isShow);
}

TEST_F(RankScreenTest, TheNameFieldOpensOnceAndARenameIsTrimmedAndCapped) {
    ServerManager& m = ServerManager::Instance();
    screen->Show();
    EXPECT_TRUE(row().inputGo->activeSelf()) << "the name field opens by itself the first time";
    // Showing the screen clears this flag in the profile, which is what limits the automatic
    // opening to one time.
    EXPECT_FALSE(profile().autoShowChangePlayerName());
    struct Case {
        const char* typed;
        const char* stored;
    };
    // The rows share one player and run in order. The second and third expect "Ana" only because
    // the first row stored it, so moving or removing rows changes what the others should expect.
    const Case cases[] = {
        {"  Ana  ", "Ana"},
        {"   ", "Ana"},                                     // only spaces: unchanged
        {"Ana", "Ana"},                                     // the current name: unchanged
        {"[FF0000]Red[-]", "[FF0000]Red[-]"},               // kept as typed, shown without markup
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOP"}, // capped at 16 characters
        {"  \xc3\xa9t\xc3\xa9 ", "\xc3\xa9t\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        row().OnChangeNameClick();
        row().inputField->SetValue(c.typed);
        row().SubmitNameClick();
        EXPECT_FALSE(row().inputGo->activeSelf());
        EXPECT_EQ(m.PlayerName()->Value(), c.stored);
        EXPECT_EQ(row().playerNameLbl->text(), c.stored);
        // With encoding off the label draws colour tags as plain characters, so a typed name
        // cannot colour the row.
        EXPECT_FALSE(row().playerNameLbl->supportEncoding());
    }
    // Trimming comes before the cap here: 42 characters lose two spaces, then are cut to 16.
    EXPECT_EQ(MyRankCell::CleanName(std::string(40, 'x') + "  "), std::string(16, 'x'));
    // The text is 15 letters, a space and a "p". Cutting at 16 leaves the space last, so the end
    // must be trimmed again after the cut, giving 15 characters.
    EXPECT_EQ(MyRankCell::CleanName("abcdefghijklmno p"), "abcdefghijklmno") << "no space left at the cut";
}

} // namespace
