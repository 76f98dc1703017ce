#pragma once
// The services layer's plain data: the key/value bag of analytics events, the JSON helpers and the records the
// channel operations take and answer with.

#include "engine/EnumNames.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Quorvel {

enum class DeviceType { UnKnown = 0, Window = 1, Android = 2, Ios = 3, Mac = 4, Devtools = 5, Ohos = 6, OhosPC = 7 };
ENGINE_ENUM_NAMES(DeviceType, {DeviceType::UnKnown, "UnKnown"}, {DeviceType::Window, "Window"},
                  {DeviceType::Android, "Android"}, {DeviceType::Ios, "Ios"}, {DeviceType::Mac, "Mac"},
                  {DeviceType::Devtools, "Devtools"}, {DeviceType::Ohos, "Ohos"}, {DeviceType::OhosPC, "OhosPC"})

enum class NetworkType { WIFI = 0, _5G = 1, _4G = 2, _3G = 3, _2G = 4, NO = 5, UnKnown = 6 };
ENGINE_ENUM_NAMES(NetworkType, {NetworkType::WIFI, "WIFI"}, {NetworkType::_5G, "_5G"}, {NetworkType::_4G, "_4G"},
                  {NetworkType::_3G, "_3G"}, {NetworkType::_2G, "_2G"}, {NetworkType::NO, "NO"},
                  {NetworkType::UnKnown, "UnKnown"})

enum class EventLevel {
    Level_0 = 0,
    Level_1,
    Level_2,
    Level_3,
    Level_4,
    Level_5,
    Level_6,
    Level_7,
    Level_8,
    Level_9,
    Level_10
};

enum class BannerType { Bottom = 0, Top = 1 };
ENGINE_ENUM_NAMES(BannerType, {BannerType::Bottom, "Bottom"}, {BannerType::Top, "Top"})
enum class PatchAdType { Center = 0, Bottom = 1, Custom = 2 };
ENGINE_ENUM_NAMES(PatchAdType, {PatchAdType::Center, "Center"}, {PatchAdType::Bottom, "Bottom"},
                  {PatchAdType::Custom, "Custom"})
enum class CallBackCode { IntersOnClose = 0 };

enum class GooglePlayGameCode {
    LoginNot = 2000,
    LoginPass = 2001,
    OpenFailed = 1001,
    ReadFailed = 1002,
    NotFind = 1003,
    SaveEmpty = 1004,
    SaveError = 1005,
    ActiveEventLoadCompletedFailed = 1006,
    CurrentPlayerLeaderboardScoreLoadFailed = 1007,
    TopScoresLoadFailed = 1008,
    LoginAuthFailed = 1009,
    LoadCompleted = 8000,
    SaveCompleted = 8001,
    ActiveEventLoadCompleted = 8003,
    CurrentPlayerLeaderboardScoreLoadCompleted = 8004,
    TopScoresLoadCompleted = 8005,
    LoginAuthPass = 8006,
};
enum class LeaderboardTimeSpan { Daily = 0, Weekly = 1, AllTime = 2 };
enum class LeaderboardCollection { Public = 0, Friends = 3 };
enum class CrossActionType { Show = 0, Click = 1 };

// One value of a bag: absent, text, a number or a boolean, kept with its own type.
class KVValue {
public:
    using Storage = std::variant<std::monostate, std::string, int32_t, int64_t, float, double, bool>;
    KVValue() = default;
    KVValue(std::nullptr_t) {}
    KVValue(std::string s) : v_(std::move(s)) {}
    KVValue(const char* s) : v_(s ? Storage(std::string(s)) : Storage()) {}
    KVValue(int32_t i) : v_(i) {}
    KVValue(int64_t i) : v_(i) {}
    KVValue(float f) : v_(f) {}
    KVValue(double d) : v_(d) {}
    KVValue(bool b) : v_(b) {}

    const Storage& storage() const { return v_; }
    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isNumber() const { return v_.index() >= 2 && v_.index() <= 5; }
    template <class T> bool is() const { return std::holds_alternative<T>(v_); }
    template <class T> const T& get() const { return std::get<T>(v_); }
    // The text form: numbers in their shortest decimal form, "True"/"False", "" for absent.
    std::string ToString() const;
    nlohmann::json ToJson() const;
    static KVValue FromJson(const nlohmann::json& j);
    bool operator==(const KVValue& o) const { return v_ == o.v_; }

private:
    Storage v_;
};

// A dictionary from text keys to values, in the order the keys were first added.
class KVItems {
public:
    using Entry = std::pair<std::string, KVValue>;
    KVItems() = default;
    KVItems(std::initializer_list<Entry> entries);

    // Adds or replaces.
    KVValue& operator[](const std::string& key);
    // Adds a new key; false (and nothing changed) when the key is there already.
    bool TryAdd(const std::string& key, KVValue value);
    bool ContainsKey(const std::string& key) const;
    const KVValue* Find(const std::string& key) const;
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    bool operator==(const KVItems& o) const { return entries_ == o.entries_; }

private:
    std::vector<Entry> entries_;
};

// One entry of a bag of texts as a call passes it, borrowed for the length of the call.
struct KVText {
    std::string_view key, value;
};
// The bag as a dictionary of its own (values stay text; of equal keys the last).
KVItems ItemsOf(std::span<const KVText> entries);

// Text to any value, written to and read from JSON.
class XJsonObject : public KVItems {
public:
    using KVItems::KVItems;
    std::string ToJson() const;
    // Throws on text that is no JSON object.
    static XJsonObject FromJson(const std::string& json);
};

