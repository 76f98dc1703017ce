/*
 * Shows a level as up to three digit sprites to the right of x. Each digit gets its sprite and
 * size first, and its width then places the next, so the digits have to be set from left to right.
 */
#include "ui/NumberSprite.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "widgets/UISprite.h"

#include <string>

ENGINE_REGISTER_COMPONENT(NumberSprite);

namespace {
int width(const engine::Ref<widgets::UISprite>& s) {
    return s ? s->width() : 0;
}

void place(const engine::Ref<widgets::UISprite>& s, int digit, float at) {
    if (!s) return;
    s->SetEnabled(true);
    s->SetSpriteName("A_sz" + std::to_string(digit));
    // Resizes to the sprite just chosen; the next digit's position reads this width.
    s->MakePixelPerfect();
    s->transform()->SetLocalPosition({at, 0, 0});
}

void disable(const engine::Ref<widgets::UISprite>& s) {
    if (s) s->SetEnabled(false);
}
} // namespace

void NumberSprite::describe(engine::Fields& f) {
    f("x", x)("num1", num1)("num2", num2)("num3", num3);
}

// num3 holds the hundreds, num2 the tens and num1 the units. Negative numbers show as 0.
void NumberSprite::SetLevelNumber(int number) {
    // Only three digits exist; a larger number shows its last three rather than a sprite name that is missing.
    const int n = number < 0 ? 0 : number % 1000;
    // Tests number, not n, so 1005 keeps its zeros and shows 005.
    if (number >= 100) {
        // Three digits are packed tighter by 10 each: with x 40 wide and digits 30 wide, they
        // stand at 30, 50 and 70.
        place(num3, n / 100, static_cast<float>(width(x) - 10));
        place(num2, n / 10 % 10, static_cast<float>(width(num3) + width(x) - 20));
        place(num1, n % 10, static_cast<float>(width(x) + width(num2) + width(num3) - 30));
    } else if (n >= 10) {
        disable(num3);
        place(num2, n / 10, static_cast<float>(width(x)));
        place(num1, n % 10, static_cast<float>(width(num2) + width(x)));
    } else {
        disable(num3);
        disable(num2);
        place(num1, n, static_cast<float>(width(x)));
    }
}
