/*
 * Carries the game's requests to the Android side and brings the answers back to the callers'
 * callbacks. Adverts go out through adBridge() and the other requests through activity(). Some
 * answers are the return value of the call; the rest arrive later through the OzkGoogleCallback
 * made in OnCreate, which calls the On...Result methods here. A pending request is kept as one
 * stored callback per kind, so a newer request replaces the callback of an earlier one. OnCreate
 * must run before activity() is used, because it creates the Java object that activity() calls.
 */
#include "services/OzkGoogleSdk.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "services/QuorvelSdk.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <openssl/evp.h>

namespace Quorvel {

namespace {
void L(const std::string& s) {
    QuorvelSdk::Log("[OzkGoogleSdk] " + s);
}
// For calls made during a run: the text is only put together when the log is on.
template <class F> void LogLazily(F text) {
    if (QuorvelSdk::LOG_MODE) L(text());
}
// The comma expression runs the registration while statics are initialised and then yields true,
// so the factory is known under this name without any explicit call. The name must match the one
// used to look the implementation up.
[[maybe_unused]] const bool kRegistered =
    (QuorvelSdk::RegisterImplementation("Quorvel.OzkGoogleSdk",
                                        [] { return std::unique_ptr<BaseSdk>(std::make_unique<OzkGoogleSdk>()); }),
     true);

// Any value that holds no bool counts as false, which covers the empty value activity() returns
// after a Java error.
bool boolOf(const JavaValue& v) {
    return std::holds_alternative<bool>(v) && std::get<bool>(v);
}
// An answer of another type reads as empty text, so callers handle a failed call and an empty
// answer in the same way.
std::string textOf(const JavaValue& v) {
    return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "";
}
// "%g" drops trailing zeros, so 50.0 prints as 50; its longest output fits well within the 32
// bytes.
std::string percent(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
// Numbers stay numbers, absent values become 1, everything else its text.
nlohmann::json copyBag(const KVItems& items) {
    nlohmann::json j = nlohmann::json::object();
    // A repeated key overwrites the earlier value, so the last one wins. The hand-written payload
    // keeps the same rule through sortedByKey.
    for (const auto& [k, v] : items) {
        if (v.isNull())
            j[k] = 1;
        else if (v.isNumber())
            j[k] = v.ToJson();
        else
            j[k] = v.ToString();
    }
    return j;
}
std::string libraryPayload(std::string_view eventName, const nlohmann::json& data, EventLevel level) {
    // The ordered type keeps eventName, data, level in this order, while the plain json inside
    // data sorts its members by name. Both match what beginPayload and endPayload write.
    nlohmann::ordered_json j;
    j["eventName"] = eventName;
    j["data"] = data;
    j["level"] = static_cast<int>(level);
    return j.dump();
}

// The "track" payload written as the json library writes it, into kept storage: {"eventName":..,"data":{..},
// "level":n} with data's members sorted by name (of equal names the last), absent values 1, numbers as numbers,
// everything else as text. What only the library writes the same way (floating-point numbers, text beyond
// ASCII, very large bags) is left to it: these writers then answer false.
constexpr size_t kSortedAtMost = 32;

// The loop uses unsigned char because a plain char may be signed, and bytes from 0x80 up would
// then compare as negative.
bool asciiOnly(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}
void appendJsonText(std::string& out, std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    static constexpr std::string_view named = "\b\f\n\r\t";
    static constexpr char letters[] = "bfnrt";
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (const size_t k = named.find(static_cast<char>(c)); k != std::string_view::npos) {
            out += '\\';
            out += letters[k];
        } else if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}
template <class T> void appendNumber(std::string& out, T v) {
    // The longest 64-bit integer, with its sign, takes 20 characters, so to_chars cannot run out
    // of room for the integer types passed here.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}
// Entry indices sorted by key (insertion sort: stable, no heap), then only the last of equal keys.
template <class KeyOf> size_t sortedByKey(size_t n, std::array<uint8_t, kSortedAtMost>& order, KeyOf key) {
    // With the keys b, a, b the sort gives the indices 1, 0, 2. The second loop then drops index
    // 0, whose key equals the next one, and leaves 1, 2 with a count of 2. The caller must ensure
    // that n is at most kSortedAtMost.
    for (size_t i = 0; i < n; ++i) {
        size_t j = i;
        // The strict comparison keeps equal keys in their input order, which is what makes the
        // last of a run the latest entry.
        while (j > 0 && key(i) < key(order[j - 1])) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = static_cast<uint8_t>(i);
    }
    size_t kept = 0;
    // Compacting in place works because kept never passes i, so the entries still to be compared
    // have not been overwritten.
    for (size_t i = 0; i < n; ++i)
        if (i + 1 == n || key(order[i]) != key(order[i + 1])) order[kept++] = order[i];
    return kept;
}
// Clearing the string normally keeps its capacity, so a payload written into the same storage
// again seldom needs new memory. The object opened for data is left open for appendMember and is
// closed by endPayload.
void beginPayload(std::string& out, std::string_view eventName) {
    out.clear();
    out += "{\"eventName\":";
    appendJsonText(out, eventName);
    out += ",\"data\":{";
}
void endPayload(std::string& out, EventLevel level) {
    out += "},\"level\":";
    appendNumber(out, static_cast<int>(level));
    out += '}';
}
// The comma goes before each member but the first, so an empty bag still gives a valid {}.
void appendMember(std::string& out, bool first, std::string_view key) {
    if (!first) out += ',';
    appendJsonText(out, key);
    out += ':';
}

// All refusals come before beginPayload, so a false answer leaves out untouched and the caller can
// fill it by the library route. The size check comes first because the arrays below hold
// kSortedAtMost entries and the indices are stored as bytes.
bool writePayload(std::string& out, std::string_view eventName, const KVItems& items, EventLevel level) {
    if (items.size() > kSortedAtMost || !asciiOnly(eventName)) return false;
    std::array<const KVItems::Entry*, kSortedAtMost> entries{};
    size_t n = 0;
    for (const KVItems::Entry& e : items) {
        const KVValue& v = e.second;
        if (!asciiOnly(e.first) || v.is<float>() || v.is<double>() ||
            (v.is<std::string>() && !asciiOnly(v.get<std::string>())))
            return false;
        // Only pointers are kept, so no key or value is copied; the bag must not change until the
        // payload is finished.
        entries[n++] = &e;
    }
    std::array<uint8_t, kSortedAtMost> order{};
    const size_t kept = sortedByKey(n, order, [&](size_t i) { return std::string_view(entries[i]->first); });
    beginPayload(out, eventName);
    for (size_t i = 0; i < kept; ++i) {
        const KVItems::Entry& e = *entries[order[i]];
        appendMember(out, i == 0, e.first);
        const KVValue& v = e.second;
        // The order of cases mirrors copyBag. The last branch reads a string, relying on the
        // checks above having turned floating-point values away; a new kind of value needs its own
        // branch here or a refusal there.
        if (v.isNull())
            out += '1';
        else if (v.is<int32_t>())
            appendNumber(out, v.get<int32_t>());
        else if (v.is<int64_t>())
            appendNumber(out, v.get<int64_t>());
        else if (v.is<bool>())
            out += v.get<bool>() ? "\"True\"" : "\"False\"";
        else
            appendJsonText(out, v.get<std::string>());
    }
    endPayload(out, level);
    return true;
}

// The same writer for entries that are all text: every value is quoted, so a value of 12 is sent
// as "12". The checks again run before anything is written.
bool writePayload(std::string& out, std::string_view eventName, std::span<const KVText> entries, EventLevel level) {
    if (entries.size() > kSortedAtMost || !asciiOnly(eventName)) return false;
    for (const KVText& e : entries)
        if (!asciiOnly(e.key) || !asciiOnly(e.value)) return false;
    std::array<uint8_t, kSortedAtMost> order{};
    const size_t kept = sortedByKey(entries.size(), order, [&](size_t i) { return entries[i].key; });
    beginPayload(out, eventName);
    for (size_t i = 0; i < kept; ++i) {
        const KVText& e = entries[order[i]];
        appendMember(out, i == 0, e.key);
        appendJsonText(out, e.value);
    }
    endPayload(out, level);
    return true;
}

// Restores the flag however the call ends.
struct Building {
    bool& flag;
    bool was;
    // The old value is saved before the flag is set, so nested guards unwind correctly: the inner
    // one puts back true and the outer one false.
    explicit Building(bool& f) : flag(f), was(f) { flag = true; }
    ~Building() { flag = was; }
};
} // namespace

OzkGoogleSdk::~OzkGoogleSdk() = default;

// Creates the Java player object before the receiver, so a handler that calls activity() finds it
// ready. The lambdas hold this, which ties the callback's life to this object's.
void OzkGoogleSdk::OnCreate() {
    L("OnCreate");
    StrellPlayerJava = std::make_unique<AndroidStrellPlayerInstance>();
    L("create (unsdk_callback)");
    callback = std::make_unique<OzkGoogleCallback>();
    callback->Initialize([this](const std::optional<OzkLoginResult>& r) { OnLoginResult(r); },
                         [this](const OzkAdResult& r) { OnAdResult(r); },
                         [this](const OzkSnapshotResult& r) { OnSnapshotResult(r); },
                         [this](const std::string& text) {
                             if (remoteConfigResult) remoteConfigResult(text);
                         },
                         [this](const std::string& code, const std::string& data) { OnFetchPadResult(code, data); },
                         [this](const std::string& ext) { OnInOutResult(ext); });
    // These are addresses of shared handlers owned elsewhere. OnAdResult later compares the
    // pointers to tell which kind of advert an event belongs to.
    bannerInvoker = &QuorvelADListener::BannerHandler();
    intersInvoker = &QuorvelADListener::InterHandler();
    videoInvoker = &QuorvelADListener::VideoHandler();
    bigNativeInvoker = &QuorvelADListener::BigNativeHandler();
    L("OnCreate Done!");
}

// The bridge is made at the first advert call instead of in OnCreate, so code here should reach it
// through this method and not through the member.
OzkAdBridge& OzkGoogleSdk::adBridge() {
    if (!ozkAdBridge) ozkAdBridge = std::make_unique<OzkAdBridge>();
    return *ozkAdBridge;
}

// Makes one call on the Java player and turns a JavaException into a log line. Callers therefore
// cannot tell a failed call from one without a result: both give an empty value, which boolOf
// reads as false and textOf as empty text.
JavaValue OzkGoogleSdk::activity(std::string_view method, std::initializer_list<JavaArg> args, bool returns) {
    try {
        const JavaArgs list(args.begin(), args.size());
        if (returns) return StrellPlayerJava->CallReturn(method, list);
        StrellPlayerJava->Call(method, list);
    } catch (const JavaException& e) {
        engine::Log::Error("[OzkGoogleSdk] Java error in " + std::string(method) + ": " + e.what());
    }
    return {};
}

// There is nothing to wait for: success is called before the method returns, and the second action
// is ignored.
void OzkGoogleSdk::InitSdk(Action success, Action) {
    L("InitSdk");
    if (success) success();
}

// The flag and the callbacks are stored before the call goes out, so an answer finds them in
// place. Login sends the same Java request, and the flags tell OnLoginResult which of the two
// callers is waiting.
void OzkGoogleSdk::LoginGoogle(ActionOf<std::string, std::string> success, Action fail) {
    L("LoginGoogle");
    isCallGoogleLogin = true;
    loginGoogleSuccess = std::move(success);
    loginGoogleFail = std::move(fail);
    activity("login");
}

// Can be pending together with LoginGoogle; a single answer then settles both. This path does not
// look at the user id and does not store it.
void OzkGoogleSdk::Login(Action success, Action fail) {
    L("Login");
    isCallLogin = true;
    loginSuccess = std::move(success);
    loginFail = std::move(fail);
    activity("login");
}

// Adverts.

void OzkGoogleSdk::finishVideo(bool rewarded) {
    // One answer per request: a second reward, or a close after the reward, pays nothing more.
    auto action = std::move(onVideoDelegate);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. This
    // happens before the action runs, so an action that starts another video does not have its new
    // callback wiped.
    onVideoDelegate = nullptr;
    videoRequested = false;
    if (action) action(rewarded);
}

void OzkGoogleSdk::ShowVideo(const std::string& sceneName, Action success, Action fail) {
    L("ShowVideo sceneName:" + sceneName);
    // Folds the two actions into one delegate, so that reward, close and failure events all settle
    // the request through finishVideo.
    onVideoDelegate = [success, fail](bool rewarded) {
        if (rewarded) {
            if (success) success();
        } else if (fail) {
            fail();
        }
    };
    // Marks the request as waiting to be shown. The show event clears the mark, and a failure
    // event answers the caller only while it is set.
    videoRequested = true;
    videoRewardFag = false;
    // If the bridge call fails, the request is settled at once as not rewarded.
    if (!adBridge().Call("showRewardAd", {sceneName})) finishVideo(false);
}

bool OzkGoogleSdk::HasVideo() {
    L("HasVideo");
    return adBridge().CallReturnBool("isRewardFlag");
}
bool OzkGoogleSdk::HasInters() {
    L("HasInters");
    return adBridge().CallReturnBool("isIntersFlag");
}
void OzkGoogleSdk::ShowInters(const std::string& sceneName, Action onClose) {
    L("ShowInters sceneName:" + sceneName);
    // Drops the show action left by an earlier ShowInterstitial, which would otherwise run when
    // this advert appears.
    intersShowDelegate = nullptr;
    intersCloseDelegate = std::move(onClose);
    adBridge().Call("showInterstitialAd", {sceneName});
}
void OzkGoogleSdk::ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose) {
    L("ShowInterstitial sceneName:" + sceneName);
    // Both actions are stored before the request: the show action is used up by the show event,
    // and the close action is called from the close event.
    intersShowDelegate = std::move(onShow);
    intersCloseDelegate = std::move(onClose);
    adBridge().Call("showInterstitialAd", {sceneName});
}
void OzkGoogleSdk::ShowBanner(BannerType bannerType) {
    // The banner type is only logged; the Java call takes no argument.
    L("ShowBanner " + std::string(engine::EnumToString(bannerType)));
    adBridge().Call("showBannerAd");
}
void OzkGoogleSdk::HideBanner() {
    L("HideBanner");
    adBridge().Call("hideBannerAd");
}
bool OzkGoogleSdk::HasBigNative() {
    L("HasBigNative");
    // Asks for the same flag as HasNative, and the matching show and hide methods also share their
    // Java calls, so the two sets of methods control one advert.
    return adBridge().CallReturnBool("isNativeFlag");
}
void OzkGoogleSdk::HideBigNative() {
    L("HideBigNative");
    adBridge().Call("hideNativeAd");
}
void OzkGoogleSdk::ShowBigNative(const std::string& scene) {
    L("ShowBigNative " + scene);
    adBridge().Call("showNativeAd", {scene});
}
bool OzkGoogleSdk::HasNative() {
    L("HasNative");
    return adBridge().CallReturnBool("isNativeFlag");
}
void OzkGoogleSdk::ShowNativeAd(const std::string& scene) {
    L("ShowNativeAd " + scene);
    adBridge().Call("showNativeAd", {scene});
}
void OzkGoogleSdk::ShowNativeAd(const std::string& scene, Action onClose) {
    L("ShowNativeAd " + scene);
    // Called from OnAdResult when an advert of the native type closes.
    nativeCloseDelegate = std::move(onClose);
    adBridge().Call("showNativeAd", {scene});
}
void OzkGoogleSdk::HideNative() {
    L("HideNative");
    adBridge().Call("hideNativeAd");
}
bool OzkGoogleSdk::GetTemplateAdFlag() {
    L("GetTemplateAdFlag");
    return adBridge().CallReturnBool("isTemplateFlag");
}
void OzkGoogleSdk::ShowTemplateAd(const std::string& scene) {
    L("ShowTemplateAd " + scene);
    adBridge().Call("showTemplateAd", {scene});
}
void OzkGoogleSdk::HideTemplateAd() {
    L("HideTemplateAd");
    adBridge().Call("hideTemplateAd");
}
bool OzkGoogleSdk::GetPatchAdFlag() {
    L("GetPatchAdFlag");
    return adBridge().CallReturnBool("getPatchFlag");
}
void OzkGoogleSdk::ShowPatchAd(const std::string& scene, PatchAdType type, float x, float y, float w, float h) {
    // Changes from fractions of the screen with a top-left origin to percentages with a
    // bottom-left origin. With x 0.1, y 0.2, w 0.5, h 0.3 this gives X 10, Y (1 - 0.5) * 100 = 50,
    // W 50 and H 30. The position is clamped to 0..100, but the width and height are passed on as
    // given.
    const float X = std::clamp(x, 0.0f, 1.0f) * 100;
    const float Y = std::clamp(1 - (y + h), 0.0f, 1.0f) * 100;
    const float W = w * 100, H = h * 100;
    L("ShowPatchAd 游戏端左上角位置：(" + percent(x) + "," + percent(y) + ") --> SDK端左下角位置(" + percent(X) + "%," +
      percent(Y) + "%)");
    nlohmann::ordered_json j;
    j["sceneId"] = scene;
    j["type"] = static_cast<int>(type);
    j["width"] = W;
    j["height"] = H;
    j["posx"] = X;
    j["posy"] = Y;
    adBridge().Call("showPatchAd", {j.dump()});
}
void OzkGoogleSdk::HidePatchAd() {
    L("HidePatchAd");
    adBridge().Call("hidePatchAd");
}
void OzkGoogleSdk::ShowRewardInters(const std::string& sceneName, Action success, Action fail) {
    L("ShowRewardInters " + sceneName);
    // Same folding as in ShowVideo, but with a delegate and a reward flag of its own, so both
    // kinds of request can be told apart in OnAdResult.
    onRewardIntersDelegate = [success, fail](bool rewarded) {
        if (rewarded) {
            if (success) success();
        } else if (fail) {
            fail();
        }
    };
    // Each request starts without a reward, so an earlier video's reward cannot stand in for this one.
    intersRewardFag = false;
    // When the call cannot be made, the delegate is taken out of the member first and then told
    // that there is no reward, so it cannot be answered a second time.
    if (!adBridge().Call("showRewardInterstitialAd", {sceneName})) {
        auto a = std::move(onRewardIntersDelegate);
        onRewardIntersDelegate = nullptr;
        if (a) a(false);
    }
}
bool OzkGoogleSdk::HasRewardInters() {
    L("HasRewardInters");
    return adBridge().CallReturnBool("isRewardIntersFlag");
}

// Handles one advert event: first the reward, then the choice of listener by advert type, then the
// event itself. Besides telling the listener, it settles the stored callbacks. An event name that
// matches no branch, or a type without a listener, is passed over.
void OzkGoogleSdk::OnAdResult(const OzkAdResult& r) {
    L("OnAdResult：adtype:" + r.adType + ",eventType:" + r.eventType + ",scene:" + r.adId);
    const bool video = r.adType == OzkAdResult::AD_TYPE_VIDEO;
    // A reward event of the video type settles both the video request and the reward interstitial
    // request, whichever is pending. The flags remember it for the close event that follows.
    if (video && r.eventType == OzkAdResult::AD_EVENT_REWARDED) {
        videoRewardFag = true;
        finishVideo(true);
        intersRewardFag = true;
        auto a = std::move(onRewardIntersDelegate);
        onRewardIntersDelegate = nullptr;
        if (a) a(true);
    }
    // Stays null for types such as splash or template, so each use below tests it first.
    IADResultHandlerInvoker* invoker = nullptr;
    if (r.adType == OzkAdResult::AD_TYPE_BANNER)
        invoker = bannerInvoker;
    else if (r.adType == OzkAdResult::AD_TYPE_INTERS)
        invoker = intersInvoker;
    else if (video)
        invoker = videoInvoker;
    else if (r.adType == OzkAdResult::AD_TYPE_NATIVE)
        invoker = bigNativeInvoker;

    if (r.eventType == OzkAdResult::AD_EVENT_SHOWED) {
        if (video) {
            // A new showing starts without a reward. Once the advert is on screen, the close event
            // becomes responsible for the answer, so a later failure event no longer gives one.
            videoRewardFag = false;
            videoRequested = false;
        }
        if (r.adType == OzkAdResult::AD_TYPE_INTERS) {
            // Taken out before the call, so the action runs once per request and may itself ask
            // for another interstitial.
            Action show = std::move(intersShowDelegate);
            intersShowDelegate = nullptr;
            if (show) show();
        }
        if (invoker) invoker->InvokeOnShowSuccess();
    } else if (r.eventType == OzkAdResult::AD_EVENT_CLOSED) {
        // The extra null test matters because an advert type without a listener would otherwise
        // equal a listener pointer that is null.
        if (invoker == videoInvoker && invoker) {
            // A close without a reward means the viewer left early, and the caller is told false.
            // After a reward the callback has already been answered, so nothing is left to do.
            if (!videoRewardFag) finishVideo(false);
            // The reward interstitial request is settled by the same close event, under its own
            // flag.
            if (!intersRewardFag) {
                auto a = std::move(onRewardIntersDelegate);
                onRewardIntersDelegate = nullptr;
                if (a) a(false);
            }
        } else if (invoker == intersInvoker && invoker) {
            if (intersCloseDelegate) intersCloseDelegate();
            L(std::string("插页关闭回调") + (intersCloseDelegate ? "False" : "True"));
        } else if (invoker == bigNativeInvoker && invoker) {
            if (nativeCloseDelegate) nativeCloseDelegate();
            L(std::string("原生关闭回调") + (nativeCloseDelegate ? "False" : "True"));
        }
        if (invoker) invoker->InvokeOnAdClosed();
    } else if (r.eventType == OzkAdResult::AD_EVENT_CLICK) {
        // Clicks are passed on for interstitials and videos only; banner and native clicks stop
        // here.
        if (invoker && (invoker == intersInvoker || invoker == videoInvoker)) invoker->InvokeOnAdClicked();
    } else if (r.eventType == OzkAdResult::AD_EVENT_FAILED) {
        // A video asked for and never shown would leave its caller waiting: it fails, once.
        if (video && videoRequested) finishVideo(false);
    }
}

// Sign-in and the rest.

std::string OzkGoogleSdk::GetSDKUserID() {
    // Empty until a LoginGoogle answer carries an accepted id. A plain Login does not change it.
    L("GetSDKUserID");
    return hasUserId ? userId : "";
}
std::string OzkGoogleSdk::GetSdkUID() {
    return GetSDKUserID();
}
std::string OzkGoogleSdk::GetSDKUserPicUrl() {
    return userPicUrl;
}
void OzkGoogleSdk::OpenReview() {
    OpenStore("");
}
void OzkGoogleSdk::OpenNativeReview() {
    L("OpenNativeReview");
    activity("showReviewAlert");
}
void OzkGoogleSdk::OpenStore(const std::string& pkm) {
    L("OpenStore " + pkm);
    activity("startAppStore", {pkm});
}

// Builds the JSON payload for one event and sends it. The fast writer is tried first, and the json
// library takes over when it refuses, so the text has the same form either way. Most calls reuse
// trackPayload and so avoid building a new string.
void OzkGoogleSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
    LogLazily([&] {
        return "Track，eventName:" + eventName + ",items:" + copyBag(items).dump() +
               ",level:" + std::to_string(static_cast<int>(level));
    });
    // An event sent while one is being sent (a logged error reported from inside the call) has its own text.
    std::string nested;
    // The choice is made before the guard sets the flag. Made afterwards, it would find the flag
    // set and select nested every time.
    std::string& payload = buildingTrack ? nested : trackPayload;
    const Building building(buildingTrack);
    if (!writePayload(payload, eventName, items, level)) payload = libraryPayload(eventName, copyBag(items), level);
    // The argument is only a view of the payload, so the string must stay unchanged until the call
    // returns. This is why an event sent from inside it needs separate storage.
    activity("track", {std::string_view(payload)});
}

// The same as Track for entries that are already text views, which spares making a KVItems when
// the fast writer accepts them.
void OzkGoogleSdk::TrackTexts(std::string_view eventName, std::span<const KVText> entries, EventLevel level) {
    std::string nested;
    std::string& payload = buildingTrack ? nested : trackPayload;
    const Building building(buildingTrack);
    if (!writePayload(payload, eventName, entries, level)) {
        // The flag is still set here, so Track builds its text in a string of its own. It also
        // writes the log line, which is why this path returns before the one below.
        Track(std::string(eventName), ItemsOf(entries), level);
        return;
    }
    LogLazily([&] {
        return "Track，eventName:" + std::string(eventName) + ",items:" + copyBag(ItemsOf(entries)).dump() +
               ",level:" + std::to_string(static_cast<int>(level));
    });
    activity("track", {std::string_view(payload)});
}

void OzkGoogleSdk::TrackUserProperty(const KVItems& items) {
    // Uses the library route in all cases, so the rules of copyBag apply: absent values become 1
    // and the last of equal keys wins.
    const nlohmann::json data = copyBag(items);
    L("TrackUserProperty " + data.dump());
    activity("trackUserSet", {data.dump()});
}

// Compares without regard to case, so "wifi" and "WiFi" both give WIFI. Any other text, including
// the empty text left by a failed call, gives UnKnown.
NetworkType OzkGoogleSdk::ParseNetworkType(const std::string& answer) {
    std::string up = answer;
    // toupper is only defined for unsigned char values and EOF, hence the parameter type.
    std::transform(up.begin(), up.end(), up.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (up == "WIFI") return NetworkType::WIFI;
    if (up == "5G") return NetworkType::_5G;
    if (up == "4G") return NetworkType::_4G;
    if (up == "3G") return NetworkType::_3G;
    if (up == "2G") return NetworkType::_2G;
    if (up == "NO") return NetworkType::NO;
    return NetworkType::UnKnown;
}

NetworkType OzkGoogleSdk::GetNetworkType() {
    L("GetNetworkType");
    return ParseNetworkType(textOf(activity("getNetworkType", {}, true)));
}

void OzkGoogleSdk::RequestRemoteConfig(ActionOf<std::string> cb) {
    L("RequestRemoteConfig");
    // Stored before the request; the lambda set up in OnCreate calls it with the unparsed text
    // when the answer arrives.
    remoteConfigResult = std::move(cb);
    activity("reqRemoteConfig");
}
void OzkGoogleSdk::ShowPrivacy() {
    L("ShowPrivacy");
    activity("showPrivacyOptions");
}
bool OzkGoogleSdk::IsEURegion() {
    L("IsEURegion");
    return boolOf(activity("isEURegion", {}, true));
}
bool OzkGoogleSdk::IsSupportPrivacyBtn() {
    // The privacy button follows the region answer, so each call asks the Java side again.
    return IsEURegion();
}
void OzkGoogleSdk::OpenWifiSettings() {
    L("OpenWifiSettings");
    activity("openWifiSettings");
}
void OzkGoogleSdk::OpenPhoneSettings() {
    L("OpenPhoneSettings");
    activity("openPhoneSettings");
}
void OzkGoogleSdk::PhoneVibrate(std::string_view type) {
    LogLazily([&] { return "PhoneVibrate " + std::string(type); });
    activity("phoneVibrate", {type});
}

DeviceInfo OzkGoogleSdk::GetDeviceInfo() {
    L("GetDeviceInfo");
    DeviceInfo d;
    const std::string text = textOf(activity("getDeviceInfo", {}, true));
    // An empty answer makes parse throw as well, so a failed Java call and malformed text both end
    // in the catch block.
    try {
        d = nlohmann::json::parse(text).get<DeviceInfo>();
        // Copies the parsed id into the second field, so readers of either spelling see the same
        // value.
        d.GAID = d.gaid;
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("[OzkGoogleSdk] GetDeviceInfo: ") + e.what());
        // Starts again from a default value, so callers do not see a half-filled result.
        d = DeviceInfo();
    }
    return d;
}

// The answer comes back as a snapshot message of type "login", while IsAuthenticatedGooglePlayGame
// is answered by type "auth". Each has its own callback, so the two requests may overlap.
void OzkGoogleSdk::LoginGooglePlayGame(ActionOf<const LoginGooglePlayGameResult&> cb) {
    L("LoginGooglePlayGame");
    loginGooglePlayGameCallback = std::move(cb);
    activity("loginGooglePlayGame");
}
void OzkGoogleSdk::IsAuthenticatedGooglePlayGame(ActionOf<const LoginGooglePlayGameResult&> cb) {
    L("IsAuthenticatedGooglePlayGame");
    authLoginGooglePlayGameCallback = std::move(cb);
    activity("isAuthenticatedGooglePlayGame");
}
void OzkGoogleSdk::LoadSnapshot(ActionOf<const LoadSnapshotResult&> cb) {
    L("LoadSnapshot");
    loadSnapshotCallback = std::move(cb);
    activity("loadSnapshot");
}
void OzkGoogleSdk::SaveSnapshot(const std::string& data, ActionOf<const SaveSnapshotResult&> cb) {
    // Only the size of the saved data is logged, in line with how the loaded data is treated.
    L("SaveSnapshot <" + std::to_string(data.size()) + " bytes>");
    saveSnapshotCallback = std::move(cb);
    activity("saveSnapshot", {data});
}
void OzkGoogleSdk::SubmitScore(const std::string& leaderboardId, int64_t score) {
    L("SubmitScore " + leaderboardId + " " + std::to_string(score));
    // The 64-bit score crosses to Java as decimal text, so the receiving method must take a
    // string.
    activity("submitScore", {leaderboardId, std::to_string(score)});
}
void OzkGoogleSdk::ShowLeaderboard(const std::string& leaderboardId) {
    L("ShowLeaderboard " + leaderboardId);
    activity("showLeaderboard", {leaderboardId});
}
void OzkGoogleSdk::LoadCurrentPlayerLeaderboardScore(const std::string& id, LeaderboardTimeSpan span,
                                                     LeaderboardCollection collection,
                                                     ActionOf<const CurrentPlayerLeaderboardScoreLoadResult&> cb) {
    L("LoadCurrentPlayerLeaderboardScore " + id);
    currentPlayerLeaderboardScoreLoadCallback = std::move(cb);
    // The enum values are sent as 32-bit integers, so their numeric values are part of the
    // agreement with the Java side.
    activity("loadCurrentPlayerLeaderboardScore", {id, static_cast<int32_t>(span), static_cast<int32_t>(collection)});
}
void OzkGoogleSdk::LoadTopScores(const std::string& id, LeaderboardTimeSpan span, LeaderboardCollection collection,
                                 int maxResults, bool forceReload, ActionOf<const TopScoresLoadResult&> cb) {
    L("LoadTopScores " + id);
    topScoresLoadCallback = std::move(cb);
    // The arguments are matched by position and type, so their order and the casts must fit the
    // Java method.
    activity("loadTopScores", {id, static_cast<int32_t>(span), static_cast<int32_t>(collection),
                               static_cast<int32_t>(maxResults), forceReload});
}
void OzkGoogleSdk::ShowAchievements() {
    activity("showAchievements");
}
void OzkGoogleSdk::UnlockAchievement(const std::string& id) {
    activity("unlockAchievement", {id});
}
void OzkGoogleSdk::IncrementAchievement(const std::string& id, int value) {
    activity("incrementAchievement", {id, static_cast<int32_t>(value)});
}
bool OzkGoogleSdk::IsRequirePushPermission() {
    return boolOf(activity("isPushPermission", {}, true));
}
void OzkGoogleSdk::OpenPush() {
    activity("openPush");
}
std::string OzkGoogleSdk::GetPushRewardMessage(const std::string& key) {
    return textOf(activity("getRewardMessage", {key}, true));
}
std::string OzkGoogleSdk::GetCrossRewardMessage(const std::string& key) {
    return GetPushRewardMessage(key);
}

// Asks for a JSON array of games and converts it entry by entry. Empty text or text that is no
// array gives an empty list.
std::vector<CrossInfo> OzkGoogleSdk::GetCrossList(const std::string& type, int count) {
    const std::string text = textOf(activity("getCrossList", {type, static_cast<int32_t>(count)}, true));
    L("GetCrossList type=" + type + ", count=" + std::to_string(count) + ", list=" + text);
    std::vector<CrossInfo> out;
    if (text.empty()) return out;
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_array()) return out;
    for (const auto& e : j) {
        // One entry that is no object discards the whole list, including the entries already read.
        if (!e.is_object()) return {};
        CrossInfo c;
        c.type = OzkGoogleCallback::ParseToString(e, "game_type").value_or("");
        c.name = OzkGoogleCallback::ParseToString(e, "game_name").value_or("");
        c.package = OzkGoogleCallback::ParseToString(e, "game_package").value_or("");
        c.pic = OzkGoogleCallback::ParseToString(e, "game_pic").value_or("");
        c.desc = OzkGoogleCallback::ParseToString(e, "game_text").value_or("");
        // Only the value 1 counts as installed, given as a number or as text; a missing or
        // unreadable value reads as 0 and so as not installed.
        c.isInstall = OzkGoogleCallback::ParseToInt(e, "game_install") == 1;
        c.weight = OzkGoogleCallback::ParseToInt(e, "game_weight");
        out.push_back(c);
    }
    L("返回的crossList为 " + nlohmann::json(out).dump());
    return out;
}

