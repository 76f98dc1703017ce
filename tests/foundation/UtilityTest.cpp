#include "foundation/Utility.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "foundation/FootItem.h"
#include "foundation/SynchroniseRule.h"
#include "foundation/UIDrag.h"
#include "foundation/Utils.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(UtilityTest, VersionsAndDigits) {
    struct Case {
        const char* left;
        const char* right;
        int result;
    };
    for (const Case& c : std::vector<Case>{
             {"1.2", "1.2.0", 0}, {"1.10", "1.9", 1}, {"2", "1.9", 1}, {"1.0.3", "1.0.5", -2}, {"", "0", 0}})
        EXPECT_EQ(Utility::CompareVersions(c.left, c.right), c.result) << c.left << " vs " << c.right;
    EXPECT_EQ(Utility::NumberOfDigits(-45), 2);
    EXPECT_EQ(Utility::NumberOfDigits(0), 1);
    EXPECT_EQ(Utility::NumberOfDigits(1000000), 7);
    EXPECT_EQ(Utility::NumberOfDigits(-9223372036854775807LL - 1), 19);
}

TEST(UtilsTest, NamesBitsAndDates) {
    EXPECT_EQ(Utils::GetIntBinaryString(5), std::string(29, '0') + "101");
    EXPECT_EQ(Utils::GetIntBinaryString(-1), std::string(32, '1'));
    EXPECT_EQ(Utils::toTitleCase("hello wORLD of NYC"), "Hello World Of NYC");
    const engine::DateTime fallback(2000, 1, 1);
    EXPECT_EQ(Utils::StringToDateTime("", fallback), fallback);
    EXPECT_EQ(Utils::StringToDateTime("not a date", fallback), fallback);
    EXPECT_EQ(Utils::StringToDateTime("2024-02-29 10:30:00", fallback), engine::DateTime(2024, 2, 29, 10, 30, 0));
}

struct Marker : engine::Behaviour {};

TEST(UtilsTest, SceneLookUps) {
    engine::Engine eng;
    auto* root = engine::GameObject::Create("A");
    auto* mid = engine::GameObject::Create("B", root->transform());
    auto* leaf = engine::GameObject::Create("C", mid->transform());
    EXPECT_EQ(Utils::GetLongName(leaf->transform()), "/A/B/C");
    EXPECT_EQ(Utils::GetLongName(nullptr), "");
    auto* marker = root->AddComponent<Marker>();
    EXPECT_EQ(Utils::FindComponentInThisOrParents<Marker>(leaf->transform()), marker);
    EXPECT_EQ(Utils::FindComponentInParents<Marker>(mid), marker);
    EXPECT_EQ(Utils::FindComponentInParents<Marker>(root), nullptr);
    EXPECT_EQ(Utils::GetLongNameList({marker, marker}), "/A, /A");

    Utility::SetLayerRecursively(root->transform(), 9);
    EXPECT_EQ(leaf->layer(), 9);

    engine::Log::SetConsole(false);
    const int warnings = engine::Log::WarningCount();
    EXPECT_EQ(Utils::FindObject<Marker>(), marker);
    EXPECT_EQ(engine::Log::WarningCount(), warnings);
    mid->AddComponent<Marker>();
    EXPECT_EQ(Utils::FindObject<Marker>(), marker); // the first, with a warning
    EXPECT_EQ(engine::Log::WarningCount(), warnings + 1);
    EXPECT_EQ(Utils::FindObject<engine::Transform>(), nullptr);
    EXPECT_EQ(engine::Log::WarningCount(), warnings + 2);
    engine::Log::SetConsole(true);
}

TEST(SynchroniseRuleTest, ThrottlesUntilTheFirstValue) {
    engine::Engine eng;
    SynchroniseRule rule(1.0f);
    EXPECT_TRUE(rule.Check());
    rule.Request();
    EXPECT_FALSE(rule.Check());
    eng.RunSeconds(1.2);
    EXPECT_TRUE(rule.Check()); // the interval has passed without an answer
    rule.Request();
    rule.Respond();
    EXPECT_TRUE(rule.Check());
    rule.SetHasGotInitValue(true);
    EXPECT_FALSE(rule.Check());
    rule.Reset();
    EXPECT_TRUE(rule.Check());
}

TEST(UIDragTest, OneSwipePerDrag) {
    engine::Engine eng;
    auto* drag = engine::GameObject::Create("drag")->AddComponent<UIDrag>();
    drag->sensitivity = 2.0f;
    struct Case {
        engine::Vector2 move;
        SwipeDir dir;
    };
    for (const Case& c : std::vector<Case>{{{3, 3}, SwipeDir::Up},
                                           {{-3, -3}, SwipeDir::Down},
                                           {{5, 1}, SwipeDir::Right},
                                           {{-5, 1}, SwipeDir::Left},
                                           {{1, 1}, SwipeDir::None}})
        EXPECT_EQ(drag->AnalysisDirction(c.move), c.dir);

    std::vector<SwipeDir> heard;
    auto sub = drag->onHandleDir.Subscribe([&](SwipeDir d) { heard.push_back(d); });
    drag->OnDrag({10, 0}); // no drag started
    drag->OnDragStart();
    drag->OnDrag({1, 0});
    drag->OnDrag({1.5f, 0}); // adds up past the sensitivity
    drag->OnDrag({0, 10});   // the drag already gave its swipe
    drag->OnDragEnd();
    EXPECT_EQ(heard, (std::vector<SwipeDir>{SwipeDir::Right}));
}

TEST(FootItemTest, SpritesFollowTheFillState) {
    engine::Engine eng;
    auto* go = engine::GameObject::Create("foot");
    FootItem item;
    auto* fill = go->AddComponent<Marker>();
    item.fill = fill;
    item.SetFill(false);
    EXPECT_FALSE(fill->enabled());
    item.SetFill(true);
    EXPECT_TRUE(fill->enabled());
}

} // namespace
