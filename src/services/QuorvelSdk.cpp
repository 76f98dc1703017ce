/*
 * Fronts one channel SDK for the whole game: on first use it builds the BaseSdk that the binding
 * table names for the current channel, and passes adverts, tracking, sign-in and device calls on
 * to it. DemoSdk steps in when no class can be built. Cloud archive calls go to a local server
 * instead when the channel has no archive support of its own. Delayed callbacks wait in one timer
 * list, which the frame system at the end ticks and which also carries the remote config time-out.
 * Implementations must be registered before the first Instance() call, since the class is looked
 * up once, during Init.
 */
#include "services/QuorvelSdk.h"

#include "engine/EngineSystem.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "foundation/ApplicationRun.h"
#include "services/HttpApi.h"
#include "services/LocalHostCloudArchiveServer.h"
#include "services/ServicesClock.h"
#include "services/ToastGUI.h"
#include "services/XHttpClient.h"

#include <algorithm>
#include <cctype>

namespace Quorvel {

bool QuorvelSdk::LOG_MODE = false;
// Gates user properties only; event tracking through Track and TrackTexts does not look at it.
bool QuorvelSdk::UserPropertyIsEnable = true;

namespace {
// A function-local static is built at first use, so code running during static initialization in
// another source can already use it. The same holds for the other accessors of this kind below.
std::unique_ptr<QuorvelSdk>& instanceSlot() {
    static std::unique_ptr<QuorvelSdk> s;
    return s;
}
// Facades replaced by SetInstanceNull stay here alive, because timers and remote config answers
// may still hold their this pointer.
std::vector<std::unique_ptr<QuorvelSdk>>& retired() {
    static std::vector<std::unique_ptr<QuorvelSdk>> r;
    return r;
}
std::mutex& creationLock() {
    static std::mutex m;
    return m;
}
// Remembers a debug request apart from LOG_MODE, so TryOpenDebugMode can honour it when a facade
// is set up later.
bool& debugRequested() {
    static bool on = false;
    return on;
}
// Seeded with DemoSdk alone; the other class names in the binding table resolve only after
// RegisterImplementation has added them.
std::map<std::string, QuorvelSdk::Factory>& factories() {
    static std::map<std::string, QuorvelSdk::Factory> f{
        {"Quorvel.DemoSdk", [] { return std::unique_ptr<BaseSdk>(std::make_unique<DemoSdk>()); }}};
    return f;
}
// The unsigned char parameter matters: std::tolower has undefined behaviour for negative values,
// which a plain char can hold for bytes above 127.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
// Each new engine is a new run of the application: the layer is set up again by the game's start-up.
[[maybe_unused]] const bool kReset = (ApplicationRun::OnNewRun([] { QuorvelSdk::ResetForTests(); }), true);
} // namespace

// Each row gives the class name as text, whether the channel's SDK stores cloud archives itself,
// and the short tag used in the version code. Since the class is only text, a row can exist
// without a factory behind it; BuildSdkInstance deals with that case. Two channels may share a
// class, as both IOS_Zrup rows do, and still differ in their tag.
const std::map<AppChannel, QuorvelSdk::SDKBindingItem>& QuorvelSdk::_SdkBindings() {
    // The logging channel's row names the Google channel's class: this build carries no separate logging class.
    static const std::map<AppChannel, SDKBindingItem> table{
        {AppChannel::WeChat_QVSDK, {"Quorvel.WXQVSDK", true, "w3"}},
        {AppChannel::Vivo_QVSDK, {"Quorvel.VivoQVSDK", true, "v3"}},
        {AppChannel::Oppo_QVSDK, {"Quorvel.OppoQVSDK", true, "o3"}},
        {AppChannel::OzkGoogle, {"Quorvel.OzkGoogleSdk", false, "g2"}},
        {AppChannel::Google_Log_SDK, {"Quorvel.OzkGoogleSdk", false, "g3"}},
        {AppChannel::Tolv, {"Quorvel.TolvSdk", false, "a"}},
        {AppChannel::Android_Light, {"Quorvel.LightSdk", false, "a2"}},
        {AppChannel::Douyin_QVSDK_Android, {"Quorvel.DouyinQVSDK", true, "d2"}},
        {AppChannel::Douyin_QVSDK_IOS, {"Quorvel.DouyinQVSDK", true, "di2"}},
        {AppChannel::IOS_Zrup_China, {"Quorvel.IOSZrupSdk", false, "ixc"}},
        {AppChannel::IOS_Zrup_Sea, {"Quorvel.IOSZrupSdk", false, "ixs"}},
        {AppChannel::Kuaishou_QVSDK_Android, {"Quorvel.KuaishouQVSDK", true, "k"}},
        {AppChannel::Kuaishou_QVSDK, {"Quorvel.KuaishouWebQVSDK", true, "k2"}},
        {AppChannel::Huawei_QVSDK, {"Quorvel.HuaweiQVSDK", true, "h"}},
        {AppChannel::OpenHarmony_Light, {"Quorvel.HarmonyLightSdk", false, "h2"}},
        {AppChannel::Bilibili_QVSDK, {"Quorvel.BilibiliQVSDK", true, "b"}},
    };
    return table;
}

// A second registration under the same name replaces the first. It has no effect on a facade that
// already exists, because its SDK was chosen in Init.
void QuorvelSdk::RegisterImplementation(const std::string& fullName, Factory f) {
    factories()[fullName] = std::move(f);
}

// Returns null for an unregistered name, which BuildSdkInstance takes as the sign to fall back.
std::unique_ptr<BaseSdk> QuorvelSdk::CreateByFullName(const std::string& fullName) {
    auto it = factories().find(fullName);
    return it == factories().end() ? nullptr : it->second();
}

// Creates the facade on the first call; the check is repeated under the lock so that a caller who
// waited for it does not build a second one.
QuorvelSdk& QuorvelSdk::Instance() {
    if (instanceSlot()) return *instanceSlot();
    {
        std::lock_guard<std::mutex> lock(creationLock());
        if (!instanceSlot()) {
            // The slot is filled before Init runs. Code called from Init, such as an SDK's
            // OnCreate, can then call Instance() and return at its first line; otherwise it would
            // try to lock the non-recursive mutex again on the same thread.
            instanceSlot().reset(new QuorvelSdk());
            instanceSlot()->Init();
        }
    }
    return *instanceSlot();
}

// Lets callers look without creating a facade, which Instance() would do.
bool QuorvelSdk::HasInstance() {
    return instanceSlot() != nullptr;
}

// Retires the facade instead of destroying it, so references and captured pointers to it stay
// valid until ResetForTests. The next Instance() call builds a fresh one. Timers still waiting on
// the retired facade are no longer ticked by the frame system.
void QuorvelSdk::SetInstanceNull() {
    if (instanceSlot()) retired().push_back(std::move(instanceSlot()));
}

// Destroys the current and the retired facades, so no reference from Instance() may be used
// afterwards. Registered factories and the static events are not touched, and the next Instance()
// call runs Init again.
void QuorvelSdk::ResetForTests() {
    instanceSlot().reset();
    retired().clear();
    debugRequested() = false;
    LOG_MODE = false;
    UserPropertyIsEnable = true;
    // Comes after the facades are gone, because they keep a plain pointer to this server.
    LocalHostCloudArchiveServer::ResetInstance();
    HttpApi::ResetCache();
}

void QuorvelSdk::Log(const std::string& text) {
    if (LOG_MODE) engine::Log::Info("[QUORVEL_STRELL] " + text);
}

// The events are static and not part of a facade, so subscriptions outlive SetInstanceNull.
engine::Event<>& QuorvelSdk::OnVideoRewardSuccessEvent() {
    static engine::Event<> e;
    return e;
}
engine::Event<bool>& QuorvelSdk::OnIOSPauseGameEvent() {
    static engine::Event<bool> e;
    return e;
}
engine::Event<>& QuorvelSdk::OnCloudArchiveSyncBeginEvent() {
    static engine::Event<> e;
    return e;
}
engine::Event<>& QuorvelSdk::OnCloudArchiveSyncEndEvent() {
    static engine::Event<> e;
    return e;
}

// A channel without a row counts as lacking archive support. Tolv has a row with false and gives
// true, WeChat_QVSDK has true and gives false, and an unbound channel gives true.
bool QuorvelSdk::UseLocalHostCloudArchiveServer() {
    auto it = _SdkBindings().find(AppConfig::CHANNEL());
    return it == _SdkBindings().end() || !it->second.IsSupportCloudArchive;
}

void QuorvelSdk::Init() {
    timers_.reserve(8);
    dueSpare_.reserve(8);
    const std::string channel(engine::EnumToString(AppConfig::CHANNEL()));
    // Done first so that the debug setting already applies to the Log calls further down in Init.
    TryOpenDebugMode();
    if (UseLocalHostCloudArchiveServer()) {
        Log("[QuorvelSdk] 渠道：" + channel + " 不支持云存档功能改用本地云存档服务器");
        // This pointer doubles as the switch for the CloudArchive methods: once set, they go to
        // the local server. It is set before the SDK is built, so an archive call made from
        // OnCreate already takes the right path.
        _localHostCloudArchiveServer = &LocalHostCloudArchiveServer::Instance();
        _localHostCloudArchiveServer->StartServer(30);
    }
    engine::Log::Info("[QuorvelSdk] Channel:" + channel);
    BuildSdkInstance();
}

// May be called before a facade exists: LOG_MODE changes at once, and the remembered flag holds
// until ResetForTests.
void QuorvelSdk::RequestDebugMode() {
    debugRequested() = true;
    LOG_MODE = true;
}

// Only ever turns logging on; a stored setting of 0 leaves LOG_MODE as it was.
void QuorvelSdk::TryOpenDebugMode() {
    if (debugRequested() || engine::Preferences::GetInt(kDebugSettingKey, 0) != 0) LOG_MODE = true;
}

// Ends with a usable SDK in each case: the bound class, or DemoSdk when the channel has no row or
// the row's class has no factory. Both fallbacks log an error that names the channel.
void QuorvelSdk::BuildSdkInstance() {
    const AppChannel channel = AppConfig::CHANNEL();
    const std::string name(engine::EnumToString(channel));
    auto it = _SdkBindings().find(channel);
    if (it != _SdkBindings().end()) {
        engine::Log::Info("[QUORVEL_STRELL_TOOL] 构建sdk实例 " + it->second.ClassFullName);
        _sdk = CreateByFullName(it->second.ClassFullName);
        if (!_sdk)
            engine::Log::Error("SDK Class " + it->second.ClassFullName + " 不在此版本中 Channel:" + name +
                               " 采用默认实现：DemoSdk");
    } else {
        engine::Log::Error("未绑定SDK Class Channel:" + name + " 采用默认实现：DemoSdk");
    }
    // A row whose class this build lacks would leave every video caller waiting for an answer that never comes.
    if (!_sdk) _sdk = std::make_unique<DemoSdk>();
    // Called only once _sdk is stored, so facade calls made from inside OnCreate reach this SDK.
    _sdk->OnCreate();
}

// Made on first use, and needed only by HttpGet and HttpPost when there is no SDK to take the
// request.
XHttpClient& QuorvelSdk::httpClient() {
    if (!_httpClient) _httpClient = XHttpClient::CreateInstance();
    return *_httpClient;
}

ChannelName QuorvelSdk::GetChannelName() {
    return _sdk ? _sdk->GetChannelName() : ChannelName::Unknown;
}

std::string QuorvelSdk::GetVersionCode() {
    auto it = _SdkBindings().find(AppConfig::CHANNEL());
    const std::string abbreviation = it == _SdkBindings().end() ? "unknown" : it->second.Abbreviation;
    const std::string code = AppConfig::VERSION() + "." + AppConfig::BUILD_DATE_TIME() + "_" + abbreviation + "_" +
                             lower(std::string(engine::EnumToString(AppConfig::BUILD_TYPE())));
    Log("[SDK调用成功] GetVersionCode result：" + code);
    return code;
}

bool QuorvelSdk::IsSeaApp() {
    return _sdk ? _sdk->IsSeaApp() : CommonTool::IsSeaApp();
}

// Decides by channel, not through the SDK's own IsSeaApp. Channels outside the listed cases,
// IOS_Zrup_China among them, count as not overseas.
bool QuorvelSdk::IsSeaAppOfChannel() {
    bool sea = false;
    switch (AppConfig::CHANNEL()) {
    case AppChannel::Google:
    case AppChannel::IOSOverseas:
    case AppChannel::OzkGoogle:
    case AppChannel::IOS_Zrup_Sea:
    case AppChannel::Google_Log_SDK:
        sea = true;
        break;
    case AppChannel::Tolv:
    case AppChannel::Android_Light: {
        // These two channels do not settle the answer by themselves, so the running SDK is asked
        // for its channel name. Instance() creates the facade here if there is none yet.
        QuorvelSdk& f = Instance();
        sea = f._sdk && f._sdk->GetChannelName() == ChannelName::HuaWei_Sea;
        break;
    }
    default:
        break;
    }
    Log(std::string("[CommonTool] IsSeaApp flag = ") + (sea ? "True" : "False"));
    return sea;
}

// Timers.

void QuorvelSdk::StartDelayedCallback(float delay, Action callback) {
    if (!callback) {
        Log("Callback is null. No action will be executed.");
        return;
    }
    // Stores an absolute due time on the scaled clock: a delay of 2 set at time 10 is due at 12.
    timers_.push_back({engine::Time::timeAsDouble() + delay, false, std::move(callback)});
}

// Same timer as StartDelayedCallback, except that a null callback is dropped without a log line.
void QuorvelSdk::WaitTo(float time, Action callback) {
    if (!callback) return;
    timers_.push_back({engine::Time::timeAsDouble() + time, false, std::move(callback)});
}

// Counts on the unscaled clock; the true flag makes TickTimers compare the due time with that same
// clock.
void QuorvelSdk::WaitUnscaled(float time, Action callback) {
    if (!callback) return;
    timers_.push_back({ServicesClock::unscaledNow() + time, true, std::move(callback)});
}

// Works in two passes: due timers are first taken out of the list, then their callbacks run. A
// callback may therefore add timers without upsetting the walk over timers_, and a timer it adds,
// even with zero delay, waits for a later tick. Timers due in the same tick run in the order they
// were added, not by due time.
void QuorvelSdk::TickTimers() {
    const double scaled = engine::Time::timeAsDouble();
    const double unscaled = ServicesClock::unscaledNow();
    // The due list keeps its storage from tick to tick (a timer's callback may tick again: it then makes its own).
    std::vector<Action> due;
    due.swap(dueSpare_);
    for (auto it = timers_.begin(); it != timers_.end();) {
        // A timer due at 12 does not run in a tick at 11.98 but does in one at 12.01; it is never
        // run early and may be late by up to a frame.
        if (it->due <= (it->unscaled ? unscaled : scaled)) {
            due.push_back(std::move(it->callback));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& c : due)
        c();
    // Clearing keeps the vector's capacity, and the swap hands that storage back for the next
    // tick.
    due.clear();
    dueSpare_.swap(due);
}

// Adverts.

void QuorvelSdk::ShowVideo(const std::string& sceneName, Action success, Action fail) {
    // Copies are kept because a result can also come in through OnRewardVideoCallBack, which knows
    // nothing of the caller. They stay until the next ShowVideo replaces them.
    _videoSuccess = success;
    _videoFail = fail;
    if (_sdk) _sdk->ShowVideo(sceneName, std::move(success), std::move(fail));
}
bool QuorvelSdk::GetVideoFlag() {
    return _sdk && _sdk->HasVideo();
}
// Older name for GetVideoFlag. The notice goes straight to the engine log, so it appears even with
// LOG_MODE off; HasInters and HasBigNative do the same.
bool QuorvelSdk::HasVideo() {
    engine::Log::Info("[SDK调用成功] HasVideo 已过时 请改用 GetVideoFlag");
    return GetVideoFlag();
}
bool QuorvelSdk::IsClickTriggerVideo() {
    return _sdk && _sdk->IsClickTriggerVideo();
}
bool QuorvelSdk::GetIntersFlag() {
    return _sdk && _sdk->HasInters();
}
bool QuorvelSdk::HasInters() {
    engine::Log::Info("[SDK调用成功] HasInters 已过时 请改用 GetIntersFlag");
    return GetIntersFlag();
}
void QuorvelSdk::ShowInters(const std::string& sceneName, Action onClose) {
    // Drops the show callback of an earlier ShowInterstitial, which does not belong to this
    // advert.
    _interOnShow = nullptr;
    _intersClose = onClose;
    if (_sdk) _sdk->ShowInters(sceneName, std::move(onClose));
}
void QuorvelSdk::ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose) {
    _interOnShow = onShow;
    _intersClose = onClose;
    if (_sdk) _sdk->ShowInterstitial(sceneName, std::move(onShow), std::move(onClose));
}
void QuorvelSdk::ShowBanner(BannerType bannerType) {
    if (_sdk) _sdk->ShowBanner(bannerType);
}
void QuorvelSdk::HideBanner() {
    if (_sdk) _sdk->HideBanner();
}
bool QuorvelSdk::GetNativeFlag() {
    return _sdk && _sdk->HasNative();
}
void QuorvelSdk::ShowNativeAd(const std::string& scene, Action onClose) {
    if (!_sdk) return;
    // An empty callback selects the SDK's overload without one, leaving the close handling to that
    // SDK.
    if (onClose)
        _sdk->ShowNativeAd(scene, std::move(onClose));
    else
        _sdk->ShowNativeAd(scene);
}
void QuorvelSdk::HideNative() {
    if (_sdk) _sdk->HideNative();
}
bool QuorvelSdk::GetBigNativeFlag() {
    return _sdk && _sdk->HasBigNative();
}
bool QuorvelSdk::HasBigNative() {
    engine::Log::Info("[SDK调用成功] HasBigNative 已过时,请改用GetBigNativeFlag");
    return GetBigNativeFlag();
}
void QuorvelSdk::ShowBigNative(const std::string& scene) {
    if (_sdk) _sdk->ShowBigNative(scene);
}
void QuorvelSdk::HideBigNative() {
    if (_sdk) _sdk->HideBigNative();
}
void QuorvelSdk::ShowFloatIconAd(float posX, float posY) {
    if (_sdk) _sdk->ShowFloatIconAd(posX, posY);
}
void QuorvelSdk::HideFloatIcon() {
    if (_sdk) _sdk->HideFloatIcon();
}
bool QuorvelSdk::GetTemplateAdFlag() {
    return _sdk && _sdk->GetTemplateAdFlag();
}
void QuorvelSdk::ShowTemplateAd(const std::string& scene) {
    if (_sdk) _sdk->ShowTemplateAd(scene);
}
void QuorvelSdk::HideTemplateAd() {
    if (_sdk) _sdk->HideTemplateAd();
}
bool QuorvelSdk::GetNativeIconFlag() {
    return _sdk && _sdk->GetNativeIconFlag();
}
void QuorvelSdk::ShowNativeIcon(const std::string& scene, float spx, float spy) {
    if (_sdk) _sdk->ShowNativeIcon(scene, spx, spy);
}
void QuorvelSdk::HideNativeIcon() {
    if (_sdk) _sdk->HideNativeIcon();
}
bool QuorvelSdk::GetBlockFlag() {
    return _sdk && _sdk->GetBlockFlag();
}
void QuorvelSdk::ShowBlock(const std::string& scene) {
    if (_sdk) _sdk->ShowBlock(scene);
}
void QuorvelSdk::HideBlock() {
    if (_sdk) _sdk->HideBlock();
}
bool QuorvelSdk::GetPatchAdFlag() {
    return _sdk && _sdk->GetPatchAdFlag();
}
void QuorvelSdk::ShowPatchAd(const std::string& scene, PatchAdType type, float x, float y, float w, float h) {
    if (_sdk) _sdk->ShowPatchAd(scene, type, x, y, w, h);
}
void QuorvelSdk::HidePatchAd() {
    if (_sdk) _sdk->HidePatchAd();
}
// Without an SDK the fail callback runs at once, so the caller still gets an answer.
void QuorvelSdk::ShowRewardInters(const std::string& sceneName, Action success, Action fail) {
    if (_sdk)
        _sdk->ShowRewardInters(sceneName, std::move(success), std::move(fail));
    else if (fail)
        fail();
}
bool QuorvelSdk::GetRewardIntersFlag() {
    return _sdk && _sdk->HasRewardInters();
}
void QuorvelSdk::OnRewardVideoCallBack(bool success) {
    if (success)
        InvokeVideoSuccess();
    else
        InvokeVideoFail();
}
// The caller's own callback runs before the shared event, so subscribers see the state after the
// reward was handled. The event is raised even if no callback was stored; a failure raises none.
void QuorvelSdk::InvokeVideoSuccess() {
    if (_videoSuccess) _videoSuccess();
    OnVideoRewardSuccessEvent().Raise();
}
void QuorvelSdk::InvokeVideoFail() {
    if (_videoFail) _videoFail();
}
// Only the interstitial close code is acted on, using the callback stored by the latest ShowInters
// or ShowInterstitial; the text is ignored.
void QuorvelSdk::OnExtraCallBack(CallBackCode code, const std::string&) {
    if (code == CallBackCode::IntersOnClose && _intersClose) _intersClose();
}

// Set-up, sign-in, tracking.

void QuorvelSdk::InitSdk(Action success, Action fail) {
    if (_sdk) _sdk->InitSdk(std::move(success), std::move(fail));
}
void QuorvelSdk::Login(Action success, Action fail) {
    if (_sdk) _sdk->Login(std::move(success), std::move(fail));
}
void QuorvelSdk::LoginGoogle(ActionOf<std::string, std::string> success, Action fail) {
    if (_sdk) _sdk->LoginGoogle(std::move(success), std::move(fail));
}
void QuorvelSdk::SetInOutCallback(ActionOf<std::string> callback) {
    if (_sdk) _sdk->SetInOutCallback(std::move(callback));
}

void QuorvelSdk::Track(const std::string& eventName, const std::string& field, KVValue value, EventLevel level) {
    KVItems items;
    // An absent value is sent as the number 1, so a bare field still counts as one occurrence.
    items[field] = value.isNull() ? KVValue(int32_t(1)) : std::move(value);
    Track(eventName, items, level);
}
void QuorvelSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
    if (_sdk) _sdk->Track(eventName, items, level);
}
void QuorvelSdk::TrackTexts(std::string_view eventName, std::span<const KVText> entries, EventLevel level) {
    if (_sdk) _sdk->TrackTexts(eventName, entries, level);
}

