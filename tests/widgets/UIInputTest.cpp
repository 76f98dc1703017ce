/*
 * Checks a text field both ways: values set in code run through its character filters and limit,
 * and text and key events reach it through the engine's input queue once a tap has selected it.
 * Pushed events are handled during the following step, and the outcome is read from the value, the
 * label and two callback counters.
 */
#include "WidgetFixture.h"

#include "widgets/UICamera.h"
#include "widgets/UIInput.h"

using namespace widgets;

namespace {

class UIInputTest : public WidgetFixture {
protected:
    // A limit of 0 leaves the length open. The 300x60 button around (0, 0) makes a tap there hit
    // the field, while (300, 500) misses it.
    UIInput* field(UIInputValidation v, int limit = 0) {
        auto* go = button("Field", nullptr, 0, 0, 300, 60)->gameObject();
        auto* l = object("Text", go->transform())->AddComponent<UILabel>();
        l->SetOverflowMethod(UILabelOverflow::ResizeFreely);
        auto* in = go->AddComponent<UIInput>();
        in->label = l;
        in->validation = v;
        in->characterLimit = limit;
        in->defaultText = "Your name";
        return in;
    }
    void type(const std::string& text) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::Text;
        e.text = text;
        engine::Input::Push(e);
        step();
    }
    // Press and release go in separate frames, so no key is still held when the next call starts.
    void key(engine::KeyCode k) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::KeyDown;
        e.key = k;
        engine::Input::Push(e);
        step();
        e.type = engine::InputEvent::Type::KeyUp;
        engine::Input::Push(e);
        step();
    }
};

TEST_F(UIInputTest, FiltersAndLimitsWhatIsTyped) {
    struct Case {
        UIInputValidation v;
        int limit;
        const char* typed;
        const char* value;
    } cases[] = {
        {UIInputValidation::None, 0, "Any [b]text[/b]", "Any [b]text[/b]"},
        {UIInputValidation::None, 5, "héllo world", "héllo"}, // characters, not bytes
        {UIInputValidation::Integer, 0, "-12a3-4", "-1234"},
        {UIInputValidation::Float, 0, "3.1.4x", "3.14"},
        {UIInputValidation::Alphanumeric, 0, "ab_1 2!", "ab12"},
        {UIInputValidation::Username, 0, "Ann Lee_9", "annlee_9"},
        {UIInputValidation::Name, 0, "  mary  ANN o'neil", "Mary Ann O'Neil"},
    };
    // Integer takes a minus only in front, so "-12a3-4" loses the letter and the second minus.
    for (const Case& c : cases) {
        UIInput* in = field(c.v, c.limit);
        in->SetValue(c.typed);
        EXPECT_EQ(in->value(), c.value) << c.typed;
        engine::DestroyImmediate(in->gameObject());
    }
}

TEST_F(UIInputTest, ATapSelectsItThenTypingBackspaceAndReturnWork) {
    UIInput* in = field(UIInputValidation::None, 8);
    auto* l = in->label.get();
    step();
    EXPECT_EQ(l->text(), "Your name");
    int changes = 0, submits = 0;
    EventDelegate::Add(in->onChange, [&] { ++changes; });
    EventDelegate::Add(in->onSubmit, [&] { ++submits; });
    type("ignored while not selected");
    EXPECT_EQ(in->value(), "");
    down(0, 0);
    step();
    up(0, 0);
    step();
    ASSERT_TRUE(in->isSelected());
    type("Runner[FF0000]");
    // "Runner" uses 6 of the 8 characters, so "[F" still fits and the rest is dropped.
    EXPECT_EQ(in->value(), "Runner[F");
    key(engine::KeyCode::Backspace);
    EXPECT_EQ(in->value(), "Runner[");
    EXPECT_EQ(l->text().substr(0, 7), "Runner[");
    key(engine::KeyCode::Return);
    EXPECT_EQ(submits, 1);
    // One change for the whole typed string and one for Backspace; the ignored text and Return add
    // none.
    EXPECT_EQ(changes, 2);
    // A tap elsewhere removes the focus; the typed text stays.
    down(300, 500);
    step();
    up(300, 500);
    step();
    EXPECT_FALSE(in->isSelected());
    EXPECT_EQ(l->text(), "Runner[");
}

} // namespace
