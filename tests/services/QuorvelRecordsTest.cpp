/*
 * Checks the loosely typed values that the services layer passes around: the number converters,
 * the ordered key-value bags and their JSON, records read back from their text, and flat argument
 * lists turned into bags. The tests need no engine or fixture, since each builds its own values
 * and compares the result directly.
 */
#include "services/QuorvelRecords.h"
#include "services/QuorvelSdk.h"

#include <gtest/gtest.h>

using namespace Quorvel;

namespace {

TEST(QuorvelRecordsTest, NumberConvertersTakeTheirOwnTypeOrParseTheWholeText) {
    EXPECT_EQ(Extension::ToXLong(KVValue(int32_t(5))), 5); // a 32-bit value asked as 64-bit: from its digits
    EXPECT_EQ(Extension::ToXLong(KVValue(int64_t(1) << 40)), int64_t(1) << 40);
    EXPECT_FLOAT_EQ(Extension::ToXFloat(KVValue("1.5")), 1.5f);
    EXPECT_DOUBLE_EQ(Extension::ToXDouble(KVValue(2.25)), 2.25);
    EXPECT_EQ(Extension::ToXInt(KVValue(" 42 ")), 42);
    EXPECT_TRUE(Extension::ToXBool(KVValue(true)));
    // The four refusals are trailing text, no text, a number beyond 32 bits and a null. An
    // overflow must also arrive as std::invalid_argument, not as the std::out_of_range that
    // std::stoi would throw.
    for (const KVValue& bad : {KVValue("12abc"), KVValue(""), KVValue("99999999999"), KVValue(nullptr)})
        EXPECT_THROW(Extension::ToXInt(bad), std::invalid_argument) << bad.ToString();
    // Only a real bool converts. ToTrackDictionaryData turns bools into text, so a flag from a
    // tracked bag cannot be read back with ToXBool.
    EXPECT_THROW(Extension::ToXBool(KVValue("true")), std::invalid_argument);
    EXPECT_THROW(Extension::ToXDouble(KVValue("1e999")), std::invalid_argument);
}

TEST(QuorvelRecordsTest, BagsKeepTheirOrderAndTypesInJson) {
    KVItems items{
        {"scene", "main_panel"}, {"start_times", int32_t(3)}, {"ratio", 0.5}, {"on", true}, {"none", nullptr}};
    // The dump is alphabetical because nlohmann::json keeps object members sorted; the bag itself
    // still starts with "scene".
    EXPECT_EQ(nlohmann::json(items).dump(),
              R"({"none":null,"on":true,"ratio":0.5,"scene":"main_panel","start_times":3})");
    EXPECT_EQ(XJsonObject().ToJson(), "{}");

    const KVItems track = KVItemsExtension::ToTrackDictionaryData(items);
    EXPECT_EQ(*track.Find("none"), KVValue(int32_t(1)));
    EXPECT_EQ(*track.Find("on"), KVValue("true"));
    EXPECT_EQ(*track.Find("start_times"), KVValue(int32_t(3)));
    EXPECT_EQ(track.begin()->first, "scene"); // the bag's order

    // A small whole number comes back as int32_t, a nested array stays as its JSON text, and the
    // outermost value must be an object.
    const XJsonObject back = XJsonObject::FromJson(R"({"a":1,"b":"x","c":[1,2]})");
    EXPECT_EQ(*back.Find("a"), KVValue(int32_t(1)));
    EXPECT_EQ(*back.Find("c"), KVValue("[1,2]"));
    EXPECT_THROW(XJsonObject::FromJson("[1]"), std::invalid_argument);
}

TEST(QuorvelRecordsTest, RecordsReadBackFromTheirJsonAndRefuseWrongTypes) {
    TopScoresLoadResult r;
    r.code = GooglePlayGameCode::TopScoresLoadCompleted;
    r.leaderboardId = "best";
    r.span = LeaderboardTimeSpan::Weekly;
    r.infos.push_back({"1", "900", "0", "1", "900", "Player", ""});
    const auto back = XJson::FromJson<TopScoresLoadResult>(XJson::ToJson(r));
    EXPECT_EQ(back.code, r.code);
    EXPECT_EQ(back.span, LeaderboardTimeSpan::Weekly);
    ASSERT_EQ(back.infos.size(), 1u);
    EXPECT_EQ(back.infos[0].rawScore, "900");
    EXPECT_THROW(XJson::FromJson<CloudArchiveGetDateResult>(R"({"Key":"k","Version":"seven"})"),
                 nlohmann::json::exception);
}

TEST(QuorvelRecordsTest, KeyValueListsPairUpSkippingEmptyKeysAndRejectingRepeats) {
    struct Case {
        const char* name;
        std::vector<KVValue> list;
        bool accepted;
        std::string json;
    };
    const Case cases[] = {
        {"pairs, an empty key skipped, a last single item ignored", {"a", 1, "", 2, "b"}, true, R"({"a":1})"},
        {"an absent key skipped, an absent value kept", {nullptr, 1, "k", nullptr}, true, R"({"k":null})"},
        {"a repeated key rejects the list", {"a", 1, "a", 2}, false, "{}"},
        {"nothing", {}, true, "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVItems out;
        // A repeated key also discards the pairs before it: "a", 1, "a", 2 leaves the bag empty,
        // not holding the first pair.
        EXPECT_EQ(QuorvelSdk::ObjectsToKvItems(c.list, out), c.accepted);
        EXPECT_EQ(nlohmann::json(out).dump(), c.json);
    }
}

} // namespace