// Reads the list as key, value, key, value. A last key without a value is ignored, so "a", 1, "b"
// gives only a = 1, and pairs with an absent or empty key are skipped. Keys may be numbers, since
// their text form is used. A repeated key, as in "a", 1, "a", 2, empties the result and returns
// false.
bool QuorvelSdk::ObjectsToKvItems(const std::vector<KVValue>& keyValues, KVItems& out) {
    out = KVItems();
    for (size_t i = 0; i + 1 < keyValues.size(); i += 2) {
        const std::string key = keyValues[i].ToString();
        if (keyValues[i].isNull() || key.empty()) continue;
        if (!out.TryAdd(key, keyValues[i + 1])) {
            engine::Log::Error("[QuorvelSdk] duplicate key in the event list: " + key);
            out = KVItems();
            return false;
        }
    }
    return true;
}

void QuorvelSdk::DoEventMultiple(const std::string& eventName, const std::vector<KVValue>& keyValues) {
    KVItems items;
    // A list with a repeated key sends no event at all, not a partial one.
    if (ObjectsToKvItems(keyValues, items)) Track(eventName, items, EventLevel::Level_0);
}

void QuorvelSdk::TrackUserProperty(const KVItems& items) {
    if (!UserPropertyIsEnable) {
        Log("[QuorvelSdk] 用户属性开关已关闭，略过上报");
        return;
    }
    if (_sdk) _sdk->TrackUserProperty(items);
}
void QuorvelSdk::TrackUserProperty(const std::string& property, KVValue value) {
    KVItems items;
    // Unlike Track, an absent value is passed on as absent and not turned into 1.
    items[property] = std::move(value);
    TrackUserProperty(items);
}
void QuorvelSdk::SetUserProperty(const std::vector<KVValue>& data) {
    // Checked before the list is read, so with the switch off a bad list logs no error either.
    if (!UserPropertyIsEnable) return;
    KVItems items;
    if (ObjectsToKvItems(data, items)) TrackUserProperty(items);
}

