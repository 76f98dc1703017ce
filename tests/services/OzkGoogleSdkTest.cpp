/*
 * Exercises the Google channel below the manager, from the SDK's calls to the desktop library and
 * back through posted Java messages. A request leaves its callbacks waiting, the answer is queued
 * as a message, and a later frame delivers it, so the tests let frames pass before they look. Some
 * tests post messages themselves to produce orders and damaged contents the library would not
 * send. The later ones cover the copying of asset packs, the placing of a patch advert and the
 * exact text of tracking payloads, which is compared with what the JSON library writes.
 */
#include "QuorvelFixture.h"

#include "services/OzkGoogleSdk.h"
#include "services/ServicesClock.h"

#include <algorithm>

using namespace quorveltest;
using Quorvel::JavaMessages;
using Quorvel::OzkGoogleSdk;

namespace {

class OzkGoogleSdkTest : public ServicesTest {
protected:
    Quorvel::QuorvelSdk& sdk() { return Quorvel::QuorvelSdk::Instance(); }
    OzkGoogleSdk& google() { return *dynamic_cast<OzkGoogleSdk*>(sdk().sdk()); }
    // Queues an advert message in the form the channel receives from the platform. Nothing happens
    // until a frame delivers it.
    void Ad(const std::string& type, const std::string& event) {
        JavaMessages::Post("(unsdk_callback)", "OnAdResult",
                           nlohmann::json{{"adType", type}, {"eventType", event}, {"adId", "end"}}.dump());
    }
};

// The channel itself, under the manager: each request is answered once, however the messages run.
TEST_F(OzkGoogleSdkTest, AdvertMessagesReachThePendingRequestOnce) {
    // The outcome is joined from every callback that ran, so a double answer would show up as
    // successsuccess or successfail.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> messages;
        std::string outcome;
    };
    // After a reward the close is no failure. A failure message counts only before the showing has
    // begun, and afterwards the request goes on waiting.
    const Case cases[] = {
        {"shown then closed without a reward", {{"reward", "onAdShow"}, {"reward", "onAdClose"}}, "fail"},
        {"rewarded", {{"reward", "onAdShow"}, {"reward", "onAdReward"}, {"reward", "onAdClose"}}, "success"},
        {"rewarded twice", {{"reward", "onAdShow"}, {"reward", "onAdReward"}, {"reward", "onAdReward"}}, "success"},
        {"failed to show", {{"reward", "onAdFailed"}, {"reward", "onAdFailed"}}, "fail"},
        {"a failure after the showing starts is no answer", {{"reward", "onAdShow"}, {"reward", "onAdFailed"}}, ""},
        {"other types reach no video", {{"template", "onAdClose"}, {"splash", "onAdShow"}}, ""},
    };
    // The library itself stays silent, so the messages posted by the loop are the only ones the
    // request sees.
    library().script().video = Quorvel::DesktopServicesLibrary::AdScript::NoAnswer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string outcome;
        sdk().ShowVideo(
            "end", [&] { outcome += "success"; }, [&] { outcome += "fail"; });
        for (const auto& [type, event] : c.messages)
            Ad(type, event);
        Frames(2);
        EXPECT_EQ(outcome, c.outcome);
        if (c.outcome.empty()) continue; // still waiting: a reward now would be its answer
        // A late reward without a new request pays nothing.
        Ad("reward", "onAdReward");
        Frames(2);
        EXPECT_EQ(outcome, c.outcome);
    }
}

// The caller's own action runs before the listeners of its kind, at showing as well as at closing,
// which the order in the list checks.
TEST_F(OzkGoogleSdkTest, InterstitialsAndNativesCallTheirActionsAndTheListenersByKind) {
    std::vector<std::string> got;
    engine::Subscriptions subs;
    subs += Quorvel::QuorvelADListener::InterHandler().OnShowSuccess().Subscribe([&] { got.push_back("inter shown"); });
    subs += Quorvel::QuorvelADListener::InterHandler().OnAdClosed().Subscribe([&] { got.push_back("inter closed"); });
    subs += Quorvel::QuorvelADListener::VideoHandler().OnAdClicked().Subscribe([&] { got.push_back("video click"); });
    subs += Quorvel::QuorvelADListener::BannerHandler().OnAdClicked().Subscribe([&] { got.push_back("banner click"); });
    sdk().ShowInterstitial(
        "end", [&] { got.push_back("onShow"); }, [&] { got.push_back("onClose"); });
    // Two seconds are enough for the interstitial to be shown and to close by itself.
    Seconds(2);
    EXPECT_EQ(got, (std::vector<std::string>{"onShow", "inter shown", "onClose", "inter closed"}));
    got.clear();
    Ad("inters", "onAdShow"); // the show action went with the first showing
    Ad("reward", "onAdClick");
    Ad("banner", "onAdClick"); // banners report no clicks
    Frames(2);
    // The repeated showing reaches the listener but no longer the caller's action, and the banner
    // click reaches nobody.
    EXPECT_EQ(got, (std::vector<std::string>{"inter shown", "video click"}));
}

