// The testers' menu: its unlock by quick taps, the amounts it adds, the action spacing and the guarded erase.

#include "foundation/ProfileFixture.h"

#include "devtools/GMMenu.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/input/Input.h"

#include <climits>
#include <filesystem>

using namespace profiletest;
using RailvaneBase::GM::GMMenu;

namespace {

// Gives each test a fresh engine with a menu in it, on top of the profile fixture. The menu
// pointer is not to be used once the engine is reset.
class GMMenuTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        engine::Log::SetConsole(false);
        eng = std::make_unique<engine::Engine>();
        menu = engine::GameObject::Create("GM")->AddComponent<GMMenu>();
    }
    void TearDown() override {
        // Set-up is undone in reverse: the engine and its objects go first, while what the profile
        // fixture prepared is still there.
        eng.reset();
        engine::Log::SetConsole(true);
        ProfileTest::TearDown();
    }
    // Moves game time forward without a real delay and without running a frame.
    void wait(float seconds) { engine::Time::Advance(seconds); }
    std::unique_ptr<engine::Engine> eng;
    GMMenu* menu = nullptr;
};

TEST_F(GMMenuTest, QuickTapsUnlockItAndLaterTapsToggleIt) {
    // Twice the needed number of taps, yet each comes just after the timeout of the one before, so
    // they never add up.
    for (int i = 0; i < GMMenu::c_ClickThreshold * 2; ++i) {
        menu->OnClick();
        wait(GMMenu::c_ClickTimeout + 0.1f); // too slow: the count starts again every time
    }
    EXPECT_FALSE(menu->unlocked());
    // The last slow tap has also timed out, so the count begins afresh: one tap short of the
    // threshold leaves the menu locked, and the next tap both unlocks and opens it.
    for (int i = 0; i < GMMenu::c_ClickThreshold - 1; ++i) {
        menu->OnClick();
        wait(0.1f);
    }
    EXPECT_FALSE(menu->unlocked());
    menu->OnClick();
    EXPECT_TRUE(menu->unlocked());
    EXPECT_TRUE(menu->showing());
    wait(5);
    menu->OnClick();
    EXPECT_FALSE(menu->showing()) << "once unlocked, a single tap hides it";
    menu->OnClick();
    EXPECT_TRUE(menu->showing());
}

TEST_F(GMMenuTest, TheWindowIsDraggedByItsTop) {
    // This is a static input setting shared with other tests, so it is switched back on at the
    // end.
    engine::Input::SetVirtualFingerEnabled(false);
    // No time passes between these taps, so all of them count as quick.
    for (int i = 0; i < GMMenu::c_ClickThreshold; ++i)
        menu->OnClick();
    ASSERT_TRUE(menu->showing());
    eng->Step();
    const engine::Vector4 start = menu->m_WindowRect;
    const float k = engine::Screen::width() / 720.0f; // pixels per window unit
    auto pointer = [&](engine::InputEvent::Type type, float unitsX, float unitsY) {
        // Window units count down from the top and the screen is 720 of them wide, while pointer
        // pixels count up from the bottom. With a screen 1080 pixels wide k is 1.5, so the unit
        // point (300, 30) lies 450 pixels from the left and 45 below the top edge.
        const engine::Vector2 p(unitsX * k, engine::Screen::height() - unitsY * k);
        engine::Input::Push(engine::InputEvent::Pointer(type, 0, p));
        // A frame for each event, so that press, move and release are handled one after the other.
        eng->Step();
    };
    using T = engine::InputEvent::Type;
    // Gripped 30 units below its top edge, the window must follow the pointer: 40 units left and
    // 50 down.
    pointer(T::PointerDown, start.x + 300, start.y + 30);
    pointer(T::PointerMove, start.x + 260, start.y + 80);
    pointer(T::PointerUp, start.x + 260, start.y + 80);
    EXPECT_NEAR(menu->m_WindowRect.x, start.x - 40, 0.5f);
    EXPECT_NEAR(menu->m_WindowRect.y, start.y + 50, 0.5f);
    // Below its top the window stays put.
    const engine::Vector4 moved = menu->m_WindowRect;
    // A press 150 units down is outside the part that drags, so the rectangle must stay exactly
    // equal.
    pointer(T::PointerDown, moved.x + 300, moved.y + 150);
    pointer(T::PointerMove, moved.x + 200, moved.y + 250);
    pointer(T::PointerUp, moved.x + 200, moved.y + 250);
    EXPECT_EQ(menu->m_WindowRect, moved);
    engine::Input::SetVirtualFingerEnabled(true);
}

