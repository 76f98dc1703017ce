/*
 * Keeps one text table for the whole program and pushes its texts into labels. Entries are not
 * stored per language, and Set and Clear raise no event, so a language switch fills the table
 * first and calls SetLanguage last, which refreshes the enabled UILocalize components.
 */
#include "widgets/UILocalization.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "widgets/UILabel.h"

ENGINE_REGISTER_COMPONENT_AS(widgets::UILocalize, "UILocalize");

namespace widgets {

namespace {
struct Table {
    std::string language = "English";
    std::map<std::string, std::string, std::less<>> entries;
    engine::Event<> changed;
};
Table& table() {
    static Table t;
    return t;
}
} // namespace

const std::string& UILocalization::language() {
    return table().language;
}

void UILocalization::SetLanguage(const std::string& name) {
    if (name == table().language) return;
    table().language = name;
    table().changed.Raise();
}

void UILocalization::Set(const std::string& key, const std::string& text) {
    table().entries[key] = text;
}

bool UILocalization::Has(std::string_view key) {
    return table().entries.find(key) != table().entries.end();
}

std::string UILocalization::Get(std::string_view key) {
    auto it = table().entries.find(key);
    return it == table().entries.end() ? std::string(key) : it->second;
}

void UILocalization::Clear() {
    table().entries.clear();
}

engine::Event<>& UILocalization::onLocalize() {
    return table().changed;
}

void UILocalize::describe(engine::Fields& f) {
    f("key", key);
}

void UILocalize::OnEnable() {
    engine::Ref<UILocalize> self(this);
    // The handler holds a Ref and tests it, so a component that is already gone is not refreshed.
    subscription_ = UILocalization::onLocalize().Subscribe([self] {
        if (self) self->Refresh();
    });
    // Catches up with a language change that came while the component was disabled and
    // unsubscribed.
    Refresh();
}

void UILocalize::Refresh() {
    if (key.empty()) return;
    if (auto* l = GetComponent<UILabel>()) l->SetText(UILocalization::Get(key));
}

} // namespace widgets
