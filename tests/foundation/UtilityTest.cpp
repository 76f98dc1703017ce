/*
 * Exercises the small helpers: version and digit functions, text and date conversion, scene
 * look-ups, request throttling, swipes, bars and tablet scaling. Tests that need scene objects
 * create a local engine first, and time passes there only through Step or RunSeconds. The log
 * console and the device's form factor outlive a test, so the tests that change them put them
 * back.
 */
#include "foundation/Utility.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "foundation/FootItem.h"
#include "foundation/SynchroniseRule.h"
#include "foundation/UIDrag.h"
#include "foundation/UIScale.h"
#include "foundation/Utils.h"
#include "services/DeviceInfo.h"
#include "widgets/GUI.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Versions are compared part by part as numbers, so 1.10 is above 1.9, and missing parts count as
// zero. The result is the difference of the first unequal parts and not just a sign: 3 against 5
// gives -2.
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
    // The smallest 64-bit value cannot be written as one literal, hence the subtraction. It has no
    // positive counterpart in that type, so a digit count that simply negated its input would
    // overflow.
    EXPECT_EQ(Utility::NumberOfDigits(-9223372036854775807LL - 1), 19);
}

TEST(UtilsTest, NamesBitsAndDates) {
    // The text always has 32 digits: 5 is 101 after 29 zeros, and -1 is all ones in two's
    // complement.
    EXPECT_EQ(Utils::GetIntBinaryString(5), std::string(29, '0') + "101");
    EXPECT_EQ(Utils::GetIntBinaryString(-1), std::string(32, '1'));
    // A word wholly in capitals is kept, so NYC stays while wORLD becomes World.
    EXPECT_EQ(Utils::toTitleCase("hello wORLD of NYC"), "Hello World Of NYC");
    const engine::DateTime fallback(2000, 1, 1);
    EXPECT_EQ(Utils::StringToDateTime("", fallback), fallback);
    EXPECT_EQ(Utils::StringToDateTime("not a date", fallback), fallback);
    EXPECT_EQ(Utils::StringToDateTime("2024-02-29 10:30:00", fallback), engine::DateTime(2024, 2, 29, 10, 30, 0));
}

// A component type used by these tests alone, so a look-up can find only what a test has added.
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
    // This look-up starts at the parent, so the root's own marker does not count. The variant with
    // "This" in its name begins at the given transform.
    EXPECT_EQ(Utils::FindComponentInParents<Marker>(root), nullptr);
    // Entries are listed as given, duplicates included.
    EXPECT_EQ(Utils::GetLongNameList({marker, marker}), "/A, /A");

    Utility::SetLayerRecursively(root->transform(), 9);
    EXPECT_EQ(leaf->layer(), 9);

    engine::Log::SetConsole(false);
    // The warning count is the yardstick: one match adds nothing, while several matches and no
    // match add one warning each.
    const int warnings = engine::Log::WarningCount();
    EXPECT_EQ(Utils::FindObject<Marker>(), marker);
    EXPECT_EQ(engine::Log::WarningCount(), warnings);
    mid->AddComponent<Marker>();
    EXPECT_EQ(Utils::FindObject<Marker>(), marker); // the first, with a warning
    EXPECT_EQ(engine::Log::WarningCount(), warnings + 1);
    // The objects do have transforms, but this look-up does not find them and reports none.
    EXPECT_EQ(Utils::FindObject<engine::Transform>(), nullptr);
    EXPECT_EQ(engine::Log::WarningCount(), warnings + 2);
    engine::Log::SetConsole(true);
}

// Check answers whether a new request may be sent. An open request blocks it until the interval of
// one second has passed or an answer arrives; once the first value is there it stays blocked until
// a reset.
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
    // The larger part of the move decides the direction, and a tie such as (3, 3) counts as
    // vertical. (1, 1) stays below the sensitivity of 2 and gives none.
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
    // Moves are summed over the drag: 1 plus 1.5 is 2.5, past the limit of 2, although neither
    // move is enough alone.
    drag->OnDrag({1.5f, 0}); // adds up past the sensitivity
    drag->OnDrag({0, 10});   // the drag already gave its swipe
    drag->OnDragEnd();
    EXPECT_EQ(heard, (std::vector<SwipeDir>{SwipeDir::Right}));
}

// The fill state switches the component's enabled flag.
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

namespace {

// Bars are drawn 20 high with a margin of 10, and each offset step moves them up by 20: offset 0
// starts at h - 30, offset 2 at h - 70. The width is the fraction of the screen width less both
// margins.
TEST(UtilsTest, ABarStandsAtTheScreensFootRowsUpByItsOffset) {
    engine::Engine eng;
    const auto w = static_cast<float>(engine::Screen::width());
    const auto h = static_cast<float>(engine::Screen::height());
    ASSERT_GT(w, 100);
    // The bars are drawn from a GUI handler, which the following Step runs. The handler is removed
    // afterwards so that later tests do not draw them too.
    const int handler = widgets::GUI::AddOnGUI([] {
        Utils::Bar("load", 0.5f, 0, engine::Color(1, 0, 0, 1));
        Utils::Bar("memory", 0.25f, 2, engine::Color(0, 1, 0, 1));
    });
    eng.Step();
    widgets::GUI::RemoveOnGUI(handler);
    const auto& drawn = widgets::GUI::lastPass();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].rect, engine::Rect(10, h - 30, (w - 20) * 0.5f, 20));
    EXPECT_EQ(drawn[0].text, "load");
    EXPECT_EQ(drawn[1].rect, engine::Rect(10, h - 70, (w - 20) * 0.25f, 20));
}

TEST(UIScaleTest, OnlyALargeTabletTakesTheTabletSize) {
    DeviceInfo& device = DeviceInfo::Instance();
    // The device information is a shared instance, so the original form is saved here and restored
    // after the loop.
    const DeviceInfo::FormFactor was = device.formFactor;
    for (auto [form, scaled] : {std::pair{DeviceInfo::FormFactor::iPad, true},
                                {DeviceInfo::FormFactor::small, false},
                                {DeviceInfo::FormFactor::iPhone, false}}) {
        // A new engine per form gives each panel a scene of its own, and the form is set before
        // the component is added and run.
        engine::Engine eng;
        device.formFactor = form;
        engine::GameObject* go = engine::GameObject::Create("Panel");
        // The depth of 3 differs from the other two, which shows that scaling replaces x and y and
        // leaves z as it was.
        go->transform()->SetLocalScale({1, 1, 3});
        go->AddComponent<UIScale>();
        eng.Step();
        const engine::Vector3 s = go->transform()->localScale();
        EXPECT_EQ(s, scaled ? engine::Vector3(390, 520, 3) : engine::Vector3(1, 1, 3)) << static_cast<int>(form);
    }
    device.formFactor = was;
}

} // namespace
