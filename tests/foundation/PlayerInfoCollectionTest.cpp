// The profile's ownership rules: tokens, characters, outfits, boards and the badges that tell what can be bought.

#include "ProfileFixture.h"

using namespace profiletest;
using H = Helmets::HelmType;

namespace {

// Adds an achievement that counts owned characters to the common profile fixture, so tests can see
// how often ownership was reported and not only whether it was reached.
class PlayerInfoCollectionTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // Achievement 0 counts owned characters.
        std::vector<MissionTask> tasks(3);
        // Tasks and templates are matched by index. The three blank entries fill places 0 to 2, so
        // the achievement added next stands at index 3.
        std::vector<TaskTemplate> templates(3);
        tasks.push_back(MissionTask(TaskType::Jump, 1000));
        templates.push_back(TaskTemplate{.taskTarget = TaskTarget::HaveCharacters});
        TasksManager::Instance().SetCombinedEntries(tasks, templates);
    }
    // Reads the progress of that entry at index 3, which goes up by one for each report.
    int ownedReports() { return profile().GetCurrentTaskProgress(3); }
};

TEST_F(PlayerInfoCollectionTest, CollectingTokensMapsOldIdsAndReportsOwnershipOnce) {
    PlayerInfo& p = profile();
    std::vector<std::string> collected;
    auto sub = p.OnSymbolCollected.Subscribe([&](const std::string& id) { collected.push_back(id); });
    // "lee" is an old id for BananaMonkey. The tokens are stored under the new id and the event
    // carries it too. Reading maps its argument as well, whatever its case, so "LEE" finds the
    // same 3 tokens.
    p.CollectSymbol("lee", 3);
    EXPECT_EQ(p.GetCollectedSymbols("BananaMonkey"), 3);
    EXPECT_EQ(p.GetCollectedSymbols("LEE"), 3);
    EXPECT_EQ(collected, std::vector<std::string>{"BananaMonkey"});
    EXPECT_EQ(p.GetMappedCharacterID("TeaWoMan"), "BananaMonkey"); // the run-time table differs from loading's
    EXPECT_EQ(p.GetMappedCharacterID("turtleFOK"), "Girl");

    // Girl costs 50 tokens.
    p.CollectSymbol("Girl", 48);
    EXPECT_FALSE(p.IsCollectionComplete("Girl"));
    EXPECT_TRUE(p.IsSymbolUseful("Girl"));
    // 48 + 5 = 53 crosses the price of 50 and reports ownership once. The next 5 tokens raise the
    // count to 58 but must not report again.
    p.CollectSymbol("Girl", 5);
    EXPECT_EQ(ownedReports(), 1);
    p.CollectSymbol("Girl", 5);
    EXPECT_EQ(ownedReports(), 1);
    EXPECT_TRUE(p.IsCollectionComplete("Girl"));
    EXPECT_FALSE(p.IsSymbolUseful("Girl"));

    // Taking 100 from 58 stops at 0 and does not go negative.
    p.DecreaseSymbol("Girl", 100);
    EXPECT_EQ(p.GetCollectedSymbols("Girl"), 0);
    p.CollectSymbol("Nobody", 2); // stored, never owned
    EXPECT_EQ(p.GetCollectedSymbols("Nobody"), 2);
    EXPECT_FALSE(p.IsCollectionComplete("Nobody"));
}

