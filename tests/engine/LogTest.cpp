#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A subscriber that logs from inside its call: every subscriber sees the inner entry, and the ones after it still
// see the outer entry whole (each write keeps its own line and entry).
TEST(LogTest, AWriteFromInsideASubscriberLeavesTheOuterEntryWhole) {
    engine::Log::SetConsole(false);
    std::vector<std::string> seen;
    const int echo = engine::Log::Subscribe([](const engine::LogEntry& e) {
        if (e.message == "a long enough outer message to need the heap")
            engine::Log::Write(engine::LogLevel::Info, "inner", "an inner context name");
    });
    const int record =
        engine::Log::Subscribe([&](const engine::LogEntry& e) { seen.push_back(e.message + " | " + e.context); });
    engine::Log::Write(engine::LogLevel::Warning, "a long enough outer message to need the heap", "outer context");
    engine::Log::Unsubscribe(echo);
    engine::Log::Unsubscribe(record);
    engine::Log::SetConsole(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"inner | an inner context name",
                                              "a long enough outer message to need the heap | outer context"}));
}