void OzkGoogleSdk::CrossAction(CrossActionType action, const CrossInfo& crossInfo, const std::string& sceneId) {
    L("CrossAction action=" + std::string(action == CrossActionType::Click ? "click" : "show"));
    // Both package and type are required; without either one the action is logged and dropped
    // before it reaches Java.
    if (crossInfo.package.empty()) {
        L("crossInfo.package is empty");
        return;
    }
    if (crossInfo.type.empty()) {
        L("crossInfo.type is empty");
        return;
    }
    activity("crossAction", {std::string(action == CrossActionType::Click ? "click" : "show"), crossInfo.package,
                             crossInfo.type, sceneId});
}
bool OzkGoogleSdk::IsAvailableNewVersion() {
    // Any non-empty answer counts as an available update; a failed call reads as empty and
    // therefore as none.
    return !textOf(activity("getUpdateInfo", {}, true)).empty();
}
void OzkGoogleSdk::StartUpdateNewVersion() {
    activity("startUpdate");
}
void OzkGoogleSdk::SetInOutCallback(ActionOf<std::string> cb) {
    inOutCallback = std::move(cb);
}

std::string PlayAssetDeliveryPaths::RuntimePathRoot() {
    return engine::Files::UserDataPath() + "/pad_assets";
}

// Gives each pack one spelling, so the same pack is addressed whichever way the caller writes it.
// " PAD_Level 1" loses its spaces and capitals to become pad_level1, then the prefix is stripped
// and added again, giving pad_level1. Normalising a result a second time changes nothing. Empty
// input stays empty and gets no prefix.
std::string OzkGoogleSdk::NormalizePackName(const std::string& packName) {
    if (packName.empty()) return "";
    std::string n;
    for (char c : packName)
        if (!std::isspace(static_cast<unsigned char>(c)))
            n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A loop, so that a doubled prefix such as pad_pad_x also ends up as pad_x.
    while (n.rfind("pad_", 0) == 0)
        n.erase(0, 4);
    return "pad_" + n;
}