// Shares one request among all callers who ask while it is in flight. The first answer, from the
// SDK or the time-out, goes to everyone waiting; the time-out gives empty text. Only the first
// caller's timeOut counts: if it asks at 100 with 5 and another joins at 102 with 1, both wait
// until 105 at the latest.
void QuorvelSdk::RequestRemoteConfig(ActionOf<std::string> complete, float timeOut) {
    if (!_sdk) {
        if (complete) complete("");
        return;
    }
    remoteConfigWaiting_.push_back(std::move(complete));
    if (remoteConfigOutstanding_) return; // the answer of the request in flight serves this caller too
    remoteConfigOutstanding_ = true;
    // The number tells a late answer from a current one. If request 1 is answered early and
    // request 2 is then started, the timer of request 1 still fires, finds 1 != 2 and does
    // nothing.
    const int request = ++remoteConfigRequest_;
    auto finish = [this, request](const std::string& text) {
        if (!remoteConfigOutstanding_ || request != remoteConfigRequest_) return; // answered already: dropped
        remoteConfigOutstanding_ = false;
        // The list is moved out and the flag cleared before any callback runs, so a callback may
        // ask again and start a new request without changing the list being walked.
        auto waiting = std::move(remoteConfigWaiting_);
        remoteConfigWaiting_.clear();
        for (auto& w : waiting)
            if (w) w(text);
    };
    // The time-out counts real time, so a paused game does not wait for ever.
    WaitUnscaled(timeOut, [finish] { finish(""); });
    _sdk->RequestRemoteConfig(finish);
}

