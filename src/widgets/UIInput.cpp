/*
 * Edits one line of UTF-8 text and shows it on a label. Typed text goes through insert and
 * assigned text through SetValue; both pass every character to Validate and raise onChange only if
 * the stored value differs afterwards. Update handles keys and the caret while the field is
 * selected, and UpdateLabel redraws the label from the value, the selection and the caret state.
 */
#include "widgets/UIInput.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "widgets/UICamera.h"
#include "widgets/UILabel.h"
#include "widgets/UIText.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT_AS(widgets::UIInput, "UIInput");

namespace widgets {

namespace {
// The input whose delegates are running. Each caller saves the old value and puts it back, so a
// handler that changes another input still finds the right one afterwards.
UIInput* g_current = nullptr;
bool isDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char32_t c) {
    // Every code point from 0xC0 up counts as a letter, which lets accented and non-Latin names
    // through.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0;
}
} // namespace

UIInput* UIInput::current() {
    return g_current;
}

void UIInput::describe(engine::Fields& f) {
    f("label", label)("value", value_)("defaultText", defaultText)("characterLimit", characterLimit);
    f("validation", validation)("inputType", inputType)("activeTextColor", activeTextColor);
    f("onSubmit", onSubmit)("onChange", onChange);
}

// Returns the character to store, which may differ in case from ch, or 0 to refuse it. pos is a
// byte offset into the UTF-8 text, as the callers here pass value_.size().
char32_t UIInput::Validate(const std::string& text, size_t pos, char32_t ch) const {
    if (ch < 0x20 || ch == 0x7F) return 0;
    // A custom validator replaces the built-in rules entirely, but never sees control characters.
    if (onValidate) return onValidate(text, pos, ch);
    switch (validation) {
    case UIInputValidation::Integer:
        if (isDigit(ch)) return ch;
        if (ch == '-' && pos == 0 && text.find('-') == std::string::npos) return ch;
        return 0;
    case UIInputValidation::Float:
        if (isDigit(ch)) return ch;
        if (ch == '-' && pos == 0 && text.find('-') == std::string::npos) return ch;
        if (ch == '.' && text.find('.') == std::string::npos) return ch;
        return 0;
    case UIInputValidation::Alphanumeric:
        return (isDigit(ch) || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) ? ch : 0;
    case UIInputValidation::Username:
        if (ch >= 'A' && ch <= 'Z') return ch - 'A' + 'a';
        return (isDigit(ch) || (ch >= 'a' && ch <= 'z') || ch == '_' || ch == '-' || ch == '.') ? ch : 0;
    case UIInputValidation::Name: {
        // Looks at a single byte. Bytes of a multi-byte character never equal a space or an
        // apostrophe, so a letter after an accented one counts as mid-word. Typing "mARY o'neil"
        // gives "Mary O'Neil".
        char32_t prev = text.empty() || pos == 0 ? ' ' : static_cast<char32_t>(text[pos - 1]);
        if (isLetter(ch)) {
            // Words start with a capital letter.
            bool start = prev == ' ' || prev == '\'';
            if (start && ch >= 'a' && ch <= 'z') return ch - 'a' + 'A';
            if (!start && ch >= 'A' && ch <= 'Z') return ch - 'A' + 'a';
            return ch;
        }
        if (ch == ' ') return (pos > 0 && prev != ' ') ? ch : 0;
        if (ch == '\'') return (pos > 0 && prev != ' ' && prev != '\'') ? ch : 0;
        return 0;
    }
    default:
        return ch;
    }
}

// Appends at the end, the only place where text is entered. Each character is checked against the
// value as it has grown so far: in an empty Integer field "-12-3" becomes "-123", since the second
// minus is not at position 0.
void UIInput::insert(std::u32string_view chars) {
    std::string before = value_;
    for (char32_t ch : chars) {
        // The limit counts characters, not bytes, and is tested again for every one because
        // refused characters use up no room.
        if (characterLimit > 0 && UIText::CountCharacters(value_) >= static_cast<size_t>(characterLimit)) break;
        char32_t ok = Validate(value_, value_.size(), ch);
        if (ok) UIText::AppendUtf8(value_, ok);
    }
    if (value_ != before) {
        UpdateLabel();
        UIInput* prev = g_current;
        g_current = this;
        EventDelegate::Execute(onChange, gameObject());
        g_current = prev;
    }
}

