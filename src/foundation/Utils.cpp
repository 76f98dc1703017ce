/*
 * Text helpers for numbers, dates, names and types, plus a bar drawn through the immediate-mode
 * GUI. The functions share no state, so each call depends on its arguments, though TypeName also
 * consults the engine's registry and Bar the current screen size. GetLongNameList builds on
 * GetLongName, and the FindObject templates in the header use TypeName for their warnings.
 */
#include "foundation/Utils.h"

#include "engine/Registry.h"
#include "engine/Screen.h"
#include "widgets/GUI.h"

#include <cctype>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeindex>

std::string Utils::GetIntBinaryString(int32_t n) {
    std::string s(32, '0');
    // Unsigned, so the right shift brings in zeros for a negative n too: 5 ends in "101" after 29
    // zeros, and -1 gives 32 ones.
    const auto u = static_cast<uint32_t>(n);
    for (int i = 0; i < 32; ++i)
        if ((u >> (31 - i)) & 1u) s[static_cast<size_t>(i)] = '1';
    return s;
}

// Recurses up to the root, whose null parent yields "" and ends the chain, so each level adds "/"
// and its own name.
std::string Utils::GetLongName(const engine::Transform* t) {
    if (!t) return "";
    return GetLongName(t->parent()) + "/" + t->gameObject()->name();
}

std::string Utils::GetLongNameList(const std::vector<engine::Component*>& components) {
    std::string out;
    for (size_t i = 0; i < components.size(); ++i) {
        if (i) out += ", ";
        // A null component leaves an empty entry but keeps its separator, so positions still match
        // the input: "/A, , /B".
        out += components[i] ? GetLongName(components[i]->transform()) : std::string();
    }
    return out;
}

engine::DateTime Utils::StringToDateTime(std::string_view value, engine::DateTime defaultValue) {
    if (value.empty()) return defaultValue;
    engine::DateTime parsed = defaultValue;
    return engine::DateTime::TryParse(value, parsed) ? parsed : defaultValue;
}

std::string Utils::toTitleCase(std::string_view value) {
    std::string out(value);
    size_t i = 0;
    while (i < out.size()) {
        // A word is a run of letters, digits and apostrophes, which keeps "don't" in one piece:
        // "hello WORLD don't" becomes "Hello WORLD Don't". The unsigned char casts matter because
        // the cctype functions are undefined for negative values.
        if (!std::isalnum(static_cast<unsigned char>(out[i])) && out[i] != '\'') {
            ++i;
            continue;
        }
        size_t end = i;
        bool allUpper = true;
        while (end < out.size() && (std::isalnum(static_cast<unsigned char>(out[end])) || out[end] == '\'')) {
            if (std::islower(static_cast<unsigned char>(out[end]))) allUpper = false;
            ++end;
        }
        if (!allUpper) {
            out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[i])));
            for (size_t k = i + 1; k < end; ++k)
                out[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[k])));
        }
        i = end;
    }
    return out;
}

std::string Utils::TypeName(const std::type_info& t) {
    if (const std::string* registered = engine::Registry::NameOf(std::type_index(t))) return *registered;
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence the std::free deleter. If demangling
    // fails, the raw name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(t.name());
}

void Utils::Bar(const std::string& text, float ratio, float offset, engine::Color color) {
    const auto w = static_cast<float>(engine::Screen::width());
    const auto h = static_cast<float>(engine::Screen::height());
    widgets::GUIStyle style = widgets::GUIStyle::Button();
    style.background = color;
    // Offset 0 puts the top at h - 30, which leaves 10 pixels below the 20-pixel bar; offset 1
    // puts it at h - 50. Ratio 1 fills the width less 10 pixels on either side.
    widgets::GUI::Button(engine::Rect(10, h - 30 - 20 * offset, (w - 20) * ratio, 20), text, style);
}
