// The floating message label: a shrink time of zero or less ends the message at once instead of dividing by it,
// and a label hidden while it had text stays hidden through a temporary show until the next message.

#include "InRunFixture.h"

#include "ui/UIMessageHelper.h"
#include "widgets/UILabel.h"

#include <cmath>

namespace {

class UIMessageHelperTest : public InRunFixture {
protected:
    UIMessageHelper* Make() {
        engine::GameObject* go = engine::GameObject::Create("Message", root->transform());
        go->AddComponent<widgets::UILabel>();
        return go->AddComponent<UIMessageHelper>();
    }
};

TEST_F(UIMessageHelperTest, ShrinkTimeOfZeroOrLessEndsTheMessageWithoutDividingByIt) {
    for (float fade : {0.2f, 0.0f, -1.0f}) {
        SCOPED_TRACE(fade);
        UIMessageHelper* helper = Make();
        helper->fadeOutTime = fade;
        helper->transform()->SetLocalScale({2, 3, 1});
        helper->ShowMessage("hint", true);
        EXPECT_EQ(helper->_label->fontSize(), 50);
        StepSeconds(2.05f + std::max(fade, 0.0f));
        const engine::Vector3 s = helper->transform()->localScale();
        EXPECT_TRUE(std::isfinite(s.y));
        EXPECT_FLOAT_EQ(s.y, 0);
        StepSeconds(0.6f);
        EXPECT_FALSE(helper->gameObject()->activeSelf());
        EXPECT_EQ(helper->_label->text(), "");
        EXPECT_EQ(helper->transform()->localScale(), (engine::Vector3{2, 3, 1}));
        engine::Destroy(helper->gameObject());
    }
}

TEST_F(UIMessageHelperTest, PermanentlyHiddenLabelStaysHiddenUntilTheNextMessage) {
    UIMessageHelper* helper = Make();
    helper->ShowMessage("hint", false);
    EXPECT_EQ(helper->_label->fontSize(), 40);
    helper->DisableShowLabel();
    helper->SetTemporaryHidden(false);
    EXPECT_FALSE(helper->_label->enabled());
    helper->ShowMessage("next", false);
    helper->SetTemporaryHidden(true);
    EXPECT_FALSE(helper->_label->enabled());
    helper->SetTemporaryHidden(false);
    EXPECT_TRUE(helper->_label->enabled());
}

} // namespace