void OzkGoogleSdk::RequestAssetDelivery(const std::string& packName, ActionOf<std::string, std::string> action) {
    const std::string name = NormalizePackName(packName);
    L("RequestAssetDelivery " + name);
    // One slot serves all packs: the callback is called for each delivery message, whatever its
    // pack, until another request replaces it.
    requestAssetDeliveryResult = std::move(action);
    activity("requestAssetDelivery", {name});
}

std::string OzkGoogleSdk::GetAssetPath(const std::string& packName) {
    return textOf(activity("getAssetPath", {NormalizePackName(packName)}, true));
}

void OzkGoogleSdk::RemovePack(const std::string& packName) {
    activity("removePack", {NormalizePackName(packName)});
}

void OzkGoogleSdk::CancelPack(const std::string& packName) {
    activity("cancelPack", {NormalizePackName(packName)});
}

// Handles a delivery message. For code "4" it finds the pack name in data and copies the pack's
// files into the runtime folder; the stored callback then gets the original code and data in every
// case.
void OzkGoogleSdk::OnFetchPadResult(const std::string& code, const std::string& data) {
    L("OnFetchPadResult code=" + code + ", data=" + data);
    if (code == "4") {
        L("[PAD][data]" + data);
        std::string flat;
        // The data is handled as a list of key=value pairs, not as JSON. "{packName=pad_x,
        // size=5}" becomes "packName=pad_x,size=5".
        for (char c : data)
            if (c != '{' && c != '}' && !std::isspace(static_cast<unsigned char>(c))) flat += c;
        std::string name;
        size_t start = 0;
        while (start <= flat.size()) {
            size_t comma = flat.find(',', start);
            // The last part has no comma after it, so the end of the text stands in for one; start
            // then moves past the end and the loop stops.
            if (comma == std::string::npos) comma = flat.size();
            const std::string part = flat.substr(start, comma - start);
            if (part.rfind("packName=", 0) == 0) {
                // Skips the 9 characters of "packName=", leaving pad_x in the example above.
                name = part.substr(9);
                break;
            }
            start = comma + 1;
        }
        if (name.empty()) {
            engine::Log::Warning("[OzkGoogleSdk] OnFetchPadResult: no packName in the answer");
        } else {
            L("[PAD][packName]" + name);
            // The copy is finished before the callback below runs, so the caller can look for the
            // files in the runtime folder. It runs on the calling thread and takes as long as the
            // pack is large.
            CopyFolderIfNoExistsOrMD5NoMatch(GetAssetPath(name), PlayAssetDeliveryPaths::RuntimePathRoot());
        }
    }
    if (requestAssetDeliveryResult) requestAssetDeliveryResult(code, data);
}