void to_json(nlohmann::json& j, const KVValue& v);
void to_json(nlohmann::json& j, const KVItems& items);

// Compact JSON with member names equal to the field names; FromJson throws on bad JSON or wrong member types.
struct XJson {
    template <class T> static std::string ToJson(const T& value) { return nlohmann::json(value).dump(); }
    template <class T> static T FromJson(const std::string& json) { return nlohmann::json::parse(json).get<T>(); }
};

// Numbers and booleans out of bag values: the number itself when the value holds that type, else parsed from the
// text form. Throws std::invalid_argument when the text is no such number (whole text, no partial reads).
struct Extension {
    static int64_t ToXLong(const KVValue& v);
    static int32_t ToXInt(const KVValue& v);
    static float ToXFloat(const KVValue& v);
    static double ToXDouble(const KVValue& v);
    static bool ToXBool(const KVValue& v);
    template <class T> static std::string ToXJson(const T& value) { return XJson::ToJson(value); }
};

struct KVItemsExtension {
    // For tracking that takes only numbers and texts: absent -> 1, numbers kept, booleans -> "true"/"false",
    // anything else its text.
    static KVItems ToTrackDictionaryData(const KVItems& items);
};

// Parsing helpers that never throw: false when the whole text is not such a number.
bool TryParseInt64(std::string_view text, int64_t& out);
bool TryParseDouble(std::string_view text, double& out);

struct CrossInfo {
    std::string type, name, package, pic, desc;
    int32_t weight = 0;
    bool isInstall = false;
};
struct RankData {
    std::string rankId, rankCategory, groupId;
    int32_t maxRank = 0;
};
struct RankResponseInfo {
    std::string userId, score, rankId, extra;
};
struct UpScore {
    std::string rankId, rankCategory, groupId;
    int32_t score = 0;
    std::string extra;
};
struct LoginGooglePlayGameResult {
    GooglePlayGameCode code = GooglePlayGameCode::LoginNot;
    std::string playerId, playerName, playerIcon, failMsg;
};
struct LoadSnapshotResult {
    GooglePlayGameCode code = GooglePlayGameCode::LoginNot;
    std::string failMsg, data;
};
struct SaveSnapshotResult {
    GooglePlayGameCode code = GooglePlayGameCode::LoginNot;
    std::string failMsg;
};
struct LeaderboardScoreInfo {
    std::string rank, rawScore, timestampMillis, displayRank, displayScore, scoreHolderDisplayName,
        scoreHolderIconImageUrl;
};
struct CurrentPlayerLeaderboardScoreLoadResult {
    GooglePlayGameCode code = GooglePlayGameCode::CurrentPlayerLeaderboardScoreLoadFailed;
    std::string leaderboardId;
    LeaderboardTimeSpan span = LeaderboardTimeSpan::Daily;
    LeaderboardCollection leaderboardCollection = LeaderboardCollection::Public;
    LeaderboardScoreInfo info;
    std::string failMsg;
};
struct TopScoresLoadResult {
    GooglePlayGameCode code = GooglePlayGameCode::TopScoresLoadFailed;
    std::string leaderboardId;
    LeaderboardTimeSpan span = LeaderboardTimeSpan::Daily;
    LeaderboardCollection leaderboardCollection = LeaderboardCollection::Public;
    std::vector<LeaderboardScoreInfo> infos;
    std::string failMsg;
};
struct ArchiveKeyInfo {
    ArchiveKeyInfo() = default;
    ArchiveKeyInfo(std::string k, int64_t v) : key(std::move(k)), version(v) {}
    std::string key;
    int64_t version = 0;
};
struct CloudArchiveGetKeysResult {
    std::vector<ArchiveKeyInfo> KeyVersion;
};
struct CloudArchiveGetDateResult {
    CloudArchiveGetDateResult() = default;
    CloudArchiveGetDateResult(std::string k, int64_t v, std::string c)
        : Key(std::move(k)), Version(v), Content(std::move(c)) {}
    std::string Key;
    int64_t Version = 0;
    std::string Content;
};
struct DeviceInfo {
    std::string GAID, gaid;
    double availRuntimeMemory = 0;
    std::string systemRuntimeMemory, gameVersion;
    int32_t gameCode = 0;
    std::string gamePackage, gameSHA1, country;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CrossInfo, type, name, package, pic, desc, weight, isInstall)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RankData, rankId, rankCategory, groupId, maxRank)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RankResponseInfo, userId, score, rankId, extra)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(UpScore, rankId, rankCategory, groupId, score, extra)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LoginGooglePlayGameResult, code, playerId, playerName, playerIcon,
                                                failMsg)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LoadSnapshotResult, code, failMsg, data)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SaveSnapshotResult, code, failMsg)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LeaderboardScoreInfo, rank, rawScore, timestampMillis, displayRank,
                                                displayScore, scoreHolderDisplayName, scoreHolderIconImageUrl)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CurrentPlayerLeaderboardScoreLoadResult, code, leaderboardId, span,
                                                leaderboardCollection, info, failMsg)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TopScoresLoadResult, code, leaderboardId, span, leaderboardCollection,
                                                infos, failMsg)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ArchiveKeyInfo, key, version)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CloudArchiveGetKeysResult, KeyVersion)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CloudArchiveGetDateResult, Key, Version, Content)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DeviceInfo, GAID, gaid, availRuntimeMemory, systemRuntimeMemory,
                                                gameVersion, gameCode, gamePackage, gameSHA1, country)

} // namespace Quorvel
