/*
 * Exercises the Files functions on a real disk, with a new temporary folder for each test. The
 * first tests cover atomic writes, which go through a ".tmp" neighbour and a rename, and how
 * failures come back as results and logged errors. The later ones cover queued background writes,
 * folder locks, listing, timestamps and the choice of the user data folder. Files keeps its
 * switches and data path in process-wide state, so whatever a test changes must be put back before
 * the next one runs.
 */
#include "engine/Files.h"
#include "engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>

using engine::Files;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/files_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // Cleared here as well, because a failed ASSERT leaves a test early and the switch would
        // break the writes of later tests.
        Files::SetCrashBeforeRenameForTest(false);
        Files::SetUserDataPath("");
        // With an error_code, remove_all reports a failure through it instead of throwing out of
        // the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    std::string read(const std::string& name) const {
        std::string s;
        EXPECT_TRUE(Files::ReadAll(path(name), s));
        return s;
    }

    std::string dir;
};

TEST_F(FilesTest, WriteAtomicReplacesContentAndLeavesNoTemporary) {
    ASSERT_TRUE(Files::WriteAtomic(path("a/b/save.json"), "first"));
    // The length is explicit because the text holds a zero byte: 6 + 1 + 3 = 10. Built from the
    // literal alone, the string would end after "second".
    ASSERT_TRUE(Files::WriteAtomic(path("a/b/save.json"), std::string("second\0bin", 10)));
    EXPECT_EQ(read("a/b/save.json"), std::string("second\0bin", 10));
    EXPECT_FALSE(Files::Exists(path("a/b/save.json.tmp")));
    EXPECT_EQ(Files::FileSize(path("a/b/save.json")), 10);
}

TEST_F(FilesTest, CrashBeforeRenameKeepsTheOldFileWhole) {
    ASSERT_TRUE(Files::WriteAtomic(path("save.json"), "old content"));
    // From here WriteAtomic writes the temporary but stops short of the rename, so it returns
    // false and the target is untouched.
    Files::SetCrashBeforeRenameForTest(true);
    EXPECT_FALSE(Files::WriteAtomic(path("save.json"), "new content that never lands"));
    EXPECT_EQ(read("save.json"), "old content");
    EXPECT_TRUE(Files::Exists(path("save.json.tmp")));

    // The next write after "restart" overwrites the stale temporary and lands.
    Files::SetCrashBeforeRenameForTest(false);
    ASSERT_TRUE(Files::WriteAtomic(path("save.json"), "new"));
    EXPECT_EQ(read("save.json"), "new");
    EXPECT_FALSE(Files::Exists(path("save.json.tmp")));
}