TEST_F(PlayerInfoCollectionTest, TokenCountsSaturateInsteadOfWrapping) {
    PlayerInfo& p = profile();
    p.CollectSymbol("BananaMonkey", 40);
    // 40 plus the largest int would wrap to a negative count and make an owned character look
    // locked again. The count stays at the maximum instead.
    p.CollectSymbol("BananaMonkey", 2'147'483'647);
    EXPECT_EQ(p.GetCollectedSymbols("BananaMonkey"), 2'147'483'647);
    EXPECT_TRUE(p.IsCollectionComplete("BananaMonkey"));
    EXPECT_EQ(ownedReports(), 1);
}

TEST_F(PlayerInfoCollectionTest, OwnershipByUnlockType) {
    PlayerInfo& p = profile();
    EXPECT_TRUE(p.IsCollectionComplete("WoodMan")); // free
    EXPECT_FALSE(p.IsCollectionComplete("Frank"));  // coins
    // Ownership is measured in tokens for a character sold for coins too: a count that reaches the
    // price of 1000 makes Frank owned.
    p.CollectSymbol("Frank", 1000);
    EXPECT_TRUE(p.IsCollectionComplete("Frank"));
    // This answers true even for an id that is not in the catalogue.
    EXPECT_TRUE(p.isCharacterActive("anyone"));
}

TEST_F(PlayerInfoCollectionTest, CharacterBadges) {
    PlayerInfo& p = profile();
    EXPECT_FALSE(p.CanUnlockCharacter());
    p.SetAmountOfKeys(20); // Tina costs 20 keys
    EXPECT_TRUE(p.CanUnlockCharacter());
    // Tokens are added without spending keys, so the 20 keys remain. The badge goes out because
    // Tina is owned, not because she can no longer be paid for.
    p.CollectSymbol("Tina", 20); // owned now
    EXPECT_FALSE(p.CanUnlockCharacter());
    p.SetAmountOfCoins(1000); // Frank needs level 5 besides
    EXPECT_FALSE(p.CanUnlockCharacter());
    EXPECT_TRUE(p.CanUnlockCharacterOrCTheme()); // which ignores the level
    p.SetAmountOfLevel(5);
    EXPECT_TRUE(p.CanUnlockCharacter());

    // Emptying both balances removes Frank as a reason for the badge, so the checks below depend
    // on the outfits alone.
    p.SetAmountOfCoins(0);
    p.SetAmountOfKeys(0);
    EXPECT_FALSE(p.CanUnlockCharacterOrCTheme());
    CharacterTheme keysOutfit;
    keysOutfit.unlockType = Characters::UnlockType::keys;
    keysOutfit.price = 3;
    // Gives Girl two outfits at 3 keys each. They are numbered from 1, because index 0 is the
    // character's basic look.
    CharacterThemes::characterCustomThemes["Girl"] = {keysOutfit, keysOutfit};
    p.SetAmountOfKeys(3);
    EXPECT_TRUE(p.CanUnlockCharacterOrCTheme());
    // Unlocking does not take the keys, so the same 3 still cover the second outfit. Only when
    // both are unlocked does the badge go out.
    p.UnlockTheme("Girl", 1);
    EXPECT_TRUE(p.CanUnlockCharacterOrCTheme()); // outfit 2 is still for sale
    p.UnlockTheme("Girl", 2);
    EXPECT_FALSE(p.CanUnlockCharacterOrCTheme());
}

TEST_F(PlayerInfoCollectionTest, OutfitsUnlockedSeenAndSelected) {
    PlayerInfo& p = profile();
    CharacterThemes::characterCustomThemes["Girl"] = {CharacterTheme(), CharacterTheme()};
    std::vector<std::string> unlocked;
    auto sub = p.OnCharacterOutfitUnlocked.Subscribe([&](const std::string& id) { unlocked.push_back(id); });
    p.UnlockTheme("Girl", 2);
    // Unlocking again changes nothing and must not raise the event a second time.
    p.UnlockTheme("Girl", 2);
    EXPECT_EQ(unlocked.size(), 1u);
    EXPECT_TRUE(p.IsThemeUnlockedForCharacter("Girl", 2));
    // Outfit 0 counts as unlocked for Girl although it was never unlocked itself. The same index
    // is refused for an id like Nobody.
    EXPECT_TRUE(p.IsThemeUnlockedForCharacter("Girl", 0));
    EXPECT_FALSE(p.IsThemeUnlockedForCharacter("Girl", 1));
    EXPECT_FALSE(p.IsThemeUnlockedForCharacter("Nobody", 0));

    p.ThemeSeen("Girl", 1);
    // Unlike unlocking, seeing an outfit is appended each time, so the list holds 1 twice.
    p.ThemeSeen("Girl", 1);
    EXPECT_EQ(p.characterThemesSeen().at("Girl"), (std::vector<int>{1, 1}));
    EXPECT_TRUE(p.IsThemeSeenForCharacter("Girl", 1));
    EXPECT_FALSE(p.IsThemeSeenForCharacter("Girl", 0));

    p.SetCurrentCharacter("Girl");
    p.SetCurrentThemeIndex(2);
    EXPECT_EQ(p.currentThemeIndex(), 2);
    p.SetLastSelectedTheme("Girl", 3); // beyond the two outfits
    EXPECT_EQ(p.GetIndexForLastSelectedTheme("Girl"), 0);
    // Choosing the basic look removes the character's entry and does not store a 0. Reading a
    // missing entry gives 0 as well.
    p.SetLastSelectedTheme("Girl", 0);
    EXPECT_EQ(p.lastSelectedThemes().count("Girl"), 0u);
    p.SetLastSelectedTheme("Tina", 1); // Tina has no outfits in the table
    EXPECT_EQ(p.GetIndexForLastSelectedTheme("Tina"), 0);
}

TEST_F(PlayerInfoCollectionTest, OutfitAndCharacterCount) {
    PlayerInfo& p = profile();
    p.CollectSymbol("Girl", 50);
    p.CollectSymbol("Tina", 20);
    EXPECT_EQ(p.HasThemeUnlockedForCharactersNum(), 0); // owned characters alone count for nothing
    // The count is 0 until one outfit is unlocked. From then on the three owned characters are
    // added to it: 1 + 3 = 4.
    p.UnlockTheme("Girl", 1);
    // One outfit plus the owned characters: WoodMan (free), Girl and Tina.
    EXPECT_EQ(p.HasThemeUnlockedForCharactersNum(), 4);
}

TEST_F(PlayerInfoCollectionTest, TheSelectedCharacterFallsBackToTheCatalogue) {
    PlayerInfo& p = profile();
    p.SetCurrentCharacter("Retired");
    // Saving replaces an id that the catalogue does not know with WoodMan. That replacement is
    // itself a change, so the profile is dirty again right after the save.
    p.Save();
    EXPECT_EQ(p.currentCharacter(), "WoodMan");
    EXPECT_TRUE(p.IsDirty());
    // This second save clears the mark left by the replacement. Without it the check below could
    // not show that setting the same id changes nothing.
    p.Save();
    p.SetCurrentCharacter("WoodMan"); // the same id changes nothing
    EXPECT_FALSE(p.IsDirty());
}

TEST_F(PlayerInfoCollectionTest, Boards) {
    PlayerInfo& p = profile();
    std::vector<H> unlocked;
    auto sub = p.OnHelmUnlocked.Subscribe([&](H h) { unlocked.push_back(h); });
    HelmetManager& boardsCatalogue = HelmetManager::Instance();
    EXPECT_TRUE(boardsCatalogue.isHelmetUnlocked(H::normal));
    EXPECT_FALSE(boardsCatalogue.isHelmetUnlocked(H::bouncer));
    p.UnlockHelmet(H::bouncer);
    // HelmetManager answers from the profile's unlock state, so unlocking and locking through the
    // profile show up there at once.
    EXPECT_TRUE(boardsCatalogue.isHelmetUnlocked(H::bouncer));
    EXPECT_EQ(unlocked, std::vector<H>{H::bouncer});
    p.LockHelm(H::bouncer);
    EXPECT_FALSE(boardsCatalogue.isHelmetUnlocked(H::bouncer));
    p.LockHelm(H::miami); // no entry: nothing
    EXPECT_EQ(p.helmetUnlockStatus().count(H::miami), 0u);
    EXPECT_FALSE(p.HasHelmetBeenSeen(H::star));
    p.MarkHelmetAsSeen(H::star);
    EXPECT_TRUE(p.HasHelmetBeenSeen(H::star));
}

TEST_F(PlayerInfoCollectionTest, BoardBadgeSkipsTheFirstBoardAndRespectsTheLevel) {
    PlayerInfo& p = profile();
    EXPECT_FALSE(p.CanUnlockHelm());
    p.SetAmountOfKeys(30); // star costs 30 keys from level 10
    // The 30 keys cover the price, but the level is still too low. Both conditions have to hold
    // before the badge shows.
    EXPECT_FALSE(p.CanUnlockHelm());
    p.SetAmountOfLevel(10);
    EXPECT_TRUE(p.CanUnlockHelm());
    // Star is now owned and there are no coins for bouncer yet, so nothing is left to buy until
    // the 500 coins arrive.
    p.UnlockHelmet(H::star);
    EXPECT_FALSE(p.CanUnlockHelm());
    p.SetAmountOfCoins(500); // bouncer costs 500 coins
    EXPECT_TRUE(p.CanUnlockHelm());

    // The first board of the order is never considered, whatever its price.
    auto db = boards();
    // With 500 coins the monster board at 1 coin is affordable, yet it stands first and is passed
    // over. Rome is free and so is nothing to buy, which leaves the badge off.
    db->Helmets = {board(H::monster, Helmets::UnlockType::coins, 1), board(H::rome, Helmets::UnlockType::free, 0)};
    HelmetManager::Instance().SetDatabase(db);
    EXPECT_FALSE(p.CanUnlockHelm());
    // Without a board catalogue the badge is simply off.
    HelmetManager::Instance().SetDatabase(nullptr);
    EXPECT_FALSE(p.CanUnlockHelm());
}

} // namespace
