/*
 * Registers name tables for three enums with ENGINE_ENUM_NAMES and checks the lookups built on
 * them, in both directions. The enums differ in where they live: at global scope, inside a struct
 * and inside a namespace. Some checks are static assertions, so those lookups must stay usable in
 * constant expressions.
 */
#include "engine/EnumNames.h"

#include <gtest/gtest.h>

enum class Lane { Left, Middle, Right };
ENGINE_ENUM_NAMES(Lane, {Lane::Left, "Left"}, {Lane::Middle, "Middle"}, {Lane::Right, "Right"})

struct Hero {
    // The values are neither contiguous nor ascending, and two names differ only in case, which
    // the order and parsing checks below depend on.
    enum CriticalHitType { None = 0, Low = 4, High = 2, HIGH = 3 };
};
ENGINE_ENUM_NAMES(Hero::CriticalHitType, {Hero::None, "None"}, {Hero::Low, "Low"}, {Hero::High, "High"},
                  {Hero::HIGH, "HIGH"})

namespace Network {
enum class Week : unsigned char { Current, Previous };
ENGINE_ENUM_NAMES(Week, {Week::Current, "Current"}, {Week::Previous, "Previous"})
} // namespace Network

namespace {

using engine::EnumCount;
using engine::EnumToString;
using engine::EnumValues;
using engine::IsEnumDefined;
using engine::TryParseEnum;

static_assert(EnumCount<Lane>() == 3);
static_assert(EnumToString(Network::Week::Previous) == "Previous");
// Low is 4 but listed second; sorting by value would put High, 2, here.
static_assert(EnumValues<Hero::CriticalHitType>()[1] == Hero::Low);

TEST(EnumNamesTest, NamesAndValuesInDeclarationOrder) {
    EXPECT_EQ(EnumToString(Lane::Middle), "Middle");
    EXPECT_EQ(EnumToString(Hero::Low), "Low");
    EXPECT_EQ(EnumToString(static_cast<Lane>(7)), "");
    EXPECT_EQ(EnumValues<Hero::CriticalHitType>(), (std::array{Hero::None, Hero::Low, Hero::High, Hero::HIGH}));
    EXPECT_EQ(EnumCount<Network::Week>(), 2u);
    EXPECT_TRUE(IsEnumDefined(Hero::Low));
    // 1 lies between None and High but belongs to no enumerator, so a range check would not do.
    EXPECT_FALSE(IsEnumDefined(static_cast<Hero::CriticalHitType>(1)));
}

TEST(EnumNamesTest, ParseExactAndIgnoringCase) {
    struct Case {
        const char* text;
        bool ignoreCase;
        bool ok;
        Hero::CriticalHitType expected;
    };
    // An exact match wins even when case is ignored: "HIGH" gives HIGH although High is listed
    // earlier. "hIGH" matches neither exactly, so the first listed is taken. Surrounding
    // whitespace is dropped; prefixes and numbers are refused.
    const Case cases[] = {
        {"Low", false, true, Hero::Low},      {"low", false, false, Hero::None}, {"low", true, true, Hero::Low},
        {" High\t", false, true, Hero::High}, {"HIGH", true, true, Hero::HIGH},  {"hIGH", true, true, Hero::High},
        {"Lo", true, false, Hero::None},      {"", true, false, Hero::None},     {"4", false, false, Hero::None},
        {"LowX", true, false, Hero::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Hero::CriticalHitType out = Hero::None;
        EXPECT_EQ(TryParseEnum(c.text, out, c.ignoreCase), c.ok);
        EXPECT_EQ(out, c.expected);
    }
    Network::Week w = Network::Week::Current;
    EXPECT_TRUE(TryParseEnum("previous", w, true));
    EXPECT_EQ(w, Network::Week::Previous);
}

} // namespace