// Device and platform.

void QuorvelSdk::PhoneVibrate(std::string_view type) {
    if (_sdk) _sdk->PhoneVibrate(type);
}
NetworkType QuorvelSdk::GetNetworkType() {
    return _sdk ? _sdk->GetNetworkType() : NetworkType::UnKnown;
}
std::string QuorvelSdk::GetDeviceUniqueID() {
    return _sdk ? _sdk->GetDeviceUniqueID() : ServicesClock::DeviceUniqueIdentifier();
}
// Falls back to the device identifier also when the SDK answers with an empty id, for instance
// before sign-in has given one.
std::string QuorvelSdk::GetSDKUserID() {
    std::string id = _sdk ? _sdk->GetSDKUserID() : std::string();
    return id.empty() ? ServicesClock::DeviceUniqueIdentifier() : id;
}
DeviceInfo QuorvelSdk::GetDeviceInfo() {
    if (_sdk) return _sdk->GetDeviceInfo();
    DeviceInfo d;
    d.GAID = d.gaid = ServicesClock::DeviceUniqueIdentifier();
    return d;
}
bool QuorvelSdk::StopRecord() {
    return _sdk ? _sdk->StopRecord() : true;
}
void QuorvelSdk::OpenWifiSettings() {
    if (_sdk) _sdk->OpenWifiSettings();
}
void QuorvelSdk::OpenPhoneSettings() {
    if (_sdk) _sdk->OpenPhoneSettings();
}
// The fallback toast takes no raycast setting, so blocksRaycasts matters only to the SDK.
int32_t QuorvelSdk::ShowToast(const std::string& text, bool blocksRaycasts, float duration) {
    if (_sdk) return _sdk->ShowToast(text, blocksRaycasts, duration);
    return ToastGUI::Instance().ShowToast(text, duration);
}