TEST_F(OzkGoogleSdkTest, SignInAnswersWithTheStableLocalIdAndFailsWithoutOne) {
    std::string id, name;
    int plain = 0, fails = 0;
    sdk().LoginGoogle(
        [&](std::string i, std::string n) {
            id = i;
            name = n;
        },
        [&] { ++fails; });
    // Both sign-ins are pending at the same time and each gets its answer, with one library call
    // for each.
    sdk().Login([&] { ++plain; }, [&] { ++fails; });
    EXPECT_TRUE(id.empty()); // answers come in a later frame
    Frames(2);
    EXPECT_EQ(id, library().stableUserId());
    EXPECT_EQ(id.rfind("local-", 0), 0u);
    EXPECT_EQ(name, "Player");
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(library().CountCalls("login"), 2);
    EXPECT_EQ(sdk().GetSDKUserID(), id);

    // The next launch signs in as the same player.
    StartEngine();
    // The variable name is reused here to hold the id of the second launch, which is compared with
    // the id of the first.
    sdk().LoginGoogle([&](std::string i, std::string) { name = i; }, [&] { ++fails; });
    Frames(2);
    EXPECT_EQ(name, id);

    // A test user fails the games sign-in but still completes a plain one; an empty answer fails both.
    JavaMessages::Post("(unsdk_callback)", "OnLoginSuc", R"({"userId":"test","username":"t","token":"x"})");
    sdk().LoginGoogle([&](std::string, std::string) { ADD_FAILURE(); }, [&] { ++fails; });
    // The posted answer is already queued when these two requests are made and serves both: the
    // games sign-in fails for the user id test, so fails is 1, and the plain one completes, so
    // plain is 2.
    sdk().Login([&] { ++plain; }, [&] { ++fails; });
    library().script().loginFails = true;
    Frames(2);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(plain, 2);
    // Once the library gives empty answers both forms fail, and fails goes from 1 to 3.
    sdk().LoginGoogle([&](std::string, std::string) { ADD_FAILURE(); }, [&] { ++fails; });
    sdk().Login([&] { ADD_FAILURE(); }, [&] { ++fails; });
    Frames(3);
    EXPECT_EQ(fails, 3);
}

