// The outfit picker from its template: outfits in priority order, lock and played marks, the marker, and the
// buttons made for more outfits.

#include "ui/UICharacterThemeShifter.h"

#include "engine/Assets.h"
#include "engine/Transform.h"
#include "progression/CharacterThemes.h"
#include "ui/UIFixture.h"
#include "widgets/UISprite.h"

namespace {

using U = Characters::UnlockType;

// Drives the outfit picker with hand-made outfits and a profile whose unlocks and current outfit
// are set first, since the lock and selection marks are drawn from them. SetUp instantiates the
// picker from its template under the interface root, so the buttons and sprites are the real ones.
// MakeCustomThemesAvailable fills the buttons, and the later calls move the marks or the marker
// over them. Outfit numbers start at 1 for the custom buttons, because 0 is the base look on the
// default button.
CharacterTheme Outfit(const std::string& icon, int priority) {
    CharacterTheme t;
    t.buttonIconSpriteName = icon;
    t.buttonBgSpriteName = "bg_" + icon;
    t.uiPriority = priority;
    return t;
}

class UICharacterThemeShifterTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::GameObject* go =
            engine::Instantiate(engine::Assets::LoadTemplate("Prefabs/parts/OutfitPicker"), root->transform());
        ASSERT_NE(go, nullptr);
        picker = go->GetComponent<UICharacterThemeShifter>();
        ASSERT_NE(picker, nullptr);
    }
    // A mark counts as shown only if its sprite exists and is enabled, so a missing sprite reads
    // as no mark.
    static bool Mark(const engine::Ref<widgets::UISprite>& s) { return s && s->enabled(); }
    // Lists just the active buttons, because the picker can hold more than the current character
    // needs: one outfit after three must give one icon.
    std::vector<std::string> Icons() const {
        std::vector<std::string> out;
        for (auto& b : picker->customButtons)
            if (b && b->gameObject()->activeSelf()) out.push_back(b->icon->spriteName());
        return out;
    }
    UICharacterThemeShifter* picker = nullptr;
};

TEST_F(UICharacterThemeShifterTest, OutfitsComeInPriorityOrderWithTheirMarks) {
    // Equal priorities keep the list's order; only three of five get a button.
    const std::vector<CharacterTheme> five = {Outfit("a", 3), Outfit("b", 1), Outfit("c", 2), Outfit("d", 1),
                                              Outfit("e", 0)};
    CharacterThemes::characterCustomThemes = {{"Girl", five}};
    profile().CollectSymbol("Girl", 50);
    profile().UnlockTheme("Girl", 2);
    profile().SetCurrentCharacter("Girl");
    profile().SetCurrentThemeIndex(2);
    picker->MakeCustomThemesAvailable("Girl", five);

    // Sorted by priority the five are e 0, b 1, d 1, c 2, a 3. The first three are taken, and b
    // stays ahead of d because it comes first in the list.
    EXPECT_EQ(Icons(), (std::vector<std::string>{"e", "b", "d"}));
    EXPECT_EQ(picker->bg->height(), 3 * 125 + 125);
    ASSERT_EQ(picker->customButtons.size(), 3u);
    EXPECT_EQ(picker->customButtons[2]->gameObject()->name(), "3CharThemeBtn");
    // Buttons step down by 125 units, so the third sits at 3 * -125 = -375.
    EXPECT_NEAR(picker->customButtons[2]->transform()->localPosition().y, -375, 0.01f);
    EXPECT_EQ(picker->customButtons[0]->background->spriteName(), "bg_e");
    for (int a = 0; a < 3; ++a) {
        CharacterThemeButton* b = picker->customButtons[static_cast<size_t>(a)].get();
        EXPECT_EQ(b->index, a + 1);
        // Outfit 2 is the one unlocked and the one worn, so only the middle button, a = 1, has no
        // lock and carries the selection mark.
        EXPECT_EQ(Mark(b->locked), a + 1 != 2) << a;
        EXPECT_EQ(Mark(b->select), a + 1 == 2) << a;
    }
    EXPECT_FALSE(Mark(picker->defaultCharacterThemeButton->locked));
    EXPECT_FALSE(Mark(picker->defaultCharacterThemeButton->select));

    // A character with one outfit: one button, a shorter background; a press reports the outfit index.
    picker->MakeCustomThemesAvailable("WoodMan", {Outfit("w", 0)});
    EXPECT_EQ(Icons(), (std::vector<std::string>{"w"}));
    EXPECT_EQ(picker->bg->height(), 250);
    int pressed = -1;
    picker->AddOnChangeThemeListener([&](int i) { pressed = i; });
    picker->customButtons[0]->OnClick();
    // The first custom button reports 1, not its position 0 in the vector.
    EXPECT_EQ(pressed, 1);
}

TEST_F(UICharacterThemeShifterTest, SelectionMarksAndTheMarker) {
    CharacterThemes::characterCustomThemes = {{"WoodMan", {Outfit("x", 0), Outfit("y", 1)}}};
    profile().UnlockTheme("WoodMan", 1);
    picker->MakeCustomThemesAvailable("WoodMan", CharacterThemes::characterCustomThemes["WoodMan"]);
    picker->InitValues("WoodMan", 0);
    CharacterThemeButton* base = picker->defaultCharacterThemeButton.get();
    CharacterThemeButton* first = picker->customButtons[0].get();
    ASSERT_TRUE(base->isSelected) << "WoodMan in its base look is played";

    picker->UpdateUIForSelectCharacter(1);
    EXPECT_FALSE(base->isSelected);
    EXPECT_TRUE(first->isSelected);
    // Refresh only ever adds a mark.
    picker->Refresh();
    EXPECT_TRUE(first->isSelected);
    EXPECT_TRUE(base->isSelected);

    // Hidden, the picker changes nothing.
    picker->gameObject()->SetActive(false);
    // Had this call worked, the mark would have moved to the second outfit's button.
    picker->UpdateUIForSelectCharacter(2);
    EXPECT_TRUE(first->isSelected);
    picker->gameObject()->SetActive(true);

    picker->UpdateUIForCharacter("WoodMan", 1);
    EXPECT_EQ(picker->activeTheme, 1);
    EXPECT_TRUE(profile().IsThemeSeenForCharacter("WoodMan", 1));
    // Outfit 1 belongs to customButtons[0], so the marker must land on that button. World
    // positions are compared, which holds whatever parents the two have.
    EXPECT_NEAR((picker->selectedMarker->position() - first->transform()->position()).magnitude(), 0, 1e-4f);
}

} // namespace
