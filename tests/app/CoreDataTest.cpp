// The runner program on a damaged copy of the designer data: a core file that cannot be used stops start-up
// with a message naming it and a non-zero exit, where it would otherwise wait or run for ever. Also a second
// instance on a locked data folder.

#include "engine/Files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    // The program's exit code, or -1 when the command did not end with a normal exit.
    int exitCode;
    std::string errors;
};

// Gives each test its own copy of the assets in a fresh temporary folder, so a test can damage
// files without touching the source tree. The program's data and stderr go to the same folder and
// are removed with it.
class CoreDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/core_data_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        fs::copy(fs::path(RUNNER_SOURCE_DIR) / "assets", dir + "/assets", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }

    Outcome run(int frames = 600) {
        // The environment variable points the program at the copied assets. Each run overwrites
        // the stderr file, so an Outcome holds the messages of its own run only.
        const std::string command = "RUNNER_ASSETS='" + dir + "/assets' '" RUNNER_EXE "' --headless --frames " +
                                    std::to_string(frames) + " --data-dir '" + dir + "/data' >/dev/null 2>'" + dir +
                                    "/stderr'";
        const int status = std::system(command.c_str());
        std::ifstream in(dir + "/stderr");
        std::string errors((std::istreambuf_iterator<char>(in)), {});
        // std::system returns a wait status, not the exit code, so it has to be unpacked before a
        // test can compare it with 3 or 4.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, errors};
    }

    std::string dir;
};

TEST_F(CoreDataTest, ADamagedCoreFileStopsTheStartUpNamingIt) {
    struct Case {
        const char* file;
        const char* content; // nullptr: the file is removed
        const char* says;
    };
    const Case cases[] = {
        {"scenes/Start.json", "{\"objects\": [", "no valid JSON"},
        {"templates/run/Runner.json", "42", "expected an object, found number"},
        {"templates/run/Chaser.json", "", "the file is empty"},
        {"scenes/Bangkok.json", "{\"objects\": 5}", "expected a list \"objects\""},
        {"City/Paris.json", "{\"type\": \"City\", \"subScenes\": 5}", "expected a list"},
        {"templates/scenery/Bangkok_0_240.json", "{\"components\": [{\"type\": \"NoSuchPart\"}]}",
         "unknown component type \"NoSuchPart\""},
        {"templates/menustage/TopMenuStage.json", nullptr, "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = fs::path(dir) / "assets" / c.file;
        const fs::path saved = file.string() + ".good";
        // The good file is moved aside and put back at the end of the pass, so each case has
        // exactly one damaged file. With null content nothing is written in its place and the file
        // stays missing.
        fs::rename(file, saved);
        if (c.content) std::ofstream(file) << c.content;
        const Outcome o = run();
        EXPECT_EQ(o.exitCode, 4);
        // The message need not hold the whole path: for scenes/Start.json it is enough that it
        // contains Start.
        const std::string name = fs::path(c.file).stem().string();
        EXPECT_NE(o.errors.find("cannot start"), std::string::npos) << o.errors;
        EXPECT_NE(o.errors.find(name), std::string::npos) << o.errors;
        EXPECT_NE(o.errors.find(c.says), std::string::npos) << o.errors;
        fs::remove(file);
        fs::rename(saved, file);
    }
    // Shows that the failures came from the damage: with every file restored, the same copy runs
    // five frames and exits with 0.
    EXPECT_EQ(run(5).exitCode, 0) << "the whole copy starts";
}

TEST_F(CoreDataTest, ASecondInstanceOnTheSameDataFolderStops) {
    // The test process plays the first instance by holding the lock itself. It must keep the lock
    // until run returns, or the program would find the folder free.
    const int lock = engine::Files::TryLockFolder(dir + "/data");
    ASSERT_GE(lock, 0);
    const Outcome o = run(5);
    engine::Files::UnlockFolder(lock);
    EXPECT_EQ(o.exitCode, 3);
    EXPECT_NE(o.errors.find("in use by another instance"), std::string::npos) << o.errors;
    EXPECT_FALSE(engine::Files::Exists(dir + "/data/playerdata.0")) << "it saved nothing";
}

} // namespace