// HTTP and server information.

void QuorvelSdk::HttpGet(const std::string& url, ActionOf<const HttpGetSuccessResult&> success,
                         ActionOf<std::string> fail, const HttpHeader& header, int timeOut) {
    if (_sdk)
        _sdk->HttpGet(url, std::move(success), std::move(fail), header, timeOut);
    else
        httpClient().Get(url, std::move(success), std::move(fail), header, timeOut);
}
void QuorvelSdk::HttpPost(const std::string& url, const std::string& data,
                          ActionOf<const HttpPostSuccessResult&> success, ActionOf<std::string> fail,
                          const HttpHeader& header, int timeOut) {
    if (_sdk)
        _sdk->HttpPost(url, data, std::move(success), std::move(fail), header, timeOut);
    else
        httpClient().Post(url, data, std::move(success), std::move(fail), header, timeOut);
}
void QuorvelSdk::GetNTP(ActionOf<int64_t> success, ActionOf<std::string> fail) {
    if (_sdk)
        _sdk->GetNTP(std::move(success), std::move(fail));
    else
        HttpApi::GetNTP(std::move(success), std::move(fail));
}
void QuorvelSdk::GetIp(ActionOf<std::string> success, ActionOf<std::string> fail) {
    if (_sdk) {
        _sdk->GetIp(std::move(success), std::move(fail));
        return;
    }
    HttpApi::GetIp(
        [success](const std::string& ip) {
            // An empty address becomes the loopback address on this path; an SDK's answer is
            // passed on unchanged.
            if (success) success(ip.empty() ? "127.0.0.1" : ip);
        },
        std::move(fail));
}