TEST_F(FilesTest, FailuresAreReportedNotThrown) {
    ASSERT_TRUE(Files::WriteAtomic(path("plain"), "x"));
    // The error count is a running total, so the tests compare it with an earlier reading and not
    // with zero.
    const int errors = engine::Log::ErrorCount();
    EXPECT_FALSE(Files::WriteAtomic(path("plain/inside.json"), "y")); // parent is a file
    EXPECT_GT(engine::Log::ErrorCount(), errors);
    // Filled beforehand to show that a failed read empties the output and leaves no old content
    // behind.
    std::string out = "stale";
    EXPECT_FALSE(Files::ReadAll(path("missing"), out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(Files::ReadAll(dir, out));
    EXPECT_TRUE(Files::Remove(path("missing"))); // already gone
}

TEST_F(FilesTest, DataFolderThatCannotBeCreatedIsReportedOnce) {
    ASSERT_TRUE(Files::WriteAtomic(path("plain"), "x"));
    Files::SetUserDataPath(path("plain/data")); // under a file: can never be created
    const int errors = engine::Log::ErrorCount();
    // The path is asked for repeatedly, as a caller might each frame; the failure may be logged
    // once, not five times.
    for (int frame = 0; frame < 5; ++frame)
        Files::UserDataPath();
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 1);
}

TEST_F(FilesTest, BackgroundWritesLandInTheirOrderAndFlushWaitsForThem) {
    Files::SetBackgroundWrites(true);
    // Slowed writes let the queue build up, so a Flush that returned early would show as missing
    // entries.
    Files::SetSlowDiskForTest(0.002);
    std::vector<int> order;
    // The callbacks may run on another thread, so they take this lock. They also refer to these
    // locals, which must outlive them; Flush sees to that.
    std::mutex m;
    for (int i = 0; i < 6; ++i)
        Files::WriteInOrder(path(i % 2 ? "b" : "a"), "write " + std::to_string(i), std::nullopt, [&, i](bool ok) {
            EXPECT_TRUE(ok);
            std::lock_guard lock(m);
            order.push_back(i);
        });
    Files::Flush();
    // The order holds across both files, not just within one. Even numbers go to "a" and odd ones
    // to "b", so 4 and 5 are the last contents.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(read("a"), "write 4");
    EXPECT_EQ(read("b"), "write 5");
    // A failed write is reported by the thread that flushes.
    const int errors = engine::Log::ErrorCount();
    ASSERT_TRUE(Files::WriteAtomic(path("plain"), "x"));
    Files::WriteInOrder(path("plain/inside"), "y");
    Files::Flush();
    EXPECT_GT(engine::Log::ErrorCount(), errors);
    // TearDown resets neither of these two settings, so the test does it itself.
    Files::SetSlowDiskForTest(0);
    Files::SetBackgroundWrites(false);
}

TEST_F(FilesTest, AFolderLockIsHeldUntilReleased) {
    // A lock is a handle of 0 or more, and -1 means the folder is taken, even by this same
    // process. Locks on different folders are independent.
    const int first = Files::TryLockFolder(path("data"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(Files::TryLockFolder(path("data")), -1); // a second instance
    const int other = Files::TryLockFolder(path("other"));
    EXPECT_GE(other, 0);
    Files::UnlockFolder(first);
    const int again = Files::TryLockFolder(path("data"));
    EXPECT_GE(again, 0);
    Files::UnlockFolder(again);
    Files::UnlockFolder(other);
}

TEST_F(FilesTest, ListRenameRemove) {
    ASSERT_TRUE(Files::WriteAtomic(path("b.txt"), "b"));
    ASSERT_TRUE(Files::WriteAtomic(path("a.txt"), "a"));
    ASSERT_TRUE(Files::CreateDirectories(path("sub/deeper")));
    // Names come back sorted, not in the order written, without their path; folders are left to
    // ListDirectories, which does not descend into "deeper".
    EXPECT_EQ(Files::List(dir), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(Files::ListDirectories(dir), (std::vector<std::string>{"sub"}));
    EXPECT_TRUE(Files::List(path("nowhere")).empty());

    // The target exists already and is replaced.
    ASSERT_TRUE(Files::Rename(path("a.txt"), path("b.txt")));
    EXPECT_EQ(read("b.txt"), "a");
    EXPECT_FALSE(Files::Exists(path("a.txt")));

    EXPECT_FALSE(Files::Remove(path("sub"))); // not empty
    EXPECT_TRUE(Files::RemoveAll(path("sub")));
    EXPECT_FALSE(Files::IsDirectory(path("sub")));
}

TEST_F(FilesTest, ModifiedTimeKeepsSubSecondPrecision) {
    ASSERT_TRUE(Files::WriteAtomic(path("t"), "x"));
    // A time cut to whole seconds would miss by 0.25. The tolerance of 1e-6 leaves room for
    // rounding, as doubles of this size are about 2.4e-7 apart.
    ASSERT_TRUE(Files::SetModifiedTime(path("t"), 1700000000.25));
    auto t = Files::ModifiedTime(path("t"));
    ASSERT_TRUE(t.has_value());
    EXPECT_NEAR(*t, 1700000000.25, 1e-6);
    EXPECT_FALSE(Files::ModifiedTime(path("missing")).has_value());
    EXPECT_TRUE(Files::SyncFile(path("t")));
    EXPECT_TRUE(Files::SyncDirectory(dir));
}

TEST_F(FilesTest, UserDataPathOverrideAndDefaults) {
    Files::SetUserDataPath(path("data"));
    EXPECT_EQ(Files::UserDataPath(), path("data"));
    EXPECT_TRUE(Files::IsDirectory(path("data"))); // created on demand
    EXPECT_EQ(Files::UserDataFile("prefs.json"), path("data/prefs.json"));

    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied because the setenv and unsetenv calls below may invalidate the pointers getenv
    // returned.
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    // XDG_DATA_HOME takes precedence; HOME, with .local/share below it, serves only once that
    // variable is gone.
    setenv("XDG_DATA_HOME", path("xdg").c_str(), 1);
    Files::SetUserDataPath("");
    EXPECT_EQ(Files::UserDataPath(), path("xdg/runner"));
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", path("home").c_str(), 1);
    Files::SetUserDataPath("");
    EXPECT_EQ(Files::UserDataPath(), path("home/.local/share/runner"));

    // No else is needed here, since the variable is already unset by now; HOME was overwritten and
    // needs both branches.
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

} // namespace