namespace {
// Computes the MD5 of a file in blocks of 64 KB, so memory use does not grow with the file.
// Returns false if the file cannot be opened or read or the digest fails; out and len are
// meaningful only after true.
bool md5Of(const std::string& path, unsigned char out[EVP_MAX_MD_SIZE], unsigned& len) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (!ctx) return false;
    bool ok = EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1;
    char buf[65536];
    while (ok && in) {
        in.read(buf, sizeof buf);
        // The last read usually hits the end of the file and sets the fail state, yet it still
        // delivers gcount bytes, which must be hashed before the loop condition ends the loop.
        if (in.gcount() > 0) ok = EVP_DigestUpdate(ctx, buf, static_cast<size_t>(in.gcount())) == 1;
    }
    ok = ok && !in.bad() && EVP_DigestFinal_ex(ctx, out, &len) == 1;
    // Reached on success and on failure alike, so the context is freed whatever happened above.
    EVP_MD_CTX_free(ctx);
    return ok;
}
std::string forwardSlashes(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}
} // namespace

// True only if both files can be read and their digests are equal. A missing target or any read
// error counts as a mismatch, which makes the caller copy the file again.
bool OzkGoogleSdk::PadFileIsMatch(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (!std::filesystem::exists(b, ec)) return false;
    unsigned char da[EVP_MAX_MD_SIZE], db[EVP_MAX_MD_SIZE];
    unsigned la = 0, lb = 0;
    if (!md5Of(a, da, la) || !md5Of(b, db, lb)) return false;
    return la == lb && std::equal(da, da + la, db);
}

