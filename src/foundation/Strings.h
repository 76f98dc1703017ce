#pragma once
// The language table: one text per LanguageKey, loaded from the language file of the current language.

#include "foundation/LanguageKey.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Strings {
public:
    enum class DocumentFormat { TXT = 0, CSV = 1 };

    // The text of key; empty for NULL_ and for a key the file did not set. A read before any load logs a
    // warning and loads "english".
    static std::string Get(LanguageKey key);
    // The same, the loaded text itself (valid until the next load).
    static const std::string& Text(LanguageKey key);
    // The same by member name, ignoring letter case; empty for an empty name. Raises EnumParseError for a name
    // that is no member.
    static std::string Get(std::string_view keyString);
    // Whether the loaded file gave key a text.
    static bool IsSet(LanguageKey key);

    static const std::string& Language() { return language; }
    // Loads that language in the current format.
    static void SetLanguage(const std::string& value);
    static DocumentFormat documentFormat() { return _documentFormat; }
    // TXT and CSV also choose the folder ("Text" or "CSV") and the ending "_locale".
    static void SetDocumentFormat(DocumentFormat format);

    // The bracketed format. Loading the language already loaded does nothing. Raises EnumParseError for a key
    // that is no member, and StringsLoadError when a key is left without text or NULL is set.
    static void Load(const std::string& language);
    // The comma-separated format; false when the file is missing. Raises EnumParseError for an unknown key.
    static bool LoadCSV(const std::string& language);

    // Back to the state before the first load (tests).
    static void Reset();

    static inline std::string language;
    static inline std::vector<std::optional<std::string>> values;
    static inline std::string LOCALE_FILES_FOLDER = "Text";
    static inline std::string LOCALE_FILES_MANDATORY_ENDING = "_locale";
    static inline DocumentFormat _documentFormat = DocumentFormat::TXT;

private:
    static bool beginLoad(const std::string& lang);
};
