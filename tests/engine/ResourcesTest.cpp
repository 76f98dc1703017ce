/*
 * Checks how resource paths are matched to files, read as text or JSON, listed and indexed, using
 * a throwaway folder tree on disk. The fixture writes the tree first and then points the static
 * Resources root at it, so lookups see finished files. The queries differ from the names on disk
 * in case, slashes and extension. Teardown resets the root and deletes the folder, which keeps one
 * test's tree out of the next.
 */
#include "engine/Resources.h"
#include "engine/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using engine::Resources;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/resources_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        put("text/english_locale.txt", "\xEF\xBB\xBFhello");
        put("Data/Cities.txt", "txt");
        put("Data/Cities.json", R"({"name": "cities"})");
        put("Data/list.csv", "csv");
        put("Data/list.txt", "txt");
        put("Data/Sub/Piece.bytes", "raw");
        put("Data/Broken.json", "{\n  \"a\": 1,\n  oops\n}");
        put("Data/.hidden.json", "{}");
        Resources::SetRoot(root);
    }
    void TearDown() override {
        Resources::SetRoot("");
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void put(const std::string& rel, const std::string& text) {
        fs::path p = fs::path(root) / rel;
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anything reads it; binary mode keeps its bytes exact.
        std::ofstream(p, std::ios::binary) << text;
    }

    std::string root;
};

TEST_F(ResourcesTest, FindIsCaseInsensitiveAndPrefersJsonThenTxtThenCsv) {
    struct Case {
        const char* query;
        const char* file; // relative to the root, or "" for none
    };
    // An extension in the query is binding: data/cities.TXT passes over the preferred JSON file,
    // and data/cities.csv finds nothing although Cities.json and Cities.txt exist.
    const Case cases[] = {
        {"Text/English_locale", "text/english_locale.txt"},
        {"TEXT/ENGLISH_LOCALE", "text/english_locale.txt"},
        {"text\\english_locale", "text/english_locale.txt"},
        {"/./text//english_locale/", "text/english_locale.txt"},
        {"data/cities", "Data/Cities.json"},
        {"data/cities.TXT", "Data/Cities.txt"},
        {"data/list", "Data/list.txt"},
        {"data/sub/piece", "Data/Sub/Piece.bytes"},
        {"data/cities.csv", ""},
        {"data/.hidden", ""},
        {"data", ""},
        {"", ""},
        {"text/english", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        auto found = Resources::Find(c.query);
        if (c.file[0] == '\0') {
            EXPECT_FALSE(found.has_value());
        } else {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(fs::path(*found), fs::path(root) / c.file);
        }
    }
}

TEST_F(ResourcesTest, LoadTextAndJson) {
    EXPECT_EQ(Resources::LoadText("text/English_locale"), "hello"); // byte-order mark removed
    auto json = Resources::LoadJson("Data/Cities");
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["name"], "cities");
}

TEST_F(ResourcesTest, MissingOrBrokenResourcesWarnAndReturnEmpty) {
    std::vector<std::string> warnings;
    int id = engine::Log::Subscribe([&](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Warning) warnings.push_back(e.message);
    });
    EXPECT_FALSE(Resources::LoadText("nothing/here").has_value());
    EXPECT_FALSE(Resources::LoadJson("nothing/here").has_value());
    EXPECT_FALSE(Resources::LoadJson("data/broken").has_value());
    EXPECT_FALSE(Resources::LoadJson("data/list").has_value()); // "txt" is no JSON
    EXPECT_FALSE(Resources::Exists("nothing/here"));
    engine::Log::Unsubscribe(id);
    // The four failed loads warn once each and the Exists miss adds nothing, so index 2 is the
    // broken file.
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_NE(warnings[2].find("Broken.json"), std::string::npos);
    // Counted from one, the brace and newline are bytes 1 and 2, the line with "a" fills 3 to 12,
    // two spaces are 13 and 14, and oops starts at 15.
    EXPECT_NE(warnings[2].find("at byte 15"), std::string::npos) << warnings[2];
}

TEST_F(ResourcesTest, ListGivesResourcePathsUnderAFolder) {
    // The order ignores case: list comes before Sub, though in plain byte order the capital S
    // would sort first. Cities and list appear once despite having two files each, and the dot
    // file is left out.
    EXPECT_EQ(Resources::List("DATA"),
              (std::vector<std::string>{"Data/Broken", "Data/Cities", "Data/list", "Data/Sub/Piece"}));
    EXPECT_EQ(Resources::List("data/sub/"), (std::vector<std::string>{"Data/Sub/Piece"}));
    EXPECT_TRUE(Resources::List("dat").empty()); // a folder, not a name prefix
    EXPECT_EQ(Resources::List("").size(), 5u);
}

TEST_F(ResourcesTest, IndexIsRebuiltOnSetRootAndRefresh) {
    ASSERT_TRUE(Resources::Exists("data/cities")); // builds the index
    put("late.json", "[]");
    EXPECT_FALSE(Resources::Exists("late")); // the index was built before
    Resources::Refresh();
    EXPECT_TRUE(Resources::Exists("LATE"));

    Resources::SetRoot(root + "/text");
    EXPECT_EQ(Resources::Root(), root + "/text");
    EXPECT_TRUE(Resources::Exists("english_locale"));
    EXPECT_FALSE(Resources::Exists("late"));
}

} // namespace
