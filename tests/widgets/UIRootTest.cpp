#include "WidgetFixture.h"

#include "widgets/UIRoot.h"

using namespace widgets;

namespace {

class UIRootTest : public WidgetFixture {};

// The nearest root on the way up, whatever else is on the objects, and never one that has gone.
TEST_F(UIRootTest, FindGivesTheNearestRootAboveOrOnTheObject) {
    UIRoot* outer = root->GetComponent<UIRoot>();
    auto* screen = object("Screen");
    auto* inner = object("Inner", screen->transform());
    inner->AddComponent<UIPanel>();
    UIRoot* innerRoot = inner->AddComponent<UIRoot>();
    auto* label = object("Label", inner->transform());
    auto* loose = engine::GameObject::Create("Loose");
    auto* disabled = object("Disabled", loose->transform());
    UIRoot* disabledRoot = disabled->AddComponent<UIRoot>();
    disabledRoot->SetEnabled(false);
    auto* under = object("Under", disabled->transform());

    struct Case {
        const char* name;
        engine::GameObject* from;
        UIRoot* want;
    };
    const Case cases[] = {
        {"the root itself", root, outer},
        {"below the root", screen, outer},
        {"a root of its own nearer", label, innerRoot},
        {"on the object with other components", inner, innerRoot},
        {"no root above", loose, nullptr},
        {"a disabled root still counts", under, disabledRoot},
        {"nothing", nullptr, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIRoot::Find(c.from), c.want) << c.name;

    engine::DestroyImmediate(innerRoot);
    EXPECT_EQ(UIRoot::Find(label), outer);
    step(); // and once its memory has gone
    EXPECT_EQ(UIRoot::Find(label), outer);
    // Moved under another root, an object finds that one.
    label->transform()->SetParent(disabled->transform());
    EXPECT_EQ(UIRoot::Find(label), disabledRoot);
}

} // namespace
