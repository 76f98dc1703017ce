#pragma once
// A text field: selected by a tap, fed by typed text, with a character filter, a maximum length and bindings.

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "widgets/EventDelegate.h"
#include "widgets/IUIEventHandler.h"

#include <functional>
#include <string>
#include <vector>

namespace widgets {

class UILabel;

enum class UIInputValidation { None, Integer, Float, Alphanumeric, Username, Name };
ENGINE_ENUM_NAMES(UIInputValidation, {UIInputValidation::None, "None"}, {UIInputValidation::Integer, "Integer"},
                  {UIInputValidation::Float, "Float"}, {UIInputValidation::Alphanumeric, "Alphanumeric"},
                  {UIInputValidation::Username, "Username"}, {UIInputValidation::Name, "Name"})
enum class UIInputType { Standard, Password };
ENGINE_ENUM_NAMES(UIInputType, {UIInputType::Standard, "Standard"}, {UIInputType::Password, "Password"})

class UIInput : public engine::Behaviour, public IUIEventHandler {
public:
    void describe(engine::Fields& f) override;
    void Start() override { UpdateLabel(); }
    void Update() override;
    void OnDisable() override;

    engine::Ref<UILabel> label;
    std::string defaultText;
    // Characters allowed at most (0: no limit), counted as characters, not bytes.
    int characterLimit = 0;
    UIInputValidation validation = UIInputValidation::None;
    UIInputType inputType = UIInputType::Standard;
    // The text colour while typing (fully transparent: the label's own colour).
    engine::Color activeTextColor = engine::Color::clear();
    std::vector<EventDelegate> onSubmit;
    std::vector<EventDelegate> onChange;
    // A filter of its own: returns the character to insert, or 0 to refuse it.
    std::function<char32_t(const std::string& text, size_t pos, char32_t ch)> onValidate;

    const std::string& value() const { return value_; }
    // Sets the text through the filter and the limit.
    void SetValue(const std::string& v);
    bool isSelected() const { return selected_; }
    void Submit();
    void RemoveFocus();
    // Applies the filter to one character typed at pos (0: refused).
    char32_t Validate(const std::string& text, size_t pos, char32_t ch) const;

    void OnSelect(bool selected) override;
    void UpdateLabel();

    static UIInput* current();

private:
    void insert(std::u32string_view chars);
    std::string value_;
    bool selected_ = false;
    bool caretOn_ = false;
    engine::Color labelColor_ = engine::Color::white();
    bool colorSaved_ = false;
};

} // namespace widgets
