/*
 * Checks that typed preferences survive saving, reloading, interrupted saves and damaged files.
 * Each test works in its own temporary directory, which Files hands to Preferences as the user
 * data path. Preferences and Files hold static state, so Reset stands in for a restart: it drops
 * what is in memory, and the next read comes from disk. Switches in Files cut a save short at a
 * chosen point, and the tests then look at what a new start would read.
 */
#include "engine/Preferences.h"
#include "engine/Files.h"
#include "engine/Log.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

using engine::Files;
using engine::Preferences;
namespace fs = std::filesystem;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array.
        char pattern[] = "/tmp/prefs_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // The path is set before Reset, so that the next load looks in the new directory.
        Files::SetUserDataPath(dir);
        Preferences::Reset();
    }
    void TearDown() override {
        // A failed ASSERT leaves a test early, possibly with a switch still on. Both are static
        // and would break the saves of the next test; -1 means no cut.
        Files::SetCrashBeforeRenameForTest(false);
        Files::SetCutAfterStepsForTest(-1);
        Preferences::Reset();
        Files::SetUserDataPath("");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // As after a restart of the game.
    static void Reopen() { Preferences::Reset(); }

    std::string dir;
};

TEST_F(PreferencesTest, TypedEntriesSurviveSaveAndReload) {
    // The smallest int, written as a difference because 2147483648 does not fit an int literal.
    Preferences::SetInt("Coins", -2147483647 - 1);
    Preferences::SetFloat("Volume", 0.1f);
    // JSON has no number for infinity, so this value needs a form of its own in the file.
    Preferences::SetFloat("Far", INFINITY);
    Preferences::SetString("Name", "Zoë \"quoted\"\n");
    Preferences::SetString("Empty", "");
    ASSERT_TRUE(Preferences::Save());
    EXPECT_FALSE(Preferences::IsDirty());

    Reopen();
    EXPECT_EQ(Preferences::GetInt("Coins"), -2147483647 - 1);
    EXPECT_EQ(Preferences::GetFloat("Volume"), 0.1f);
    EXPECT_EQ(Preferences::GetFloat("Far"), INFINITY);
    EXPECT_EQ(Preferences::GetString("Name"), "Zoë \"quoted\"\n");
    // GetString could not tell this entry from a missing one, since both give an empty string.
    EXPECT_TRUE(Preferences::HasKey("Empty"));
    EXPECT_EQ(Preferences::GetType("Volume"), engine::PreferenceType::Float);
    // Keys come sorted, not in the order they were set.
    EXPECT_EQ(Preferences::Keys(), (std::vector<std::string>{"Coins", "Empty", "Far", "Name", "Volume"}));
}

TEST_F(PreferencesTest, OtherTypeOrMissingKeyGivesTheDefault) {
    Preferences::SetInt("I", 7);
    Preferences::SetString("S", "12");
    // Nothing is converted: the int 7 is not read as a float, nor the string "12" as an int.
    EXPECT_EQ(Preferences::GetFloat("I", 1.5f), 1.5f);
    EXPECT_EQ(Preferences::GetString("I", "d"), "d");
    EXPECT_EQ(Preferences::GetInt("S", 3), 3);
    EXPECT_EQ(Preferences::GetInt("missing", 9), 9);
    EXPECT_EQ(Preferences::GetString("missing"), "");

    Preferences::SetFloat("I", 2.0f); // a set replaces the type too
    EXPECT_EQ(Preferences::GetInt("I", -1), -1);
    EXPECT_EQ(Preferences::GetFloat("I"), 2.0f);
}

TEST_F(PreferencesTest, DeleteAndSaveIfDirty) {
    Preferences::SetInt("A", 1);
    Preferences::SetInt("B", 2);
    Preferences::DeleteKey("A");
    EXPECT_FALSE(Preferences::HasKey("A"));
    ASSERT_TRUE(Preferences::SaveIfDirty());
    Reopen();
    EXPECT_FALSE(Preferences::HasKey("A"));
    EXPECT_EQ(Preferences::GetInt("B"), 2);

    // With the file gone, any write would show as its return.
    fs::remove(Preferences::FilePath());
    EXPECT_TRUE(Preferences::SaveIfDirty()); // nothing changed: no write
    EXPECT_FALSE(Files::Exists(Preferences::FilePath()));

    Preferences::DeleteAll();
    EXPECT_TRUE(Preferences::IsDirty());
    ASSERT_TRUE(Preferences::Save());
    Reopen();
    EXPECT_TRUE(Preferences::Keys().empty());
}

TEST_F(PreferencesTest, CrashDuringSaveKeepsThePreviousFile) {
    Preferences::SetInt("Level", 1);
    ASSERT_TRUE(Preferences::Save());
    Preferences::SetInt("Level", 2);
    Files::SetCrashBeforeRenameForTest(true);
    EXPECT_FALSE(Preferences::Save());
    // A failed save leaves the changes marked as unsaved, so a later save still has work to do.
    EXPECT_TRUE(Preferences::IsDirty());
    Files::SetCrashBeforeRenameForTest(false);

    Reopen();
    EXPECT_EQ(Preferences::GetInt("Level"), 1);
}