TEST_F(GMMenuTest, AmountsParseOrDefaultAndTotalsStopAtTheLargestValue) {
    struct Case {
        const char* input;
        int coinsBefore;
        int coinsAfter;
    };
    // Text that is not wholly a number gives the default of 1000, so "12x" is not read as 12. A
    // negative amount takes away: 100 - 40 = 60. Adding 1000 to INT_MAX - 500 would overflow, so
    // the total stops at INT_MAX.
    const Case cases[] = {
        {"250", 10, 260}, {"abc", 0, 1000}, {"", 0, 1000}, {"12x", 0, 1000}, {"1000", INT_MAX - 500, INT_MAX},
        {"-40", 100, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        profile().SetAmountOfCoins(c.coinsBefore);
        menu->m_InputValue = c.input;
        menu->AddResource(GMMenu::ResourceType::Coins);
        EXPECT_EQ(profile().amountOfCoins(), c.coinsAfter);
    }
    // Keys have the same ceiling: one below the largest value plus 5 stops at the largest.
    profile().SetAmountOfKeys(INT_MAX - 1);
    menu->m_InputValue = "5";
    menu->AddResource(GMMenu::ResourceType::Keys);
    EXPECT_EQ(profile().amountOfKeys(), INT_MAX);
}

TEST_F(GMMenuTest, ActionsInQuickSuccessionCountOnce) {
    EXPECT_TRUE(menu->AcceptAction());
    wait(0.1f);
    EXPECT_FALSE(menu->AcceptAction());
    // Together with the 0.1 s before, more than the timeout has now passed since the accepted
    // action.
    wait(GMMenu::c_ClickTimeout);
    EXPECT_TRUE(menu->AcceptAction());
}

TEST_F(GMMenuTest, TokensGoToEveryCharacterBoughtWithTokens) {
    LogWatch log;
    // Called before profile() has been used in this test: the menu must warn and do no more.
    menu->GiveTokensForAllLockedCharacters();
    EXPECT_TRUE(log.sawWarning("cannot give tokens")) << "no profile yet";
    profile();
    menu->GiveTokensForAllLockedCharacters();
    EXPECT_EQ(profile().GetCollectedSymbols("Girl"), 100);
    EXPECT_EQ(profile().GetCollectedSymbols("BananaMonkey"), 100);
    EXPECT_EQ(profile().GetCollectedSymbols("Frank"), 0) << "bought with coins";
}

TEST_F(GMMenuTest, ClearAllDataAsksFirstAndErasesOnlyTheDataFolder) {
    profile().SetAmountOfCoins(77);
    profile().Save();
    engine::Preferences::SetInt("Setting", 1);
    engine::Preferences::Save();
    // The neighbour's path begins with the data folder's own path, so an erase that went by
    // matching the start of a path would take it too.
    const std::string outside = dir + "_outside";
    std::filesystem::create_directories(outside);
    // The first call only asks for confirmation; the second one, made while that is pending,
    // erases.
    menu->ClearAllGameData();
    EXPECT_TRUE(menu->confirmingClear());
    EXPECT_FALSE(engine::Files::List(dir).empty()) << "nothing is erased before the confirmation";
    menu->ClearAllGameData();
    EXPECT_TRUE(engine::Files::List(dir).empty());
    EXPECT_TRUE(engine::Files::ListDirectories(dir).empty());
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_FALSE(engine::Preferences::HasKey("Setting"));
    // A profile still in memory could be saved later and bring the 77 coins back, so the instance
    // has to go as well.
    EXPECT_FALSE(PlayerInfo::HasInstance()) << "nothing of the profile is written back";
    std::filesystem::remove_all(outside);
}

TEST_F(GMMenuTest, UnsafeFoldersAreNeverCleared) {
    EXPECT_FALSE(GMMenu::IsSafeToClear(""));
    EXPECT_FALSE(GMMenu::IsSafeToClear("/"));
    // Other spellings of a forbidden folder, here "/." and the home folder with a slash at its
    // end, must be refused like the plain ones.
    EXPECT_FALSE(GMMenu::IsSafeToClear("/."));
    if (const char* home = std::getenv("HOME")) {
        EXPECT_FALSE(GMMenu::IsSafeToClear(home));
        EXPECT_FALSE(GMMenu::IsSafeToClear(std::string(home) + "/"));
    }
    // The test's own data folder passes, which shows that the guard does not simply refuse
    // everything.
    EXPECT_TRUE(GMMenu::IsSafeToClear(dir));
}

} // namespace