// Each answer is written down as one line of text, so the codes, the contents and the order are
// checked in a single comparison.
TEST_F(OzkGoogleSdkTest, SnapshotsAndScoresAreKeptAcrossLaunchesAndAnswerWithTheirCodes) {
    std::vector<std::string> got;
    auto load = [&] {
        sdk().LoadSnapshot([&](const Quorvel::LoadSnapshotResult& r) {
            got.push_back("load " + std::to_string(static_cast<int>(r.code)) + " '" + r.data + "' '" + r.failMsg + "'");
        });
    };
    // Nothing has been saved yet, so this gives the first expected line, code 1003 with no
    // snapshot.
    load();
    Frames(2);
    sdk().SaveSnapshot("{\"coins\":12}", [&](const Quorvel::SaveSnapshotResult& r) {
        got.push_back("save " + std::to_string(static_cast<int>(r.code)) + " '" + r.failMsg + "'");
    });
    sdk().SubmitScore("best", 900);
    // The lower score comes second and must not replace the better one: after the restart the top
    // entry is still 900.
    sdk().SubmitScore("best", 400);
    Frames(2);
    StartEngine();
    load();
    sdk().LoadTopScores("best", Quorvel::LeaderboardTimeSpan::AllTime, Quorvel::LeaderboardCollection::Public, 10,
                        false, [&](const Quorvel::TopScoresLoadResult& r) {
                            got.push_back("top " + std::to_string(static_cast<int>(r.code)) + " " +
                                          (r.infos.empty() ? "-" : r.infos[0].rawScore) + " span " +
                                          std::to_string(static_cast<int>(r.span)));
                        });
    sdk().IsAuthenticatedGooglePlayGame([&](const Quorvel::LoginGooglePlayGameResult& r) {
        got.push_back("auth " + std::to_string(static_cast<int>(r.code)));
    });
    Frames(2);
    // The second load, made after the restart, returns the saved text unchanged. The time span
    // asked for comes back with the scores, AllTime as 2.
    EXPECT_EQ(got, (std::vector<std::string>{"load 1003 '' 'no snapshot'", "save 8001 ''",
                                             "load 8000 '{\"coins\":12}' ''", "top 8005 900 span 2", "auth 1009"}));

    // Unreadable answers become the failure codes instead of throwing.
    got.clear();
    // No new request is made for these messages, since the callbacks of the earlier load and score
    // calls are still in place. A code that is not a number becomes 2000 with a message of its
    // own.
    JavaMessages::Post("(unsdk_callback)", "OnSnapshotResult", R"({"type":"load","code":"80x0","data":"?"})");
    // With a readable failure code, the data field is passed on as the failure message and the
    // data itself stays empty.
    JavaMessages::Post("(unsdk_callback)", "OnSnapshotResult", R"({"type":"load","code":"8003","data":"busy"})");
    JavaMessages::Post("(unsdk_callback)", "OnSnapshotResult", R"({"type":"topScores","code":"8005","data":"[oops"})");
    JavaMessages::Post("(unsdk_callback)", "OnSnapshotResult", "not json");
    Frames(2);
    // Four messages give three answers: the text that is not JSON names no request and is dropped.
    // The broken score list arrives as 1008 with no entries and span 0.
    EXPECT_EQ(got,
              (std::vector<std::string>{"load 2000 '' 'unreadable code'", "load 8003 '' 'busy'", "top 1008 - span 0"}));
}

TEST_F(OzkGoogleSdkTest, TrackingSendsTheEventNameTheCopiedBagAndTheLevel) {
    MySDKManager::Track("UI", KVItems{{"scene", "main_panel"}, {"ui_action", "show"}});
    // The time is sent in whole milliseconds with the rest cut off: 1.2345 seconds become 1234,
    // not 1235.
    MySDKManager::TrackLoadEnd(1.2345f);
    // An entry without a value is sent as the number 1.
    sdk().Track("Game", "start_times", nullptr);
    // Numbers stay numbers, but a boolean is sent as the text True, and the keys come out sorted.
    sdk().TrackUserProperty(Quorvel::KVItems{{"show_ad", int32_t(1)}, {"on", true}});
    // With the switch off the property is dropped, so is_network is missing from the log below.
    // The switch is static and has to be turned on again for whatever runs next.
    Quorvel::QuorvelSdk::UserPropertyIsEnable = false;
    sdk().SetUserProperty({"is_network", "1;2"});
    Quorvel::QuorvelSdk::UserPropertyIsEnable = true;
    EXPECT_EQ(
        library().trackingLog(),
        (std::vector<std::string>{R"({"eventName":"UI","data":{"scene":"main_panel","ui_action":"show"},"level":0})",
                                  R"({"eventName":"Load","data":{"load_end":1,"load_time":1234},"level":0})",
                                  R"({"eventName":"Game","data":{"start_times":1},"level":0})",
                                  R"({"userSet":{"on":"True","show_ad":1}})"}));
    std::string file;
    ASSERT_TRUE(
        engine::Files::ReadAll(engine::Files::UserDataFile(Quorvel::DesktopServicesLibrary::kTrackingFile), file));
    // The file gets one line for each of the four logged entries.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 4);
}

TEST_F(OzkGoogleSdkTest, AJavaErrorIsCaughtAndLoggedAndTheGameGoesOn) {
    // Each of these four library calls throws when it is made, and each is logged once, which
    // gives the error count of 4 below.
    library().script().javaErrors = {"phoneVibrate", "isIntersFlag", "getNetworkType", "reqRemoteConfig"};
    sdk().PhoneVibrate("50");
    // A query that throws falls back to a fixed answer, here false, and for the network type
    // UnKnown.
    EXPECT_FALSE(sdk().GetIntersFlag());
    EXPECT_EQ(sdk().GetNetworkType(), Quorvel::NetworkType::UnKnown);
    std::vector<std::string> config;
    // The request itself fails, so its time-out of 1 second is what calls back, with an empty
    // text. Waiting 1.2 seconds passes it.
    sdk().RequestRemoteConfig([&](std::string t) { config.push_back(t); }, 1);
    Seconds(1.2);
    EXPECT_EQ(config, std::vector<std::string>{""}); // the time-out still answers
    EXPECT_EQ(engine::Log::ErrorCount(), 4);
    EXPECT_EQ(CountLogs("java.lang.IllegalStateException: phoneVibrate"), 1);

    // An error escaping a message handler is logged at the delivery and the next message still arrives.
    int inOut = 0;
    sdk().SetInOutCallback([&](std::string) {
        // Only the first delivery throws. Counting before the throw lets inOut reach 2 if the
        // second message still gets through.
        if (++inOut == 1) throw std::runtime_error("handler broke");
    });
    library().SimulateLeaveAndReturn();
    library().SimulateLeaveAndReturn();
    Frames(2);
    EXPECT_EQ(inOut, 2);
    EXPECT_EQ(CountLogs("OnInOutResult error: handler broke"), 1);
}

TEST_F(OzkGoogleSdkTest, AnswersOfThePlatformAreReadWithoutTrust) {
    struct Case {
        const char* answer;
        Quorvel::NetworkType type;
    };
    // Text that matches no known type, including an empty one, ends as UnKnown instead of an
    // error.
    const Case cases[] = {{"wifi", Quorvel::NetworkType::WIFI},   {"5G", Quorvel::NetworkType::_5G},
                          {"no", Quorvel::NetworkType::NO},       {"UNKNOWN", Quorvel::NetworkType::UnKnown},
                          {"LTE", Quorvel::NetworkType::UnKnown}, {"", Quorvel::NetworkType::UnKnown}};
    for (const Case& c : cases)
        EXPECT_EQ(OzkGoogleSdk::ParseNetworkType(c.answer), c.type) << c.answer;
    EXPECT_EQ(sdk().GetNetworkType(), Quorvel::NetworkType::WIFI);
    EXPECT_EQ(sdk().GetDeviceInfo().GAID, Quorvel::ServicesClock::DeviceUniqueIdentifier());
}

} // namespace