// Cloud archives.

void QuorvelSdk::CloudArchive_Initialize(Action success, ActionOf<std::string> fail) {
    // The local server is already started in Init, so there is nothing to set up and success runs
    // before this call returns. In all the archive methods the local server comes before the SDK,
    // and its calls take no fail callback.
    if (_localHostCloudArchiveServer) {
        if (success) success();
    } else if (_sdk) {
        _sdk->CloudArchive_Initialize(std::move(success), std::move(fail));
    }
}
void QuorvelSdk::CloudArchive_GetKeys(ActionOf<const CloudArchiveGetKeysResult&> success, ActionOf<std::string> fail) {
    if (_localHostCloudArchiveServer)
        _localHostCloudArchiveServer->GetKeys(std::move(success));
    else if (_sdk)
        _sdk->CloudArchive_GetKeys(std::move(success), std::move(fail));
}
void QuorvelSdk::CloudArchive_GetData(const std::string& key, ActionOf<const CloudArchiveGetDateResult&> success,
                                      ActionOf<std::string> fail) {
    if (_localHostCloudArchiveServer)
        _localHostCloudArchiveServer->GetData(key, std::move(success));
    else if (_sdk)
        _sdk->CloudArchive_GetData(key, std::move(success), std::move(fail));
}
void QuorvelSdk::CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content) {
    if (_localHostCloudArchiveServer)
        _localHostCloudArchiveServer->SetData(key, version, content);
    else if (_sdk)
        _sdk->CloudArchive_SetData(key, version, content);
}
void QuorvelSdk::CloudArchive_UploadSync() {
    if (_localHostCloudArchiveServer)
        _localHostCloudArchiveServer->UploadSync();
    else if (_sdk)
        _sdk->CloudArchive_UploadSync();
}

