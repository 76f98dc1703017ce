#pragma once
// The toolkit's own text table: a language name and key → text entries, and labels that show a key's text.

#include "engine/Component.h"
#include "engine/Event.h"

#include <map>
#include <string>
#include <string_view>

namespace widgets {

class UILocalization {
public:
    static const std::string& language();
    // Changing the language raises onLocalize (UILocalize labels refresh).
    static void SetLanguage(const std::string& name);
    static void Set(const std::string& key, const std::string& text);
    static bool Has(std::string_view key);
    // The text of a key, or the key itself when the table has none.
    static std::string Get(std::string_view key);
    static void Clear();
    static engine::Event<>& onLocalize();
};

// Shows the text of a key in the label on the same object (when enabled and when the language changes).
class UILocalize : public engine::Behaviour {
public:
    void describe(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override { subscription_.Disconnect(); }

    std::string key;
    void Refresh();

private:
    engine::Subscription subscription_;
};

} // namespace widgets