void UIInput::SetValue(const std::string& v) {
    std::string old = value_;
    // The value is rebuilt from empty so that position rules, such as a leading minus, apply as if
    // it had been typed.
    value_.clear();
    std::u32string chars = UIText::DecodeUtf8(v);
    for (char32_t ch : chars) {
        if (characterLimit > 0 && UIText::CountCharacters(value_) >= static_cast<size_t>(characterLimit)) break;
        if (char32_t ok = Validate(value_, value_.size(), ch)) UIText::AppendUtf8(value_, ok);
    }
    UpdateLabel();
    // Compares the filtered result with the old value, so a handler that sets the same text again
    // does not raise onChange endlessly.
    if (value_ != old) {
        UIInput* prev = g_current;
        g_current = this;
        EventDelegate::Execute(onChange, gameObject());
        g_current = prev;
    }
}

void UIInput::Update() {
    if (!selected_) return;
    bool changed = false;
    if (engine::Input::GetKeyDown(engine::KeyCode::Backspace) && !value_.empty()) {
        // Decoded first so that a whole character goes; dropping the last byte could leave broken
        // UTF-8.
        std::u32string u = UIText::DecodeUtf8(value_);
        u.pop_back();
        value_ = UIText::EncodeUtf8(u);
        changed = true;
    }
    const std::string& typed = engine::Input::inputString();
    if (!typed.empty()) {
        std::u32string chars;
        for (char32_t c : UIText::DecodeUtf8(typed)) {
            if (c == '\n' || c == '\r') {
                Submit();
                continue;
            }
            if (c == '\b') {
                if (!value_.empty()) {
                    std::u32string u = UIText::DecodeUtf8(value_);
                    u.pop_back();
                    value_ = UIText::EncodeUtf8(u);
                    changed = true;
                }
                continue;
            }
            chars.push_back(c);
        }
        if (!chars.empty()) insert(chars);
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Return)) Submit();
    // Covers deletions only, as insert raises onChange for the text it adds.
    if (changed) {
        UIInput* prev = g_current;
        g_current = this;
        EventDelegate::Execute(onChange, gameObject());
        g_current = prev;
    }
    // The caret shows for the first half of each second. The label is redrawn only when that state
    // flips or text was deleted, not every frame.
    bool caret = std::fmod(engine::Time::unscaledTime(), 1.0f) < 0.5f;
    if (changed || caret != caretOn_) {
        caretOn_ = caret;
        UpdateLabel();
    }
}

void UIInput::Submit() {
    UIInput* prev = g_current;
    g_current = this;
    EventDelegate::Execute(onSubmit, gameObject());
    g_current = prev;
}

// If this object holds the camera's selection, that selection is cleared; otherwise only the
// field's own state is reset.
void UIInput::RemoveFocus() {
    if (selected_ && UICamera::selectedObject() == gameObject())
        UICamera::SetSelectedObject(nullptr);
    else
        OnSelect(false);
}

void UIInput::OnDisable() {
    if (selected_) RemoveFocus();
}

void UIInput::OnSelect(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    // The caret starts visible on selection, without waiting for the blink.
    caretOn_ = selected;
    UpdateLabel();
}

void UIInput::UpdateLabel() {
    UILabel* l = label.get();
    if (!l) return;
    // The label's own colour must be read before the first SetColor below, or the active colour
    // could be taken for it.
    if (!colorSaved_) {
        labelColor_ = l->color();
        colorSaved_ = true;
    }
    std::string shown;
    // The default text appears only in an empty, unselected field, and is not masked even for
    // passwords.
    if (value_.empty() && !selected_) {
        shown = defaultText;
        l->SetColor(labelColor_);
    } else {
        if (inputType == UIInputType::Password)
            shown.assign(UIText::CountCharacters(value_), '*');
        else
            shown = value_;
        if (selected_ && caretOn_) shown += "|";
        // An active colour with zero alpha means none is set, and the label keeps its own.
        l->SetColor(activeTextColor.a > 0 ? activeTextColor : labelColor_);
    }
    // Typed text is shown as typed: markup in it must not colour the label.
    l->SetText(l->supportEncoding() ? UIText::EscapeMarkup(shown) : shown);
}

} // namespace widgets