namespace {

// Gives the asset pack test a suite name of its own on the same fixture.
class AssetDeliveryTest : public OzkGoogleSdkTest {};

TEST_F(AssetDeliveryTest, PackNamesAreNormalisedAndADeliveredPackIsCopiedOnlyWhereItChanged) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Names are put in lower case, lose their spaces and carry the prefix once: " PAD_pad_ Level
    // 1" and "Level1" both become pad_level1. An empty name stays empty and a bare prefix is left
    // alone.
    const Case cases[] = {{"", ""}, {"Level1", "pad_level1"}, {" PAD_pad_ Level 1", "pad_level1"}, {"pad_", "pad_"}};
    for (const Case& c : cases)
        EXPECT_EQ(OzkGoogleSdk::NormalizePackName(c.in), c.out) << c.in;

    const std::string pack = engine::Files::UserDataFile("desktop_packs/pad_level1");
    // The library finds the pack in a folder with the normalised name. What lies under assets is
    // copied, and outside.txt next to it must stay behind.
    engine::Files::CreateDirectories(pack + "/assets/aa");
    engine::Files::WriteAtomic(pack + "/assets/aa/catalog.json", "{\"v\":1}");
    engine::Files::WriteAtomic(pack + "/outside.txt", "not part of the pack's assets");
    std::vector<std::string> answers;
    auto request = [&] {
        sdk().RequestAssetDelivery("Level1",
                                   [&](std::string code, std::string data) { answers.push_back(code + " " + data); });
        Frames(2);
    };
    // The copy and skip messages counted below are read from the log with this mode on, so it is
    // set before the first request.
    Quorvel::QuorvelSdk::LOG_MODE = true;
    request();
    // The assets folder itself is left out of the target path: assets/aa/catalog.json arrives as
    // aa/catalog.json.
    const std::string copy = Quorvel::PlayAssetDeliveryPaths::RuntimePathRoot() + "/aa/catalog.json";
    std::string text;
    ASSERT_TRUE(engine::Files::ReadAll(copy, text));
    EXPECT_EQ(text, "{\"v\":1}");
    EXPECT_FALSE(engine::Files::Exists(Quorvel::PlayAssetDeliveryPaths::RuntimePathRoot() + "/outside.txt"));
    EXPECT_EQ(answers, std::vector<std::string>{"4 {packName=pad_level1, status=4}"});