// Brings the files below the pack's assets folder into the target folder and skips those whose
// content is already the same. Target files that the pack does not contain are left alone.
void OzkGoogleSdk::CopyFolderIfNoExistsOrMD5NoMatch(const std::string& from, const std::string& to) {
    L("[PAD][CopyFolderIfNoExistsOrMD5NoMatch]" + from + " " + to);
    namespace fs = std::filesystem;
    std::error_code ec;
    // An empty path, as GetAssetPath gives when Java has no answer, or one that is no folder ends
    // the copy here.
    if (from.empty() || !fs::is_directory(from, ec)) return;
    const std::string prefix = forwardSlashes(from) + "/assets";
    // The error_code forms keep the walk from throwing; if the folder cannot be read further, the
    // loop simply ends.
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string source = forwardSlashes(it->path().string());
        // Only what lies below the pack's assets folder has a place in the target (anything else would be
        // copied onto itself).
        if (source.rfind(prefix + "/", 0) != 0) continue;
        // The part after the prefix keeps its leading slash: /p/assets/ui/a.png becomes to +
        // "/ui/a.png", so the subfolders are preserved.
        const std::string target = to + source.substr(prefix.size());
        if (PadFileIsMatch(source, target)) {
            L("[PAD][文件一致，跳过复制]from：" + source + " to:" + target);
            continue;
        }
        fs::create_directories(fs::path(target).parent_path(), ec);
        // This call sets ec anew, so a folder that could not be created shows up as a failed copy
        // of the file.
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
        if (ec)
            engine::Log::Warning("[OzkGoogleSdk] could not copy " + source + ": " + ec.message());
        else
            L("[PAD][复制文件]从 " + source + " 到 " + target);
        // A failed file is logged and the walk goes on with the next one.
        ec.clear();
    }
}

