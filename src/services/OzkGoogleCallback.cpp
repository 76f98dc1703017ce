/*
 * Receives text messages by method name, turns them into typed results and passes those to stored
 * handlers. The constructor registers Receive with JavaMessages; Receive picks the On... method,
 * which parses the JSON, fills a result struct and calls the handler that Initialize stored.
 * Parsing is done without exceptions, so malformed text ends in a log line or an absent result. A
 * message that comes before Initialize finds an empty handler and goes no further than the log.
 */
#include "services/OzkGoogleCallback.h"

#include "engine/Log.h"
#include "services/JavaBridge.h"
#include "services/QuorvelRecords.h"
#include "services/QuorvelSdk.h"

namespace Quorvel {

namespace {
// Strings come back without quotes and other values as JSON text: "abc" gives abc, 12 gives 12,
// and a nested object gives its serialised form.
std::string textOf(const nlohmann::json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}
} // namespace

OzkGoogleCallback::OzkGoogleCallback() {
    // The registered lambda holds this, so the object must stay at its address until the
    // destructor gives the receiver id back.
    receiver_ = JavaMessages::RegisterReceiver(kObjectName,
                                               [this](const std::string& m, const std::string& t) { Receive(m, t); });
}

OzkGoogleCallback::~OzkGoogleCallback() {
    JavaMessages::UnregisterReceiver(receiver_);
}

void OzkGoogleCallback::Initialize(std::function<void(const std::optional<OzkLoginResult>&)> loginResult,
                                   std::function<void(const OzkAdResult&)> adResult,
                                   std::function<void(const OzkSnapshotResult&)> snapshotResult,
                                   std::function<void(const std::string&)> remoteConfigResult,
                                   std::function<void(const std::string&, const std::string&)> assetResult,
                                   std::function<void(const std::string&)> onInoutResult) {
    // Each call replaces the whole set of handlers; an empty function is allowed, because each
    // handler is tested before it is called.
    _loginResult = std::move(loginResult);
    _adResult = std::move(adResult);
    _snapshotResult = std::move(snapshotResult);
    _remoteConfigResult = std::move(remoteConfigResult);
    _requestAssetDeliveryResult = std::move(assetResult);
    _onInoutResult = std::move(onInoutResult);
}

void OzkGoogleCallback::Receive(const std::string& method, const std::string& text) {
    // Names are compared exactly, including case, so a branch here must match the sender's
    // spelling.
    if (method == "OnLoginSuc")
        OnLoginSuc(text);
    else if (method == "OnAdResult")
        OnAdResult(text);
    else if (method == "OnSnapshotResult")
        OnSnapshotResult(text);
    else if (method == "OnRemoteResult")
        OnRemoteResult(text);
    else if (method == "OnPadResult")
        OnPadResult(text);
    else if (method == "OnInOutResult")
        OnInOutResult(text);
    else
        engine::Log::Warning("[OzkGoogleCallback] unknown message " + method);
}

std::optional<std::string> OzkGoogleCallback::ParseToString(const nlohmann::json& map, const std::string& key) {
    // A value that is not an object and a key holding null both count as absent, so callers can
    // use value_or without checking the shape first.
    if (!map.is_object()) return std::nullopt;
    auto it = map.find(key);
    if (it == map.end() || it->is_null()) return std::nullopt;
    return textOf(*it);
}

int OzkGoogleCallback::ParseToInt(const nlohmann::json& map, const std::string& key) {
    auto s = ParseToString(map, key);
    int64_t v = 0;
    // Going through the text form lets 7 and "7" both give 7. A value outside 32 bits, such as
    // 5000000000, gives 0 instead of being cut down by the cast.
    if (!s || !TryParseInt64(*s, v) || v < INT32_MIN || v > INT32_MAX) return 0;
    return static_cast<int>(v);
}

void OzkGoogleCallback::OnLoginSuc(const std::string& jsonData) {
    // Empty text is reported as a failed login, so the waiting caller still gets an answer.
    if (jsonData.empty()) {
        QuorvelSdk::Log("OnLoginSuc ");
        if (_loginResult) _loginResult(std::nullopt);
        return;
    }
    // With exceptions switched off, bad text yields a discarded value, which is no object and so
    // falls into the branch below.
    const nlohmann::json j = nlohmann::json::parse(jsonData, nullptr, false);
    if (!j.is_object()) {
        // The text may hold a token: only its size is logged.
        QuorvelSdk::Log("OnLoginSuc <" + std::to_string(jsonData.size()) + " bytes, unreadable>");
        engine::Log::Warning("[OzkGoogleCallback] OnLoginSuc: the answer is no JSON object");
        if (_loginResult) _loginResult(std::nullopt);
        return;
    }
    OzkLoginResult r;
    // Missing fields become empty strings; deciding whether an empty or placeholder user id counts
    // as a login is left to the handler.
    r.uid = ParseToString(j, "userId").value_or("");
    r.name = ParseToString(j, "username").value_or("");
    r.token = ParseToString(j, "token").value_or("");
    r.userPic = ParseToString(j, "userpic").value_or("");
    QuorvelSdk::Log("OnLoginSuc userId=" + r.uid + " username=" + r.name + " token=<left out>");
    if (_loginResult) _loginResult(r);
}

void OzkGoogleCallback::OnAdResult(const std::string& jsonData) {
    QuorvelSdk::Log("OnAdResult " + jsonData);
    const nlohmann::json j = nlohmann::json::parse(jsonData, nullptr, false);
    if (!j.is_object()) {
        QuorvelSdk::Log("OnAdResult  error :not a JSON object");
        // Without a readable event there is nothing to pass on, so the handler is not called and
        // pending advert requests stay as they are.
        return;
    }
    OzkAdResult r;
    r.eventType = ParseToString(j, "eventType").value_or("");
    r.adType = ParseToString(j, "adType").value_or("");
    r.adId = ParseToString(j, "adId").value_or("");
    if (_adResult) _adResult(r);
}

void OzkGoogleCallback::OnSnapshotResult(const std::string& jsonData) {
    const nlohmann::json j = nlohmann::json::parse(jsonData, nullptr, false);
    if (!j.is_object()) {
        QuorvelSdk::Log("OnSnapshotResult error: not a JSON object");
        engine::Log::Warning("[OzkGoogleCallback] OnSnapshotResult: the answer is no JSON object");
        return;
    }
    OzkSnapshotResult r;
    r.type = ParseToString(j, "type").value_or("");
    r.code = ParseToString(j, "code").value_or("");
    r.data = ParseToString(j, "data").value_or("");
    // Snapshot data stays out of the log.
    QuorvelSdk::Log("OnSnapshotResult type:" + r.type + " code:" + r.code + " data:<" + std::to_string(r.data.size()) +
                    " bytes>");
    if (_snapshotResult) _snapshotResult(r);
}

void OzkGoogleCallback::OnRemoteResult(const std::string& json) {
    QuorvelSdk::Log("OnRemoteResult " + json);
    // The text is handed over unparsed; its format is the handler's concern.
    if (_remoteConfigResult) _remoteConfigResult(json);
}

void OzkGoogleCallback::OnPadResult(const std::string& json) {
    QuorvelSdk::Log("OnPadResult json: " + json);
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object()) {
        QuorvelSdk::Log("OnPadResult error: not a JSON object");
        return;
    }
    // If data is a nested object the handler gets its JSON text, and a missing code or data
    // arrives as an empty string.
    if (_requestAssetDeliveryResult)
        _requestAssetDeliveryResult(ParseToString(j, "code").value_or(""), ParseToString(j, "data").value_or(""));
}

void OzkGoogleCallback::OnInOutResult(const std::string& ext) {
    QuorvelSdk::Log("OnInOutResult ext: " + ext);
    // A std::exception thrown by the handler is logged and stops here, so it does not travel back
    // into the message dispatch.
    try {
        if (_onInoutResult) _onInoutResult(ext);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("OnInOutResult error: ") + e.what());
    }
}

} // namespace Quorvel