    request(); // unchanged: skipped
    EXPECT_EQ(CountLogs("[PAD][文件一致，跳过复制]"), 1);
    // The new text is exactly as long as the old one, so comparing file sizes alone would miss the
    // change.
    engine::Files::WriteAtomic(pack + "/assets/aa/catalog.json", "{\"v\":2}");
    request(); // changed: copied again
    ASSERT_TRUE(engine::Files::ReadAll(copy, text));
    EXPECT_EQ(text, "{\"v\":2}");
    // The first and third requests copied and the second was skipped, but all three were answered.
    EXPECT_EQ(CountLogs("[PAD][复制文件]"), 2);
    EXPECT_EQ(answers.size(), 3u);
}

} // namespace

namespace {

TEST_F(OzkGoogleSdkTest, APatchAdvertIsPlacedFromTheBottomLeftInPercent) {
    // The numbers are x, y, width and height as fractions of the screen. They are sent as
    // percentages, so 0.5 and 0.2 become 50 and 20.
    sdk().ShowPatchAd("end", Quorvel::PatchAdType::Custom, -0.2f, 0.9f, 0.5f, 0.2f);
    std::string call;
    for (const auto& c : library().calls())
        if (c.rfind("showPatchAd(", 0) == 0) call = c.substr(12, c.size() - 13);
    // The ordered type keeps the keys as they were written, so their order in the sent text can be
    // checked. The plain type would sort them.
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(call);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"sceneId", "type", "width", "height", "posx", "posy"}));
    EXPECT_EQ(j["sceneId"], "end");
    EXPECT_EQ(j["type"], 2);
    EXPECT_NEAR(j["width"].get<double>(), 50, 1e-4);
    EXPECT_NEAR(j["height"].get<double>(), 20, 1e-4);
    EXPECT_NEAR(j["posx"].get<double>(), 0, 1e-4); // clamped
    EXPECT_NEAR(j["posy"].get<double>(), 0, 1e-4); // 1 - (0.9 + 0.2) clamped
}

} // namespace

