/*
 * Defines the result structs and the receiver that fills them from incoming JSON messages. Receive
 * maps a method name to one of the On... methods, and each of these passes its result to the
 * matching handler set by Initialize. The object registers itself on construction and unregisters
 * on destruction, so its lifetime is the time during which messages can arrive.
 */
#pragma once
// The receiver of the services library's messages ("(unsdk_callback)"): parses each text and hands it to the
// handler the Google channel registered.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Quorvel {

// A field missing from the message is an empty string. Failure is not shown in the struct: the
// handler then gets an empty optional instead.
struct OzkLoginResult {
    std::string uid, name, token, userPic;
};

// The constants are the exact texts that adType and eventType are compared with. Note that the
// video type is spelled "reward", which differs from "rewardInters".
struct OzkAdResult {
    static constexpr const char* AD_TYPE_SPLASH = "splash";
    static constexpr const char* AD_TYPE_BANNER = "banner";
    static constexpr const char* AD_TYPE_INTERS = "inters";
    static constexpr const char* AD_TYPE_REWARD_INTERS = "rewardInters";
    static constexpr const char* AD_TYPE_VIDEO = "reward";
    static constexpr const char* AD_TYPE_NATIVE = "native";
    static constexpr const char* AD_TYPE_TEMPLATE = "template";
    static constexpr const char* AD_TYPE_NATIVE_BANNER = "nativeBanner";
    static constexpr const char* AD_EVENT_FAILED = "onAdFailed";
    static constexpr const char* AD_EVENT_LOADED = "onAdReady";
    static constexpr const char* AD_EVENT_SHOWED = "onAdShow";
    static constexpr const char* AD_EVENT_CLOSED = "onAdClose";
    static constexpr const char* AD_EVENT_REWARDED = "onAdReward";
    static constexpr const char* AD_EVENT_CLICK = "onAdClick";
    std::string adType, eventType, adId;
};

// The type says which request is being answered and so how data is to be read. The code stays text
// here, and the handler has to convert it.
struct OzkSnapshotResult {
    static constexpr const char* TYPE_LOGIN = "login";
    static constexpr const char* TYPE_AUTH = "auth";
    static constexpr const char* TYPE_LOAD = "load";
    static constexpr const char* TYPE_SAVE = "save";
    static constexpr const char* TYPE_ACTIVE = "active";
    static constexpr const char* TYPE_SCORE = "score";
    static constexpr const char* TYPE_TOP_SCORES = "topScores";
    std::string type, code, data;
};

class OzkGoogleCallback {
public:
    // The name under which the constructor registers the receiver, so messages must be addressed
    // to exactly this text.
    static constexpr const char* kObjectName = "(unsdk_callback)";

    OzkGoogleCallback();
    ~OzkGoogleCallback();
    // A copy would not be the registered object, and its destructor would unregister the
    // original's receiver id.
    OzkGoogleCallback(const OzkGoogleCallback&) = delete;
    OzkGoogleCallback& operator=(const OzkGoogleCallback&) = delete;

    void Initialize(std::function<void(const std::optional<OzkLoginResult>&)> loginResult,
                    std::function<void(const OzkAdResult&)> adResult,
                    std::function<void(const OzkSnapshotResult&)> snapshotResult,
                    std::function<void(const std::string&)> remoteConfigResult,
                    std::function<void(const std::string&, const std::string&)> requestAssetDeliveryResult,
                    std::function<void(const std::string&)> onInoutResult);

    // The messages, by the method names the Java side sends.
    void OnLoginSuc(const std::string& jsonData);
    void OnAdResult(const std::string& jsonData);
    void OnSnapshotResult(const std::string& jsonData);
    void OnRemoteResult(const std::string& json);
    void OnPadResult(const std::string& json);
    void OnInOutResult(const std::string& ext);
    // Dispatches a message by method name; unknown names are logged.
    void Receive(const std::string& method, const std::string& text);

    // The value's text form; absent when the key is missing.
    static std::optional<std::string> ParseToString(const nlohmann::json& map, const std::string& key);
    // The value read as a 32-bit integer; 0 when missing or no number.
    static int ParseToInt(const nlohmann::json& map, const std::string& key);

private:
    // The handlers are empty until Initialize runs, and every use tests for that.
    std::function<void(const std::optional<OzkLoginResult>&)> _loginResult;
    std::function<void(const OzkAdResult&)> _adResult;
    std::function<void(const OzkSnapshotResult&)> _snapshotResult;
    std::function<void(const std::string&)> _remoteConfigResult;
    std::function<void(const std::string&, const std::string&)> _requestAssetDeliveryResult;
    std::function<void(const std::string&)> _onInoutResult;
    // The id returned at registration, needed by the destructor to unregister.
    int receiver_ = 0;
};

} // namespace Quorvel