// The process dies at every step of a save in turn; the next start reads the last save that was complete.
TEST_F(PreferencesTest, ASaveCutAtEveryStepLeavesTheLastCompleteSave) {
    // Each round lets the save run one step further, until it completes. Once a round has shown
    // the new level, each later one must show it as well.
    bool completed = false, newSeen = false;
    for (int steps = 1; !completed; ++steps) {
        SCOPED_TRACE(steps);
        // This removes the directory too, so each round starts without an older copy and the first
        // save has to create the directory.
        fs::remove_all(dir);
        Reopen();
        Preferences::SetInt("Level", 1);
        Preferences::SetString("Name", "old");
        ASSERT_TRUE(Preferences::Save());
        Preferences::SetInt("Level", 1); // a save with an unchanged file still counts every step
        ASSERT_TRUE(Preferences::Save());
        Preferences::SetInt("Level", 2);
        Preferences::SetString("Name", "new");
        Files::SetCutAfterStepsForTest(steps);
        completed = Preferences::Save();
        Files::SetCutAfterStepsForTest(-1);

        Reopen();
        // The old save until the new file is in place (the last step may cut just after its rename), then the new.
        const int level = Preferences::GetInt("Level");
        ASSERT_TRUE(level == 1 || level == 2);
        if (completed || newSeen) EXPECT_EQ(level, 2);
        if (steps == 1) EXPECT_EQ(level, 1);
        newSeen = level == 2;
        // Both entries must come from the same save; a new level with the old name would be a
        // mixture.
        EXPECT_EQ(Preferences::GetString("Name"), level == 2 ? "new" : "old");
        // Ends the loop if a save never reports success.
        ASSERT_LT(steps, 20);
    }
}

TEST_F(PreferencesTest, AnUnreadableOrMissingFileFallsBackToThePreviousCopyAndIsKeptAside) {
    Preferences::SetInt("Level", 4);
    ASSERT_TRUE(Preferences::Save());
    Preferences::SetInt("Level", 5);
    ASSERT_TRUE(Preferences::Save()); // the copy of level 4 is kept beside it

    // Written past Preferences, so the kept copy still holds level 4 and only the main file is cut
    // off.
    ASSERT_TRUE(Files::WriteAtomic(Preferences::FilePath(), "{\"Level\": {\"type\": \"int\", \"val"));
    Reopen();
    EXPECT_EQ(Preferences::GetInt("Level"), 4);
    EXPECT_TRUE(Preferences::IsDirty()); // the main file is written again at the next save
    bool keptAside = false;
    for (const std::string& name : Files::List(dir))
        if (name.rfind("prefs.json.unreadable-", 0) == 0) {
            std::string text;
            Files::ReadAll(dir + "/" + name, text);
            // The file set aside must hold the damaged text itself, not the copy that was loaded
            // instead.
            keptAside = text.find("\"val") != std::string::npos;
        }
    EXPECT_TRUE(keptAside);
    EXPECT_FALSE(Files::Exists(Preferences::FilePath()));

    Files::Remove(Preferences::FilePath());
    Reopen();
    // A missing main file falls back in the same way as an unreadable one.
    EXPECT_EQ(Preferences::GetInt("Level"), 4);
    ASSERT_TRUE(Preferences::Save());
    Reopen();
    EXPECT_EQ(Preferences::GetInt("Level"), 4);
    EXPECT_FALSE(Preferences::IsDirty());
}

TEST_F(PreferencesTest, CorruptOrOddFilesStartEmptyOrSkipEntries) {
    struct Case {
        const char* text;
        std::vector<std::string> keys;
    };
    // No save has run here, so there is no earlier copy to fall back on. In the last text B has a
    // string for an int, C is above 2147483647, D is no object and E has an unknown type; F is
    // kept because a whole number may stand for a float.
    const Case cases[] = {
        {"{\"A\": {\"type\": \"int\", \"val", {}},
        {"\xff\xfe garbage", {}},
        {"[1, 2]", {}},
        {"", {}},
        {R"({"A": {"type": "int", "value": 1}, "B": {"type": "int", "value": "x"},
             "C": {"type": "int", "value": 99999999999}, "D": 5, "E": {"type": "bool", "value": true},
             "F": {"type": "float", "value": 2}})",
         {"A", "F"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(Files::WriteAtomic(Preferences::FilePath(), c.text));
        Reopen();
        EXPECT_EQ(Preferences::Keys(), c.keys);
    }
    EXPECT_EQ(Preferences::GetFloat("F"), 2.0f);
    // Still writable after a bad load.
    Preferences::SetInt("A", 5);
    EXPECT_TRUE(Preferences::Save());
}

TEST_F(PreferencesTest, ResetFollowsTheUserDataPath) {
    Preferences::SetString("Where", "first");
    ASSERT_TRUE(Preferences::Save());
    Files::SetUserDataPath(dir + "/other");
    Reopen();
    EXPECT_FALSE(Preferences::HasKey("Where"));
    Files::SetUserDataPath(dir);
    // Load alone, without Reset, replaces the entries in memory with those under the current path.
    Preferences::Load();
    EXPECT_EQ(Preferences::GetString("Where"), "first");
}

} // namespace