// Games sign-in, snapshots, leaderboards.

void QuorvelSdk::LoginGooglePlayGame(ActionOf<const LoginGooglePlayGameResult&> callback) {
    // Without an SDK the call is dropped together with its callback, and the same goes for the
    // other calls in this section. BuildSdkInstance leaves at least DemoSdk in place, so this
    // concerns only calls made before it has done so.
    if (_sdk) _sdk->LoginGooglePlayGame(std::move(callback));
}
void QuorvelSdk::IsAuthenticatedGooglePlayGame(ActionOf<const LoginGooglePlayGameResult&> callback) {
    if (_sdk) _sdk->IsAuthenticatedGooglePlayGame(std::move(callback));
}
void QuorvelSdk::LoadSnapshot(ActionOf<const LoadSnapshotResult&> callback) {
    if (_sdk) _sdk->LoadSnapshot(std::move(callback));
}
void QuorvelSdk::SaveSnapshot(const std::string& data, ActionOf<const SaveSnapshotResult&> callback) {
    if (_sdk) _sdk->SaveSnapshot(data, std::move(callback));
}
void QuorvelSdk::SubmitScore(const std::string& leaderboardId, int64_t score) {
    if (_sdk) _sdk->SubmitScore(leaderboardId, score);
}
void QuorvelSdk::ShowLeaderboard(const std::string& leaderboardId) {
    if (_sdk) _sdk->ShowLeaderboard(leaderboardId);
}
void QuorvelSdk::LoadCurrentPlayerLeaderboardScore(const std::string& leaderboardId, LeaderboardTimeSpan span,
                                                   LeaderboardCollection collection,
                                                   ActionOf<const CurrentPlayerLeaderboardScoreLoadResult&> callback) {
    if (_sdk) _sdk->LoadCurrentPlayerLeaderboardScore(leaderboardId, span, collection, std::move(callback));
}
void QuorvelSdk::LoadTopScores(const std::string& leaderboardId, LeaderboardTimeSpan span,
                               LeaderboardCollection collection, int maxResults, bool forceReload,
                               ActionOf<const TopScoresLoadResult&> callback) {
    if (_sdk) _sdk->LoadTopScores(leaderboardId, span, collection, maxResults, forceReload, std::move(callback));
}
void QuorvelSdk::ShowAchievements() {
    if (_sdk) _sdk->ShowAchievements();
}
void QuorvelSdk::UnlockAchievement(const std::string& achievementId) {
    if (_sdk) _sdk->UnlockAchievement(achievementId);
}
void QuorvelSdk::IncrementAchievement(const std::string& achievementId, int incrementValue) {
    if (_sdk) _sdk->IncrementAchievement(achievementId, incrementValue);
}
bool QuorvelSdk::IsAvailableNewVersion() {
    return _sdk && _sdk->IsAvailableNewVersion();
}
void QuorvelSdk::RequestAssetDelivery(const std::string& packName, ActionOf<std::string, std::string> action) {
    if (_sdk) _sdk->RequestAssetDelivery(packName, std::move(action));
}
std::string QuorvelSdk::GetAssetPath(const std::string& packName) {
    return _sdk ? _sdk->GetAssetPath(packName) : "";
}

// The services' frame: timers of the facade run on the main thread, early in every frame.
namespace {
class QuorvelTimerSystem : public engine::EngineSystem {
public:
    void EarlyUpdate() override {
        // The check keeps the frame loop from creating the facade; set-up waits until something
        // else first asks for it.
        if (QuorvelSdk::HasInstance()) QuorvelSdk::Instance().TickTimers();
    }
};
} // namespace
ENGINE_REGISTER_SYSTEM(QuorvelTimerSystem, 170);

} // namespace Quorvel