namespace {

// What the json library writes for a payload: the reference the channel's own writer must match byte for byte.
std::string libraryPayload(const std::string& name, const nlohmann::json& data, int level) {
    // The outer keys stay in the order they are assigned, while the keys inside data were already
    // sorted by the plain type.
    nlohmann::ordered_json j;
    j["eventName"] = name;
    j["data"] = data;
    j["level"] = level;
    return j.dump();
}
nlohmann::json libraryBag(const Quorvel::KVItems& items) {
    // Starting from an object makes an empty bag come out as {} rather than null.
    nlohmann::json data = nlohmann::json::object();
    for (const auto& [k, v] : items)
        data[k] = v.isNull() ? nlohmann::json(1) : v.isNumber() ? v.ToJson() : nlohmann::json(v.ToString());
    return data;
}

TEST_F(OzkGoogleSdkTest, TrackingPayloadsAreWrittenAsTheJsonLibraryWritesThem) {
    Quorvel::KVItems many;
    // Filled from k40 down to k1, while the output has to be sorted by bytes, with k10 before k2.
    for (int i = 40; i > 0; --i)
        many["k" + std::to_string(i)] = i;
    struct Case {
        const char* name;
        std::string event;
        Quorvel::KVItems items;
        int level;
    };
    // Sorting goes by byte value, so B comes before the underscore and both before a. Control
    // characters up to 0x1f are escaped, but 0x7f, the slash and letters beyond ASCII pass as they
    // are. The value 1 << 40 needs more than 32 bits.
    const Case cases[] = {
        {"empty", "Game", {}, 0},
        {"sorted by name", "UI", {{"b", "2"}, {"B", "3"}, {"a", "1"}, {"ab", ""}, {"_", "x"}}, 3},
        {"numbers, absent, booleans",
         "Load",
         {{"n", int32_t(-7)}, {"big", int64_t(1) << 40}, {"none", nullptr}, {"on", true}, {"off", false}},
         10},
        {"escapes", "a\"b\\c", {{"q\"k", "x\"y\\z/"}, {"ctl", "\b\f\n\r\t\x01\x1f\x7f end"}}, 0},
        {"floating point", "Load", {{"f", 0.1f}, {"d", 1e20}, {"h", 2.5}}, 0},
        {"beyond ASCII", "Spiel", {{"wer", "\xc3\xa9t\xc3\xa9 \xe2\x86\x92"}}, 1},
        {"many entries", "Game", many, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk().Track(c.event, c.items, static_cast<Quorvel::EventLevel>(c.level));
        EXPECT_EQ(library().trackingLog().back(), libraryPayload(c.event, libraryBag(c.items), c.level));
    }

    // Texts passed as views: of a key given twice the last counts, as a json object assigned in order keeps it.
    const Quorvel::KVText texts[] = {{"z", "1"}, {"x\n", "\"2\""}, {"z", "3"}, {"a", ""}};
    sdk().TrackTexts("Game", texts);
    // Assigning in order leaves a, x with its line break, and z, where z holds 3 because its
    // second value replaces the first.
    nlohmann::json data = nlohmann::json::object();
    for (const Quorvel::KVText& t : texts)
        data[std::string(t.key)] = std::string(t.value);
    EXPECT_EQ(library().trackingLog().back(), libraryPayload("Game", data, 0));
}

TEST_F(OzkGoogleSdkTest, EventsFromViewsSendWhatTheBagFormSends) {
    struct Case {
        const char* name;
        const char* action;
        // The list does not own its entries. Their storage lives as long as the cases array, so a
        // Case must not be copied to somewhere that outlives it.
        std::initializer_list<Quorvel::KVText> entries;
        KVItems bag; // the same as the bag form takes it
    };
    // For a repeated key the first value counts here, as in the bag form, while TrackTexts above
    // keeps the last: z is sent as 1, not 3.
    const Case cases[] = {
        {"plain", "start", {{"start_times", "12"}}, {{"start_times", "12"}}},
        {"nothing more", "end", {}, {}},
        {"unsorted, a key twice (the first counts)",
         "revive",
         {{"z", "1"}, {"b", "2"}, {"z", "3"}},
         {{"z", "1"}, {"b", "2"}}},
        {"the action wins over an entry of its name",
         "start",
         {{"game_action", "other"}, {"q", "a\"b"}},
         {{"game_action", "other"}, {"q", "a\"b"}}},
        {"beyond ASCII", "d\xc3\xa9part", {{"k", "\xe2\x86\x92"}}, {{"k", "\xe2\x86\x92"}}},
    };
    std::vector<std::pair<std::string, KVItems>> heard;
    // Declared after heard, so the subscription ends before the list it writes to.
    engine::Subscription sub = MySDKManager::OnTracked().Subscribe(
        [&](const std::string& name, const KVItems& kv) { heard.emplace_back(name, kv); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        // The two forms alternate, bag before view, first as a game event and then as a plain one.
        // The comparisons below depend on this order.
        MySDKManager::TrackGameEvent(std::string(c.action), c.bag);
        MySDKManager::TrackGameEvent(std::string_view(c.action), c.entries);
        MySDKManager::Track(std::string(c.action), c.bag);
        MySDKManager::Track(std::string_view(c.action), c.entries);
        const std::vector<std::string> lines = library().trackingLog();
        ASSERT_GE(lines.size(), 4u);
        // The log grows over all cases, so the four newest lines are addressed from its end: the
        // game pair comes first, then the plain pair.
        EXPECT_EQ(lines[lines.size() - 3], lines[lines.size() - 4]);
        EXPECT_EQ(lines.back(), lines[lines.size() - 2]);
        ASSERT_EQ(heard.size(), 4u);
        // Listeners must hear the same name and entries from both forms, not just see the same
        // text sent.
        EXPECT_EQ(heard[1], heard[0]);
        // The action given to the call replaces an entry of that name: start is heard, not other.
        EXPECT_EQ(heard[1].second.at("game_action"), c.action);
        EXPECT_EQ(heard[3], heard[2]);
    }
}

} // namespace
