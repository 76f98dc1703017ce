// Twenty runs of the built-in player through the real program leave a saved profile that shows them.

#include "engine/Files.h"
#include "foundation/PlayerInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>

namespace {

TEST(AutoplayProfileTest, TwentyRunsLeaveMissionProgressInTheSavedProfileAndNoErrors) {
    char pattern[] = "/tmp/autoplay_profile_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::filesystem::path runner =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "src/app/runner";
    ASSERT_TRUE(std::filesystem::exists(runner)) << runner;
    const std::string command =
        runner.string() + " --headless --autoplay --runs 20 --seed 3 --data-dir " + dir + " > " + dir + "/out.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::ifstream log(dir + "/runner.log");
    ASSERT_TRUE(log) << "no log";
    for (std::string line; std::getline(log, line);)
        EXPECT_EQ(line.rfind("[error]", 0), std::string::npos) << line;
    // A line per crash ("run N: distance ..."; a revive goes on in the same run); the runs start through the
    // menu's play button.
    std::ifstream out(dir + "/out.txt");
    std::set<int> runs;
    // Per run its coins and score at the last crash (a revived run goes on counting).
    std::map<int, std::pair<int, int>> tally;
    for (std::string line; std::getline(out, line);)
        if (line.rfind("run ", 0) == 0 && line.find(": distance") != std::string::npos) {
            const int run = std::atoi(line.c_str() + 4);
            runs.insert(run);
            const size_t coins = line.find(", coins "), score = line.find(", score ");
            if (coins != std::string::npos && score != std::string::npos)
                tally[run] = {std::atoi(line.c_str() + coins + 8), std::atoi(line.c_str() + score + 8)};
        }
    EXPECT_EQ(runs.size(), 20u);
    int runCoins = 0, bestRun = 0;
    for (const auto& [run, t] : tally) {
        runCoins += t.first;
        bestRun = std::max(bestRun, t.second);
    }

    engine::Files::SetUserDataPath(dir);
    PlayerInfo::ResetInstance();
    PlayerInfo& p = PlayerInfo::Instance();
    // The missions heard the runs: a set was finished, or the current set or the achievements have progress.
    int progress = std::accumulate(p.achievementProgress().begin(), p.achievementProgress().end(), 0);
    if (p.currentTaskProgress())
        progress += std::accumulate(p.currentTaskProgress()->begin(), p.currentTaskProgress()->end(), 0);
    EXPECT_GT(progress, 0);
    EXPECT_GE(p.currentTaskSet(), 0);
    EXPECT_GT(p.stats()[Stat::TaskCompleted], 0) << "twenty runs finish some of the first missions";
    // The tallies banked every run's coins (and whatever their chests paid) and the best final score.
    EXPECT_GE(p.amountOfCoins(), runCoins);
    EXPECT_GT(runCoins, 0);
    EXPECT_GE(p.highestScore(), bestRun);
    EXPECT_GT(bestRun, 0);
    // The chests the runs picked up were opened after them, and paid experience among their prizes.
    EXPECT_TRUE(p.amountOfLevel() > 1 || p.amountOfExp() > 0) << "no experience after twenty runs";
    const int coins = p.amountOfCoins(), best = p.highestScore(), exp = p.amountOfExp(), level = p.amountOfLevel();
    PlayerInfo::ResetInstance();
    engine::Files::SetUserDataPath("");

    // A restart starts from them: two seconds of the program on the same folder leave them as they were.
    const std::string restart = runner.string() + " --headless --frames 120 --data-dir " + dir + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(restart.c_str()), 0) << restart;
    engine::Files::SetUserDataPath(dir);
    PlayerInfo& again = PlayerInfo::Instance();
    EXPECT_EQ(again.amountOfCoins(), coins);
    EXPECT_EQ(again.highestScore(), best);
    EXPECT_EQ(again.amountOfExp(), exp);
    EXPECT_EQ(again.amountOfLevel(), level);
    PlayerInfo::ResetInstance();
    engine::Files::SetUserDataPath("");
    std::filesystem::remove_all(dir);
}

} // namespace
