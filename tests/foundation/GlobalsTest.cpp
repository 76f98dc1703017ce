/*
 * Checks the text formats that Globals writes and reads: flat comma-separated pairs, arrays
 * written as a key, a dash and a comma list with semicolons between entries, and conversions of
 * whole vectors. Input texts sit in tables, and the pair table runs through the string-keyed and
 * the enumeration-keyed reader, so both are compared on the same text. The dictionary readers drop
 * what they cannot read and carry on, while the element converters throw FormatError. Log errors
 * are counted as a difference, because the counter already includes what earlier calls logged.
 */
#include "foundation/Globals.h"
#include "engine/EnumNames.h"
#include "engine/Log.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class Key { A = 0, B = 1, C = 2 };
// These names are the texts the writers put out and the readers match against. Any other value,
// such as 7, has no name.
ENGINE_ENUM_NAMES(Key, {Key::A, "A"}, {Key::B, "B"}, {Key::C, "C"})

TEST(GlobalsTest, WritersFollowTheWorkedExamples) {
    EXPECT_EQ(Globals::convertEnumIntDictionaryToString(std::map<Key, int32_t>{{Key::A, 3}, {Key::B, 10}}), "A,3,B,10");
    EXPECT_EQ(Globals::convertEnumIntArrayDictionaryToString(
                  std::map<Key, std::vector<int32_t>>{{Key::A, {1, 2}}, {Key::B, {5}}}),
              "A-1,2;B-5");
    // The map orders its keys by value, so A is written before C although C is listed first here.
    EXPECT_EQ(Globals::convertEnumBoolDictionaryToString(std::map<Key, bool>{{Key::C, true}, {Key::A, false}}),
              "A,False,C,True");
    // The container's order is kept.
    EXPECT_EQ(
        Globals::convertStringIntDictionaryToString(std::vector<std::pair<std::string, int32_t>>{{"z", -1}, {"a", 2}}),
        "z,-1,a,2");
    EXPECT_EQ(Globals::convertStringStringDictionaryToString(std::map<std::string, std::string>{{"k", "v"}}), "k,v");
    // Empty dictionaries write the empty text; an empty array keeps its dash.
    EXPECT_EQ(Globals::convertEnumIntDictionaryToString(std::map<Key, int32_t>{}), "");
    EXPECT_EQ(Globals::convertEnumIntArrayDictionaryToString(std::map<Key, std::vector<int32_t>>{}), "");
    EXPECT_EQ(Globals::convertEnumIntArrayDictionaryToString(std::map<Key, std::vector<int32_t>>{{Key::A, {}}}), "A-");
    // A key outside the enumeration is written as the empty text.
    EXPECT_EQ(Globals::convertEnumIntDictionaryToString(std::map<Key, int32_t>{{static_cast<Key>(7), 1}}), ",1");
}

TEST(GlobalsTest, PairReadersSkipWhatTheyCannotRead) {
    struct Case {
        const char* text;
        std::map<std::string, int32_t> stringInt;
        std::map<Key, int32_t> enumInt;
    };
    // In the last row the space in " 5" makes the value unreadable, so A is missing, while the
    // signs of +6 and -7 are accepted.
    const std::vector<Case> cases = {
        {"", {}, {}},
        {"A,3,B", {{"A", 3}}, {{Key::A, 3}}},             // a single piece at the end is ignored
        {"A,x,B,4", {{"B", 4}}, {{Key::B, 4}}},           // a value that is no int drops its pair
        {"a,1,B,2", {{"a", 1}, {"B", 2}}, {{Key::B, 2}}}, // enumeration keys must match exactly
        {"A,1,A,2", {{"A", 2}}, {{Key::A, 2}}},           // a later pair replaces an earlier one
        {"A, 5,B,+6,C,-7", {{"B", 6}, {"C", -7}}, {{Key::B, 6}, {Key::C, -7}}},
    };
    engine::Log::SetConsole(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Globals::convertStringToStringIntDictionary(c.text), c.stringInt);
        EXPECT_EQ(Globals::convertStringToEnumIntDictionary<Key>(c.text), c.enumInt);
    }
    const int errors = engine::Log::ErrorCount();
    // The unreadable x logs one error in the enumeration reader. The string reader drops the same
    // pair silently, so the count stays at errors + 1 after the second call.
    Globals::convertStringToEnumIntDictionary<Key>("A,x,B,4");
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 1);
    Globals::convertStringToStringIntDictionary("A,x,B,4");
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 1);
    engine::Log::SetConsole(true);

    EXPECT_EQ(Globals::convertStringToEnumBoolDictionary<Key>("A,TRUE,B,false,C,yes"),
              (std::map<Key, bool>{{Key::A, true}, {Key::B, false}}));
    // The closing comma leaves an empty fourth piece, so k2 has a partner and is kept with the
    // empty text. Without that comma k2 would be a single piece and be ignored.
    EXPECT_EQ(Globals::convertStringToStringStringDictionary("k,v,k2,"),
              (std::map<std::string, std::string>{{"k", "v"}, {"k2", ""}}));
}

TEST(GlobalsTest, ArrayMapReader) {
    using M = std::map<Key, std::vector<int32_t>>;
    struct Case {
        const char* text;
        M expected;
    };
    // An empty element reads as 0, so "A-", which is what the writer makes of an empty array,
    // comes back as an array holding one 0.
    const std::vector<Case> cases = {
        {"", {}},
        {"A-1,2;B-5", {{Key::A, {1, 2}}, {Key::B, {5}}}},
        {"A-1,,3", {{Key::A, {1, 0, 3}}}},
        {"A-", {{Key::A, {0}}}},
        {"A1,2;B-5", {{Key::B, {5}}}},     // no dash
        {"A-1-2;B-5", {{Key::B, {5}}}},    // two dashes
        {"A--1;B-5;;", {{Key::B, {5}}}},   // a minus sign makes the entry unreadable
        {"a-1;C-x,4", {{Key::C, {0, 4}}}}, // key case matters; a bad element reads 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(Globals::convertStringToEnumIntArrayDictionary<Key>(c.text), c.expected) << c.text;
}

TEST(GlobalsTest, ElementConverters) {
    EXPECT_EQ(Globals::convertAllBoolToString({true, false}), (std::vector<std::string>{"True", "False"}));
    EXPECT_EQ(Globals::convertAllIntToString({0, -12, 2147483647}),
              (std::vector<std::string>{"0", "-12", "2147483647"}));
    EXPECT_EQ(Globals::convertAllStringToBool({"True", "false", "TRUE"}), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(Globals::convertAllStringToInt({"7", "-3", "+4"}), (std::vector<int32_t>{7, -3, 4}));
    // One bad element fails the whole call, even after a good "1". 2147483648 is one above the
    // largest int32_t, so overflow throws instead of wrapping.
    for (const char* bad : {"", "1.5", "x", "2147483648", " 1"})
        EXPECT_THROW(Globals::convertAllStringToInt({"1", bad}), FormatError) << bad;
    for (const char* bad : {"", "yes", "1"})
        EXPECT_THROW(Globals::convertAllStringToBool({bad}), FormatError) << bad;
}

TEST(GlobalsTest, TextsHoldingSeparatorsDoNotReadBack) {
    // The pair is written as "a,b,c". Reading splits that into three pieces, which gives a with
    // the value b and leaves c over as a single piece.
    const std::map<std::string, std::string> dict{{"a,b", "c"}};
    EXPECT_NE(Globals::convertStringToStringStringDictionary(Globals::convertStringStringDictionaryToString(dict)),
              dict);
}

} // namespace
