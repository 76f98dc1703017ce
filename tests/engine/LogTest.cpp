#include "engine/Log.h"

#include <gtest/gtest.h>

#include <memory>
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

// A write calls the subscribers without copying them, so one that captured much costs a write nothing; one that
// unsubscribes itself during its call is whole until the call ends.
TEST(LogTest, AWriteCallsItsSubscribersWithoutCopyingThem) {
    engine::Log::SetConsole(false);
    struct Counted {
        std::shared_ptr<int> copies = std::make_shared<int>(0);
        std::string captured = std::string(200, 'c');
        Counted() = default;
        Counted(const Counted& o) : copies(o.copies), captured(o.captured) { ++*copies; }
        Counted(Counted&&) = default;
    };
    Counted counted;
    const std::shared_ptr<int> copies = counted.copies;
    int calls = 0;
    const int id = engine::Log::Subscribe([counted = std::move(counted), &calls](const engine::LogEntry&) { ++calls; });
    const int before = *copies;
    int self = 0;
    std::string seenBySelf;
    self = engine::Log::Subscribe([&self, &seenBySelf, text = std::string(100, 's')](const engine::LogEntry&) {
        engine::Log::Unsubscribe(self);
        seenBySelf = text; // read after its own removal
    });
    for (int i = 0; i < 5; ++i)
        engine::Log::Write(engine::LogLevel::Warning, "a warning");
    engine::Log::Unsubscribe(id);
    engine::Log::SetConsole(true);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(*copies, before);
    EXPECT_EQ(seenBySelf, std::string(100, 's'));
}
