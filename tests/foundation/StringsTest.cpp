/*
 * Checks how locale files become texts looked up by LanguageKey, together with the bracket and CSV
 * parsers and the shipped English file. The fixture tests write a small locale file below a
 * temporary resource root, load it through Strings and read the texts back. Strings, the resource
 * root and the log are shared by the whole process, so state is reset around the tests and a log
 * subscription is taken back. The parser tests work on literal texts and need no files.
 */
#include "foundation/Strings.h"
#include "engine/EnumNames.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "foundation/CSVReader.h"
#include "foundation/Errors.h"
#include "foundation/StringUtility.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every key but NULL with a text of its own name, and the given extra lines.
std::string fullFile(const std::string& extra = "", LanguageKey skip = LanguageKey::NULL_) {
    // NULL is left out because a load rejects a file that gives it a text. Passing another key as
    // skip yields a file that is incomplete by exactly that one key.
    std::string s;
    for (const auto& e : engine::EnumNames<LanguageKey>::entries)
        if (e.value != LanguageKey::NULL_ && e.value != skip)
            s += "[" + std::string(e.name) + "]\ntext of " + std::string(e.name) + "\n";
    // The extra text goes last, so a block in it for a key already written replaces the generated
    // text.
    return s + extra;
}

// Gives every test its own directory as resource root and an unloaded string table, so no test
// sees another's files or texts.
class StringsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/strings_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        engine::Resources::SetRoot(root);
        Strings::Reset();
        warnings = engine::Log::WarningCount();
    }
    void TearDown() override {
        Strings::Reset();
        engine::Resources::SetRoot("");
        // With an error code remove_all reports failure through it instead of throwing, so a
        // failed clean-up does not fail the test.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Writes one file below the root, replacing an earlier one of the same name, and then
    // refreshes the resources so that the next load can see it.
    void put(const std::string& rel, const std::string& text) {
        fs::path p = fs::path(root) / rel;
        fs::create_directories(p.parent_path());
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the refresh. Binary mode keeps the CR LF line ends that the CSV tests
        // write.
        std::ofstream(p, std::ios::binary) << text;
        engine::Resources::Refresh();
    }
    std::string root;
    int warnings = 0;
};

// The extra block repeats a key that the generated part already holds, so this also shows that the
// later of two blocks wins.
TEST_F(StringsTest, BracketedFileFillsEveryKeyIgnoringLetterCase) {
    std::string file = fullFile();
    // Lower-case keys fill the members all the same; a text may span lines and is trimmed.
    file += "[start_app_loading]   \n  Loading\nplease wait  \n\n";
    put("text/english_locale.txt", file);
    Strings::Load("english");
    EXPECT_EQ(Strings::Language(), "english");
    EXPECT_EQ(Strings::Get(LanguageKey::START_APP_LOADING), "Loading\nplease wait");
    EXPECT_EQ(Strings::Get(LanguageKey::SCENE_PARIS), "text of SCENE_PARIS");
    EXPECT_EQ(Strings::Get("scene_paris"), "text of SCENE_PARIS");
    // An empty name is answered with an empty text, whereas a name that matches no key throws.
    // NULL is a real member without a text, so asking for it returns an empty string and does not
    // throw.
    EXPECT_EQ(Strings::Get(""), "");
    EXPECT_THROW(Strings::Get("NO_SUCH_KEY"), EnumParseError);
    EXPECT_EQ(Strings::Get(LanguageKey::NULL_), "");
    EXPECT_FALSE(Strings::IsSet(LanguageKey::NULL_));
}