// Settles whichever of LoginGoogle and Login are waiting with a single answer. Each flag is
// cleared before its callback runs, so an answer that nobody asked for calls nothing.
void OzkGoogleSdk::OnLoginResult(const std::optional<OzkLoginResult>& result) {
    L(std::string("OnLoginResult...") + (result ? result->uid : "null"));
    if (result) {
        if (isCallGoogleLogin) {
            isCallGoogleLogin = false;
            const std::string& id = result->uid;
            // For LoginGoogle an empty id and the texts "test" and "null" count as failure
            // although a result arrived. Login below accepts any result.
            if (!id.empty() && id != "test" && id != "null") {
                userId = id;
                hasUserId = true;
                userPicUrl = result->userPic;
                L("google login success uid=" + id + ", name=" + result->name);
                // The id and picture are stored before the callback, so it can already read them
                // through the getters. An empty name is replaced by the id.
                if (loginGoogleSuccess) loginGoogleSuccess(id, result->name.empty() ? id : result->name);
            } else {
                L("google login fail1");
                if (loginGoogleFail) loginGoogleFail();
            }
        }
        if (isCallLogin) {
            isCallLogin = false;
            L("login success");
            if (loginSuccess) loginSuccess();
        }
        return;
    }
    if (isCallGoogleLogin) {
        isCallGoogleLogin = false;
        L("google login fail");
        if (loginGoogleFail) loginGoogleFail();
    }
    if (isCallLogin) {
        isCallLogin = false;
        L("login fail");
        if (loginFail) loginFail();
    }
}

