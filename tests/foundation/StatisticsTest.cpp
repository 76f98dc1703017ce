// The lifetime counters: indexers, change callbacks, and the "Name=value;..." text form.

#include "foundation/Statistics.h"
#include "engine/Log.h"
#include "foundation/Errors.h"

#include <gtest/gtest.h>

namespace {

TEST(StatisticsTest, IndexersStoreChangesMarkDirtyAndCallTheStatsHandlers) {
    Statistics s;
    EXPECT_EQ(s[Stat::KeysCollected], 0);
    std::vector<std::pair<Stat, int>> calls;
    // The handler receives the new value, not the difference. The returned id is needed to remove
    // it later.
    const auto id = s.AddStatChangedHandler(Stat::KeysCollected, [&](Stat st, int v) { calls.emplace_back(st, v); });
    EXPECT_TRUE(s.AnyListenerForStat(Stat::KeysCollected));
    EXPECT_FALSE(s.AnyListenerForStat(Stat::ChestesOpened));

    s[Stat::KeysCollected] = s[Stat::KeysCollected] + 1;
    // The text indexer ignores case and reaches the same counter, so the handler fires for it too.
    s["keyscollected"] = 5;
    s[Stat::ChestesOpened] = 2; // another stat: not this handler
    EXPECT_EQ(calls, (std::vector<std::pair<Stat, int>>{{Stat::KeysCollected, 1}, {Stat::KeysCollected, 5}}));
    EXPECT_TRUE(s.dirty);
    EXPECT_THROW(s["NoSuchStat"], std::invalid_argument);

    s.RemoveStatChangedHandler(Stat::KeysCollected, id);
    s[Stat::KeysCollected] = 9;
    // Still the two calls from before the removal; the write of 9 reached no handler.
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_FALSE(s.AnyListenerForStat(Stat::KeysCollected));

    int tempCalls = 0;
    s.AddTempStatChangedHandler(TempStat::CurrentCoinsJetpack, [&](TempStat, int) { ++tempCalls; });
    s[TempStat::CurrentCoinsJetpack] = 4;
    EXPECT_EQ(s[TempStat::CurrentCoinsJetpack], 4);
    EXPECT_EQ(tempCalls, 1);
}

TEST(StatisticsTest, SettingTheCurrentValueChangesNothing) {
    Statistics s;
    int calls = 0;
    s.AddStatChangedHandler(Stat::TaskCompleted, [&](Stat, int) { ++calls; });
    // A counter starts at 0, so this writes the value it already has. Callbacks and the dirty flag
    // react to changes, not to writes.
    s[Stat::TaskCompleted] = 0;
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(s.dirty);
}

TEST(StatisticsTest, ClearAndCopyGoThroughTheIndexer) {
    Statistics a, b;
    b[Stat::OwnCharacters] = 3;
    b[Stat::PickupPowerup] = 8;
    int calls = 0;
    a.AddStatChangedHandler(Stat::PickupPowerup, [&](Stat, int) { ++calls; });
    a.Copy(b);
    EXPECT_EQ(a.ToString(), b.ToString());
    a.Clear();
    EXPECT_EQ(a.ToString(), "");
    // One call for the copy, 0 to 8, and one for the clear, 8 to 0. Writing past the indexer would
    // leave listeners with an old value.
    EXPECT_EQ(calls, 2);
}

TEST(StatisticsTest, TextForms) {
    struct Case {
        std::vector<std::pair<Stat, int>> values;
        const char* text;
    };
    // The second row sets KeysCollected first but expects it last: the text order does not follow
    // the order of the writes.
    const Case cases[] = {
        {{}, ""},
        {{{Stat::KeysCollected, 12}, {Stat::TaskCompleted, 3}}, "TaskCompleted=3;KeysCollected=12"},
        {{{Stat::NotSet, 1}, {Stat::WordyWeekendChallengesCompleted, -4}},
         "NotSet=1;WordyWeekendChallengesCompleted=-4"},
    };
    for (const Case& c : cases) {
        Statistics s;
        for (auto [stat, v] : c.values)
            s[stat] = v;
        EXPECT_EQ(s.ToString(), c.text);
        Statistics back = Statistics::Parse(c.text);
        EXPECT_EQ(back.ToString(), c.text);
        // A freshly parsed object has nothing new to save, although parsing filled its counters.
        EXPECT_FALSE(back.dirty);
    }
}

TEST(StatisticsTest, ParsingSkipsUnknownNamesAndRefusesMalformedItems) {
    std::vector<std::string> warnings;
    const int sub = engine::Log::Subscribe([&](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Warning) warnings.push_back(e.message);
    });
    // One known name in another case and one unknown name: the first is stored, the second costs a
    // warning but does not stop the parsing.
    Statistics s = Statistics::Parse("keyscollected=5;Foo=2");
    engine::Log::Unsubscribe(sub);
    EXPECT_EQ(s[Stat::KeysCollected], 5);
    EXPECT_FALSE(s.dirty);
    EXPECT_EQ(warnings, std::vector<std::string>{"Unknown int stat \"Foo\"encountered while reading statistics: "});

    EXPECT_THROW(Statistics::Parse("TaskCompleted"), FormatError);
    EXPECT_THROW(Statistics::Parse("TaskCompleted=three"), FormatError);
    // The final semicolon leaves an empty item behind it, which is refused like one without "=".
    // ToString therefore writes separators between items only.
    EXPECT_THROW(Statistics::Parse("TaskCompleted=1;"), FormatError);
}

} // namespace