// A file must set every key except NULL. The check throws on the first breach it meets, so the
// message names a single key.
TEST_F(StringsTest, CompletenessCheckNamesNullFirstThenTheFirstMissingKey) {
    struct Case {
        std::string file;
        std::string message;
    };
    // The second file breaks both rules, with a text for NULL and none for SCENE_BANGKOK. Its
    // expected message names NULL, which fixes the order of the two checks.
    const std::vector<Case> cases = {
        {fullFile("", LanguageKey::SCENE_BANGKOK), "Strings.Load: String not set for SCENE_BANGKOK"},
        {fullFile("[NULL] nothing", LanguageKey::SCENE_BANGKOK), "Strings.Load: String set for NULL"},
        {fullFile("", LanguageKey::UPGRADE_SCREEN_SINGLE_USE),
         "Strings.Load: String not set for UPGRADE_SCREEN_SINGLE_USE"},
    };
    for (const Case& c : cases) {
        // Clears what the previous case's failed load left behind, so the outcome depends on this
        // file alone.
        Strings::Reset();
        put("text/english_locale.txt", c.file);
        try {
            Strings::Load("english");
            // Reached only when Load returns normally; without it a missing exception would pass
            // unnoticed.
            ADD_FAILURE() << c.message;
        } catch (const StringsLoadError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    // A key that names no member ends the load; what was read stays.
    Strings::Reset();
    put("text/english_locale.txt", "[SCENE_PARIS] Paris\n[NOT_A_KEY] x\n[SCENE_BANGKOK] Bangkok");
    // This file also lacks most keys, yet the error is the one for the unknown name: keys are
    // parsed while reading, before completeness is judged. SCENE_PARIS stands before the bad key
    // and is kept, SCENE_BANGKOK stands after it and is not reached.
    EXPECT_THROW(Strings::Load("english"), EnumParseError);
    EXPECT_EQ(Strings::Get(LanguageKey::SCENE_PARIS), "Paris");
    EXPECT_FALSE(Strings::IsSet(LanguageKey::SCENE_BANGKOK));
}

// Covers the two loads that read no file: one for the language already in use, and one for a
// language without a file.
TEST_F(StringsTest, ReloadOfTheSameLanguageDoesNothingAndAMissingFileLeavesTheTableEmpty) {
    put("text/english_locale.txt", fullFile());
    Strings::Load("english");
    // The file changes on disk, but the loaded language is not read again.
    put("text/english_locale.txt", fullFile("[SCENE_PARIS] changed"));
    // The decision rests on the language name and not on the file's content, so the first text
    // must still be there. A caller who wants the changed file has to reset first.
    Strings::SetLanguage("english");
    EXPECT_EQ(Strings::Get(LanguageKey::SCENE_PARIS), "text of SCENE_PARIS");

    engine::Log::SetConsole(false);
    // With no file to read, the load does not throw over missing keys. It still takes the new name
    // and drops the English texts, so no text of the old language shows under the new one.
    Strings::Load("klingon");
    engine::Log::SetConsole(true);
    EXPECT_EQ(Strings::Language(), "klingon");
    EXPECT_FALSE(Strings::IsSet(LanguageKey::SCENE_PARIS));
    // An emptied table keeps one slot per key, NULL included; it is the slots that are unset.
    EXPECT_EQ(Strings::values.size(), engine::EnumCount<LanguageKey>());
}

// Nothing is loaded by the fixture, so the first Get has to bring in the default language by
// itself. The second Get finds the table filled and adds no warning.
TEST_F(StringsTest, ReadBeforeLoadWarnsOnceAndLoadsEnglish) {
    put("text/english_locale.txt", fullFile());
    std::vector<std::string> seen;
    // The callback holds a reference to the local vector, so it is unsubscribed before the vector
    // goes out of scope.
    const int id = engine::Log::Subscribe([&](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Warning) seen.push_back(e.message);
    });
    EXPECT_EQ(Strings::Get(LanguageKey::SCENE_NEWYORK), "text of SCENE_NEWYORK");
    EXPECT_EQ(Strings::Get(LanguageKey::SCENE_PARIS), "text of SCENE_PARIS");
    engine::Log::Unsubscribe(id);
    // Stops the test here on a wrong count, since the next line indexes the vector. The warning
    // names the key of the first read.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "Strings not loaded. Loading default language. Tried to get string: SCENE_NEWYORK");
    EXPECT_EQ(Strings::Language(), "english");
}

// Runs the same table through the comma-separated format, which has its own folder, treats
// incomplete files differently and is stricter about the letter case of keys.
TEST_F(StringsTest, CommaSeparatedFormat) {
    Strings::SetDocumentFormat(Strings::DocumentFormat::CSV);
    EXPECT_EQ(Strings::LOCALE_FILES_FOLDER, "CSV");
    // No file has been written yet, and LoadCSV reports that by its return value.
    EXPECT_FALSE(Strings::LoadCSV("english"));
    Strings::Reset();
    // Chosen again after each reset, so the format in force does not depend on what a reset does
    // to it.
    Strings::SetDocumentFormat(Strings::DocumentFormat::CSV);
    // The rows cover, in order: a quoted text with a comma and doubled quotes, a blank line, a row
    // with an empty key, a key without a text, and a backslash followed by n. The blank line and
    // the empty key are passed over without an error.
    put("csv/english_locale.csv", "SCENE_PARIS,\"Paris, \"\"France\"\"\"\r\n\r\n,ignored\r\nSCENE_BANGKOK\r\n"
                                  "SCENE_NEWYORK,New\\nYork\r\n");
    Strings::SetLanguage("english");
    EXPECT_EQ(Strings::Get(LanguageKey::SCENE_PARIS), "Paris, \"France\"");
    EXPECT_EQ(Strings::Get(LanguageKey::SCENE_NEWYORK), "New\nYork");
    // A row with a key alone leaves that key unset. The load goes through although most keys are
    // missing, where the bracketed format would throw.
    EXPECT_FALSE(Strings::IsSet(LanguageKey::SCENE_BANGKOK));
    // Keys must match exactly in this format.
    Strings::Reset();
    Strings::SetDocumentFormat(Strings::DocumentFormat::CSV);
    put("csv/english_locale.csv", "scene_paris,Paris\n");
    EXPECT_THROW(Strings::LoadCSV("english"), EnumParseError);
}

// Walks texts made of a bracketed key followed by its value, the way a caller steps from block to
// block with the returned index.
TEST(StringUtilityTest, BlocksAndEscapedBrackets) {
    struct Case {
        const char* text;
        int start;
        int next;
        const char* key;
        const char* value;
    };
    // The result is the index at which the next call should start, or -1 when no block is found.
    // In the first text the value ends before the bracket at index 8, so 8 comes back; starting
    // there gives B and 15, the length of the text. The third case shows that text before the
    // first bracket is skipped and that keys and values are trimmed.
    const std::vector<Case> cases = {
        {"[A] one [B] two", 0, 8, "A", "one"},
        {"[A] one [B] two", 8, 15, "B", "two"},
        {"intro [ K ]\n  text\n", 0, 19, "K", "text"},
        {"no block here", 0, -1, "", ""},
        {"[unclosed", 0, -1, "", ""},
        {"\\[A] x", 0, -1, "", ""},                 // an escaped opening bracket ends the scan
        {"[A] x \\[B] y", 0, 12, "A", "x \\[B] y"}, // an escaped bracket after a text: the text runs to the end
        {"[A\\] x [B] y", 0, -1, "", ""},           // an escaped closing bracket ends the scan
    };
    for (const Case& c : cases) {
        // The outputs start with a wrong content so that the -1 cases prove that both are emptied
        // and do not keep the values of an earlier call.
        std::string key = "stale", value = "stale";
        EXPECT_EQ(StringUtility::GetNextKeyValuePair(c.text, c.start, key, value), c.next) << c.text;
        EXPECT_EQ(key, c.key) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // Index 0 has no character before it that could escape it, and a start beyond the end gives -1
    // instead of reading past the text.
    EXPECT_EQ(StringUtility::NonEscapedIndexOf("[x", 0, '['), 0);
    EXPECT_EQ(StringUtility::NonEscapedIndexOf("ab", 5, 'a'), -1);
}

// Each input is read to the end and compared as a whole, so a record too many fails just like a
// wrong field.
TEST(CSVReaderTest, Records) {
    struct Case {
        const char* name;
        std::string input;
        std::vector<std::vector<std::string>> records;
    };
    // A record can span lines in two ways: inside quotes, where the line break is part of the
    // field, and after a comma, where a further field is still due. So "k,\nv\nz" gives k and v as
    // one record and z as the next.
    const std::vector<Case> cases = {
        {"plain", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"blank lines skipped", "\n\r\na,b\r\n\r\n\r\nc\n", {{"a", "b"}, {"c"}}},
        {"quoted comma and doubled quotes", "k,\"x, \"\"y\"\"\"", {{"k", "x, \"y\""}}},
        {"quoted field over lines (LF)", "k,\"one\ntwo\"\nn,v", {{"k", "one\ntwo"}, {"n", "v"}}},
        // A CR LF line end inside a quoted field is one line break, not two.
        {"quoted field over lines (CR LF)", "k,\"one\r\ntwo\"\r\nn,v\r\n", {{"k", "one\ntwo"}, {"n", "v"}}},
        {"blank line kept inside quotes", "k,\"one\r\n\r\ntwo\"", {{"k", "one\n\ntwo"}}},
        {"backslash-n", "k,a\\nb", {{"k", "a\nb"}}},
        {"line ending in a comma continues", "k,\nv\nz", {{"k", "v"}, {"z"}}},
        {"quoted then comma at the end continues", "\"k\",\nv", {{"k", "v"}}},
        {"unterminated quote gives no record", "k,\"open", {}},
        {"trailing comma at the end gives no record", "k,", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSVReader reader(c.input);
        std::vector<std::vector<std::string>> got;
        // The loop ends at the first empty result, which stands both for the end of the input and
        // for a last record that was never completed.
        while (auto r = reader.ReadLine())
            got.push_back(*r);
        EXPECT_EQ(got, c.records);
    }
}

// The shipped language file: every key has a real text and the formatted ones carry their arguments.
TEST(LanguageFileTest, EnglishSetsEveryKeyWithTheArgumentsCallersPass) {
    // This test does without the fixture because it reads the real assets folder, so it has to
    // reset the table and the root itself at the end.
    engine::Resources::SetRoot(std::string(RUNNER_SOURCE_DIR) + "/assets");
    Strings::Reset();
    // Needed before the load: Load does not throw for a missing file, so the next check alone
    // could not tell a missing file from a complete one.
    ASSERT_TRUE(engine::Resources::Find("Text/english_locale"));
    ASSERT_NO_THROW(Strings::Load("english"));
    const std::regex placeholder(R"(\{(\d+)\})");
    for (const auto& e : engine::EnumNames<LanguageKey>::entries) {
        if (e.value == LanguageKey::NULL_) continue;
        const std::string text = Strings::Get(e.value);
        EXPECT_FALSE(text.empty()) << e.name;
        EXPECT_EQ(text.find("TODO"), std::string::npos) << e.name;
        // Visits every {n} in the text and allows 0 and 1 only, so a text asking for {2} fails.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
            EXPECT_LE(std::stoi((*it)[1]), 1) << e.name;
    }
    // A count of n means that {0} to {n-1} must all appear in the text; 2 asks for both {0} and
    // {1}.
    struct Formatted {
        LanguageKey key;
        int arguments;
    };
    for (const Formatted& f : std::vector<Formatted>{{LanguageKey::PURCHASE_COINS_ONE_NO_INTERNET, 1},
                                                     {LanguageKey::PURCHASE_COINS_MULTIPLE_NO_INTERNET, 1},
                                                     {LanguageKey::PURCHASE_KEYS_ONE_NO_INTERNET, 1},
                                                     {LanguageKey::PURCHASE_KEYS_MULTIPLE_NO_INTERNET, 1},
                                                     {LanguageKey::CELEBRATION_POPUP_COLLECT_MORE_TOKENS, 2},
                                                     {LanguageKey::DAILY_CHALLENGE_DAY, 1},
                                                     {LanguageKey::TASK_EARNCOIN_ULTRASHORT_DESCRIPTION, 1},
                                                     {LanguageKey::RANK_SCREEN_LV_LABEL, 1}}) {
        const std::string text = Strings::Get(f.key);
        for (int i = 0; i < f.arguments; ++i)
            EXPECT_NE(text.find("{" + std::to_string(i) + "}"), std::string::npos) << engine::EnumToString(f.key);
    }
    // The four purchase keys close the enumeration.
    EXPECT_EQ(static_cast<size_t>(LanguageKey::PURCHASE_KEYS_MULTIPLE_NO_INTERNET) + 1,
              engine::EnumCount<LanguageKey>());
    Strings::Reset();
    engine::Resources::SetRoot("");
}

} // namespace