// Routes an answer by its type to the callback of the matching request. The code arrives as text,
// and each branch has a fallback for one that cannot be read, so a waiting caller gets a failure
// and not silence.
void OzkGoogleSdk::OnSnapshotResult(const OzkSnapshotResult& r) {
    L("OnSnapshotResult type:" + r.type + " ,code:" + r.code + " ,data:<" + std::to_string(r.data.size()) + " bytes>");
    int64_t code64 = 0;
    const bool codeOk = TryParseInt64(r.code, code64);
    const auto code = static_cast<GooglePlayGameCode>(code64);
    // Shared by the two sign-in answers, which differ only in the code that means success and the
    // one reported on error. On success data is a JSON player; on any other code it is the failure
    // message.
    auto player = [&](LoginGooglePlayGameResult& out, GooglePlayGameCode pass, GooglePlayGameCode onError) {
        out.code = code;
        if (!codeOk) {
            out.code = onError;
            return;
        }
        if (code == pass) {
            const nlohmann::json j = nlohmann::json::parse(r.data, nullptr, false);
            if (!j.is_object()) {
                // Replaces the whole result, because out.code already holds the success code at
                // this point.
                out = LoginGooglePlayGameResult{onError, "", "", "", "unreadable player"};
                return;
            }
            out.playerId = OzkGoogleCallback::ParseToString(j, "player_id").value_or("");
            out.playerName = OzkGoogleCallback::ParseToString(j, "player_name").value_or("");
            out.playerIcon = OzkGoogleCallback::ParseToString(j, "player_icon").value_or("");
        } else {
            out.failMsg = r.data;
        }
    };
    if (r.type == OzkSnapshotResult::TYPE_AUTH) {
        LoginGooglePlayGameResult out;
        player(out, GooglePlayGameCode::LoginAuthPass, GooglePlayGameCode::LoginAuthFailed);
        if (authLoginGooglePlayGameCallback) authLoginGooglePlayGameCallback(out);
    } else if (r.type == OzkSnapshotResult::TYPE_LOGIN) {
        LoginGooglePlayGameResult out;
        player(out, GooglePlayGameCode::LoginPass, GooglePlayGameCode::LoginNot);
        if (loginGooglePlayGameCallback) loginGooglePlayGameCallback(out);
    } else if (r.type == OzkSnapshotResult::TYPE_LOAD) {
        LoadSnapshotResult out;
        // The data text is the snapshot only when the load completed; otherwise it goes into the
        // message field, so a failure text cannot be taken for saved data.
        if (!codeOk)
            out = {GooglePlayGameCode::LoginNot, "unreadable code", ""};
        else if (code == GooglePlayGameCode::LoadCompleted)
            out = {code, "", r.data};
        else
            out = {code, r.data, ""};
        if (loadSnapshotCallback) loadSnapshotCallback(out);
    } else if (r.type == OzkSnapshotResult::TYPE_SAVE) {
        SaveSnapshotResult out;
        if (!codeOk)
            out = {GooglePlayGameCode::LoginNot, "unreadable code"};
        else
            out = {code, code == GooglePlayGameCode::SaveCompleted ? "" : r.data};
        if (saveSnapshotCallback) saveSnapshotCallback(out);
    } else if (r.type == OzkSnapshotResult::TYPE_SCORE) {
        CurrentPlayerLeaderboardScoreLoadResult out;
        try {
            out = nlohmann::json::parse(r.data).get<CurrentPlayerLeaderboardScoreLoadResult>();
            if (codeOk) out.code = code;
        } catch (const std::exception& e) {
            out = CurrentPlayerLeaderboardScoreLoadResult();
            out.code = GooglePlayGameCode::CurrentPlayerLeaderboardScoreLoadFailed;
            out.failMsg = e.what();
        }
        if (currentPlayerLeaderboardScoreLoadCallback) currentPlayerLeaderboardScoreLoadCallback(out);
    } else if (r.type == OzkSnapshotResult::TYPE_TOP_SCORES) {
        TopScoresLoadResult out;
        try {
            out = nlohmann::json::parse(r.data).get<TopScoresLoadResult>();
            if (codeOk) out.code = code;
        } catch (const std::exception& e) {
            out = TopScoresLoadResult();
            out.code = GooglePlayGameCode::TopScoresLoadFailed;
            out.failMsg = e.what();
        }
        if (topScoresLoadCallback) topScoresLoadCallback(out);
    } else {
        L("OnSnapshotResult 未知type");
    }
}

void OzkGoogleSdk::OnInOutResult(const std::string& ext) {
    if (inOutCallback) inOutCallback(ext);
}

} // namespace Quorvel
