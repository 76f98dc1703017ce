/*
 * Holds the texts of one language at a time in a vector indexed by the numeric value of
 * LanguageKey. SetLanguage picks the TXT or CSV loader by the current format. Both loaders go
 * through beginLoad, which empties the table, and then read a resource whose path is built from
 * the folder and ending that SetDocumentFormat chose. The Get overloads end in Text, which loads
 * "english" by itself when no language has been set.
 */
#include "foundation/Strings.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "foundation/CSVReader.h"
#include "foundation/Errors.h"
#include "foundation/StringUtility.h"

namespace {

constexpr size_t kKeyCount = engine::EnumCount<LanguageKey>();

size_t indexOf(LanguageKey key) {
    return static_cast<size_t>(key);
}

// Throws instead of returning a default, so a misspelt key in a language file stops the load at
// that entry. The comparison with the trimmed name also refuses a name with blanks around it.
LanguageKey parseKey(std::string_view name, bool ignoreCase) {
    LanguageKey key{};
    // Only real names count: a number or an empty name is no key.
    if (!engine::TryParseEnum(name, key, ignoreCase) || StringUtility::Trim(name) != name)
        throw EnumParseError(std::string(name), "LanguageKey");
    return key;
}

// With the TXT settings, "english" becomes "Text/english_locale".
std::string resourcePath(const std::string& lang) {
    return Strings::LOCALE_FILES_FOLDER + "/" + lang + Strings::LOCALE_FILES_MANDATORY_ENDING;
}

} // namespace

std::string Strings::Get(LanguageKey key) {
    return Text(key);
}

const std::string& Strings::Text(LanguageKey key) {
    // Static, so that a reference to it can be returned for a key without text.
    static const std::string none;
    if (language.empty()) {
        engine::Log::Warning("Strings not loaded. Loading default language. Tried to get string: " +
                             std::string(engine::EnumToString(key)));
        SetLanguage("english");
    }
    const size_t i = indexOf(key);
    if (i >= values.size() || !values[i]) return none;
    return *values[i];
}

std::string Strings::Get(std::string_view keyString) {
    if (keyString.empty()) return {};
    return Get(parseKey(keyString, true));
}

bool Strings::IsSet(LanguageKey key) {
    const size_t i = indexOf(key);
    return i < values.size() && values[i].has_value();
}

void Strings::SetLanguage(const std::string& value) {
    if (_documentFormat == DocumentFormat::CSV)
        LoadCSV(value);
    else
        Load(value);
}

// Changes only where and how the next load reads; texts already in the table stay. Since Reset
// goes back to TXT, call it before this method and not after when CSV is wanted.
void Strings::SetDocumentFormat(DocumentFormat format) {
    _documentFormat = format;
    if (format == DocumentFormat::TXT) {
        LOCALE_FILES_FOLDER = "Text";
        LOCALE_FILES_MANDATORY_ENDING = "_locale";
    } else if (format == DocumentFormat::CSV) {
        LOCALE_FILES_FOLDER = "CSV";
        LOCALE_FILES_MANDATORY_ENDING = "_locale";
    }
}

// Returns false when lang is already current, which tells both loaders to leave the table alone.
// Otherwise it leaves kKeyCount unset slots, so no text of the former language shows through and
// the loaders can index the table without a size test of their own.
bool Strings::beginLoad(const std::string& lang) {
    if (lang == language) return false;
    language = lang;
    if (values.size() == kKeyCount)
        for (auto& v : values)
            v.reset();
    else
        values.assign(kKeyCount, std::nullopt);
    return true;
}

void Strings::Load(const std::string& lang) {
    if (!beginLoad(lang)) return;
    const std::optional<std::string> text = engine::Resources::LoadText(resourcePath(lang));
    if (!text) return;

    int position = 0;
    const int length = static_cast<int>(text->size());
    std::string key, value;
    // Each call returns where the following block starts, and that becomes the next position. For
    // a text shaped like "[A] x [B] y" the positions run 0, 6, 11, and 11 is the length, which
    // ends the loop.
    while (position != length) {
        const int next = StringUtility::GetNextKeyValuePair(*text, position, key, value);
        if (next < 0) break;
        // A key that appears twice keeps the later text.
        values[indexOf(parseKey(key, true))] = value;
        position = next;
    }

    if (values[indexOf(LanguageKey::NULL_)]) throw StringsLoadError("Strings.Load: String set for NULL");
    // The test is on the optional and not on the length of the string, so a key with an empty text
    // counts as set.
    for (size_t i = 1; i < values.size(); ++i)
        if (!values[i])
            throw StringsLoadError("Strings.Load: String not set for " +
                                   std::string(engine::EnumToString(static_cast<LanguageKey>(i))));
}

// Unlike Load, this does not require a text for each key; one left out simply reads as empty.
bool Strings::LoadCSV(const std::string& lang) {
    if (!beginLoad(lang)) return true;
    const std::optional<std::string> text = engine::Resources::LoadText(resourcePath(lang));
    if (!text) return false;
    CSVReader reader(*text);
    for (;;) {
        std::optional<std::vector<std::string>> record = reader.ReadLine();
        if (!record || record->empty()) break;
        const std::vector<std::string>& fields = *record;
        if (fields[0].empty()) continue;
        // Letter case must match here, while Load ignores it.
        const LanguageKey key = parseKey(fields[0], false);
        // A row with a key alone leaves that key unset, and columns after the second are ignored.
        if (fields.size() > 1) values[indexOf(key)] = fields[1];
    }
    return true;
}

void Strings::Reset() {
    // An empty name is what makes the next Text call load "english" and lets beginLoad accept the
    // former language again.
    language.clear();
    values.clear();
    SetDocumentFormat(DocumentFormat::TXT);
}
