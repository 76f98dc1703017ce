/*
 * Feeds argument lists to CommandLine::Parse and checks the errors and values that come back. The
 * parse helper turns a list of strings into the argc and argv the parser takes, and each bad value
 * runs as its own parameterized case.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CommandLine parse(std::vector<std::string> args) {
    // Takes the place of the program name in argv[0], so the arguments under test start at index
    // 1.
    args.insert(args.begin(), "runner");
    // These pointers reach into the strings of args, so args must not change between here and the
    // Parse call.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    return CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

struct BadValue {
    std::vector<std::string> args;
};

class CommandLineBadValueTest : public ::testing::TestWithParam<BadValue> {};

// Every bad value is an error (main prints it with the usage text and exits with 2), never taken silently.
TEST_P(CommandLineBadValueTest, IsAnError) {
    EXPECT_FALSE(parse(GetParam().args).errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Values, CommandLineBadValueTest,
                         ::testing::Values(BadValue{{"--frames", "-1"}}, BadValue{{"--frames", "-600"}},
                                           BadValue{{"--runs", "-3"}}, BadValue{{"--at-frame", "-2"}},
                                           BadValue{{"--frames", "ten"}}, BadValue{{"--runs"}},
                                           BadValue{{"--size", "0x10"}}, BadValue{{"--seed", "-1"}}));

TEST(CommandLineTest, TheServicesDebugSwitchIsAFlag) {
    EXPECT_FALSE(parse({}).servicesDebug);
    const CommandLine c = parse({"--services-debug"});
    EXPECT_TRUE(c.errors.empty());
    EXPECT_TRUE(c.servicesDebug);
}

TEST(CommandLineTest, TakesCountsOfZeroAndMore) {
    // Zero is the lowest count accepted: -1 is an error in the list above, while 0 must parse.
    const CommandLine c = parse({"--frames", "0", "--runs", "0", "--headless"});
    EXPECT_TRUE(c.errors.empty());
    EXPECT_EQ(c.frames, 0);
    EXPECT_EQ(c.runs, 0);
    const CommandLine d = parse({"--frames", "120", "--runs", "5"});
    EXPECT_TRUE(d.errors.empty());
    EXPECT_EQ(d.frames, 120);
    EXPECT_EQ(d.runs, 5);
}

} // namespace
