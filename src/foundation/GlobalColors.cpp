/*
 * Maps button kinds to colour schemes through one shared table, with the Custom entry as the
 * fallback for a kind the table lacks.
 */
#include "foundation/GlobalColors.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

#include <string>

// The table is built on the first call and the same one is returned afterwards. Schemes are filled
// by position: light, selected, unavailable, then the plain colour.
const std::map<GlobalColors::ButtonType, ButtonColorScheme>& GlobalColors::buttonColorData() {
    static const std::map<ButtonType, ButtonColorScheme> data = {
        {ButtonType::Custom, ButtonColorScheme{}},
        {ButtonType::Primary, ButtonColorScheme{PRIMARY_ACTION_COLOR_LIGHT, PRIMARY_ACTION_COLOR_SELECTED,
                                                PRIMARY_ACTION_COLOR_UNAVAILABLE, PRIMARY_ACTION_COLOR}},
        {ButtonType::Tertiary, ButtonColorScheme{TERTIARY_ACTION_COLOR_LIGHT, TERTIARY_ACTION_COLOR_SELECTED,
                                                 TERTIARY_ACTION_COLOR_UNAVAILABLE, TERTIARY_ACTION_COLOR}},
        {ButtonType::Footer_shop, ButtonColorScheme{FOOTER_ACTION_COLOR_LIGHT, FOOTER_ACTION_COLOR_SELECTED,
                                                    FOOTER_ACTION_COLOR_UNAVAILABLE, FOOTER_ACTION_COLOR}},
    };
    return data;
}

ButtonColorScheme GlobalColors::GetButtonColorScheme(ButtonType type, const engine::GameObject* button) {
    const auto& data = buttonColorData();
    auto it = data.find(type);
    if (it == data.end()) {
        std::string kind(engine::EnumToString(type));
        // A value outside the enumeration has no name, so the log shows its number instead.
        if (kind.empty()) kind = std::to_string(static_cast<int>(type));
        engine::Log::Error("No color scheme for button type: " + kind + " on " + (button ? button->name() : "(none)"),
                           button);
        // Custom must stay in the table, because this second lookup is dereferenced without a
        // check.
        it = data.find(ButtonType::Custom);
    }
    return it->second;
}
