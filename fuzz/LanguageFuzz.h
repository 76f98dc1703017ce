#pragma once
// One fuzz input as the language file, in both forms (key-value text and CSV). An incomplete table and an unknown
// key are the documented errors.

#include "FuzzSupport.h"
#include "engine/Resources.h"
#include "foundation/Errors.h"
#include "foundation/Strings.h"

namespace language_fuzz {

inline void RunInput(const uint8_t* data, size_t size, const std::string& dir) {
    engine::Files::WriteAtomic(dir + "/Text/fuzz_locale.txt", fuzzing::Text(data, size));
    engine::Files::WriteAtomic(dir + "/CSV/fuzz_locale.csv", fuzzing::Text(data, size));
    engine::Resources::SetRoot(dir);
    for (auto format : {Strings::DocumentFormat::TXT, Strings::DocumentFormat::CSV}) {
        Strings::Reset();
        Strings::SetDocumentFormat(format);
        try {
            Strings::SetLanguage("fuzz");
        } catch (const StringsLoadError&) {
        } catch (const EnumParseError&) {
        }
        Strings::Get(LanguageKey::START_APP_LOADING);
    }
    Strings::Reset();
}

} // namespace language_fuzz
