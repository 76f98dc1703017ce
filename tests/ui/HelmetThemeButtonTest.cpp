// The tinted board button: its marks by state (other states change nothing) and its press naming its index.

#include "ui/HelmetThemeButton.h"

#include "engine/GameObject.h"
#include "ui/UIFixture.h"
#include "widgets/UISprite.h"

namespace {

// The button is put together by hand from bare objects, then one instance is taken through
// InitButton, SetButtonState and a press. What an earlier call left behind matters to the later
// checks: the icon name survives the second InitButton, and the press reports the index that call
// set.
class HelmetThemeButtonTest : public uitest::UIFixture {};

TEST_F(HelmetThemeButtonTest, MarksFollowTheStateAndAPressNamesTheIndex) {
    engine::GameObject* go = object("Theme");
    auto* button = go->AddComponent<HelmetThemeButton>();
    button->icon = object("Icon", go->transform())->AddComponent<widgets::UISprite>();
    button->background = object("Bg", go->transform())->AddComponent<widgets::UISprite>();
    button->selectedSprite = object("Selected", go->transform());
    button->ownedSprite = object("Owned", go->transform());
    // The first colour goes to the background and the second to the icon. They are given as bytes
    // and read back as fractions, so a blue of 30 becomes 30 / 255 = 0.118.
    button->InitButton("icon_board_star", {10, 20, 30, 255}, {255, 0, 0, 255}, 4);
    EXPECT_EQ(button->ThemeIndex(), 4);
    EXPECT_EQ(button->icon->spriteName(), "icon_board_star");
    EXPECT_FLOAT_EQ(button->icon->color().g, 0);
    EXPECT_NEAR(button->background->color().b, 30 / 255.0f, 1e-6f);
    button->InitButton("", {0, 0, 0, 255}, {0, 0, 0, 255}, 5);
    EXPECT_EQ(button->icon->spriteName(), "icon_board_star") << "an empty name keeps the icon";

    struct Case {
        int state;
        bool selected, owned;
    };
    // Each from both marks shown; 3 and -1 leave them so.
    for (const Case& c : {Case{2, true, false}, Case{1, false, true}, Case{0, false, false}, Case{3, true, true},
                          Case{-1, true, true}}) {
        button->selectedSprite->SetActive(true);
        button->ownedSprite->SetActive(true);
        button->SetButtonState(c.state);
        EXPECT_EQ(button->selectedSprite->activeSelf(), c.selected) << c.state;
        EXPECT_EQ(button->ownedSprite->activeSelf(), c.owned) << c.state;
    }
    int pressed = -1;
    // The subscription is kept in a variable so the handler is still held when the button is
    // pressed. A result of -1 would mean it was not called.
    auto s = button->OnPress.Subscribe([&](int i) { pressed = i; });
    button->ButtonPressed();
    EXPECT_EQ(pressed, 5);
}

} // namespace
