// The side menu slides open and closed, keeps its state in the profile, and a second tap turns it back at once.

#include "ui/MenuSlider.h"
#include "engine/Transform.h"
#include "ui/UIFixture.h"
#include "widgets/UISprite.h"

namespace {

class MenuSliderTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        profile().SetMenuSliderShow(false);
        engine::GameObject* go = object("Menu");
        go->SetActive(false);
        slider = go->AddComponent<MenuSlider>();
        auto* bg = object("Bg", go->transform())->AddComponent<widgets::UISprite>();
        bg->SetDimensions(100, 400);
        slider->menuBg = bg;
        for (float y : {-100.0f, -250.0f}) {
            engine::GameObject* b = object("Button", go->transform());
            b->transform()->SetLocalPosition({0, y, 0});
            slider->tweens.push_back({b->transform(), {}, {}});
        }
        slider->duration = 1;
        go->SetActive(true);
        step();
    }
    float Y(int i) const { return slider->tweens[static_cast<size_t>(i)].tween->localPosition().y; }
    MenuSlider* slider = nullptr;
};

TEST_F(MenuSliderTest, ItOpensAndClosesAndTurnsBackOnASecondTap) {
    // Closed by the profile at the start: the buttons in the corner, the background at its hidden size.
    EXPECT_FLOAT_EQ(Y(1), 0);
    EXPECT_EQ(slider->menuBg->height(), 2);
    slider->Show();
    EXPECT_TRUE(profile().menuSliderShow());
    step(70);
    EXPECT_FLOAT_EQ(Y(0), -100);
    EXPECT_FLOAT_EQ(Y(1), -250);
    EXPECT_EQ(slider->menuBg->height(), 400);

    slider->Show(); // closing
    step(10);
    slider->Show(); // opening again, from the closed end
    EXPECT_TRUE(profile().menuSliderShow());
    step();
    EXPECT_GT(Y(1), -100.0f) << "the second slide starts from the other end";
    step(70);
    EXPECT_FLOAT_EQ(Y(1), -250);
}

} // namespace
