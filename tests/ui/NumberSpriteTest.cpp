// The digit number: one, two or three digit sprites after the leading sprite; three digits overlap.

#include "InRunFixture.h"

#include "engine/Assets.h"
#include "ui/NumberSprite.h"
#include "widgets/UIAtlas.h"
#include "widgets/UISprite.h"

namespace {

using NumberSpriteTest = InRunFixture;

// Gives one NumberSprite a leading sprite and three digit sprites, then sets numbers of growing
// length and checks which digits are enabled, what they show and where they stand. The digits are
// filled from the right: num1 holds the ones, num2 the tens and num3 the hundreds.
TEST_F(NumberSpriteTest, PlacesOneTwoOrThreeDigits) {
    auto sprite = [&](const char* name) {
        auto* s = engine::GameObject::Create(name, root->transform())->AddComponent<widgets::UISprite>();
        s->SetAtlas(engine::Assets::Load<widgets::UIAtlas>("ui/atlases/Common"));
        return s;
    };
    auto* number = engine::GameObject::Create("Number", root->transform())->AddComponent<NumberSprite>();
    number->x = sprite("x");
    number->x->SetWidth(30);
    number->num1 = sprite("num1");
    number->num2 = sprite("num2");
    number->num3 = sprite("num3");
    struct Case {
        int number;
        const char *ones, *tens, *hundreds; // sprite names; empty: disabled
        float x1, x2, x3;
    };
    // The digit sprites are 40 wide.
    const Case cases[] = {
        {7, "A_sz7", "", "", 30, 0, 0},
        {42, "A_sz2", "A_sz4", "", 70, 30, 0},
        {105, "A_sz5", "A_sz0", "A_sz1", 80, 50, 20},
    };
    // The leading sprite is 30 wide, so 42 has its tens at 30 and its ones at 30 + 40 = 70. With
    // three digits the step shrinks from 40 to 30 and the row starts at 20, giving 20, 50 and 80.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        number->SetLevelNumber(c.number);
        EXPECT_TRUE(number->num1->enabled());
        EXPECT_EQ(number->num1->spriteName(), c.ones);
        EXPECT_FLOAT_EQ(number->num1->transform()->localPosition().x, c.x1);
        // An empty name starts with the terminating zero, so the digit is expected to be disabled
        // and its name and place are not checked.
        EXPECT_EQ(number->num2->enabled(), *c.tens != 0);
        if (*c.tens) {
            EXPECT_EQ(number->num2->spriteName(), c.tens);
            EXPECT_FLOAT_EQ(number->num2->transform()->localPosition().x, c.x2);
        }
        EXPECT_EQ(number->num3->enabled(), *c.hundreds != 0);
        if (*c.hundreds) {
            EXPECT_EQ(number->num3->spriteName(), c.hundreds);
            EXPECT_FLOAT_EQ(number->num3->transform()->localPosition().x, c.x3);
        }
    }
}

} // namespace
