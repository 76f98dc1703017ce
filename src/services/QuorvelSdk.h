#pragma once
// The single entry point of the publisher's services layer: binds one channel implementation by the configured
// channel and forwards every operation to it.

#include "engine/Event.h"
#include "services/AppConfig.h"
#include "services/BaseSdk.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Quorvel {

class LocalHostCloudArchiveServer;
class XHttpClient;

enum class ChannelName : int32_t { Unknown = -1, Tolvian = 1000, HuaWei_Sea = 1182 };

class QuorvelSdk {
public:
    struct SDKBindingItem {
        std::string ClassFullName;
        bool IsSupportCloudArchive = false;
        std::string Abbreviation;
    };
    // The binding table, by channel.
    static const std::map<AppChannel, SDKBindingItem>& _SdkBindings();
    // Implementations by full class name (only the Google channel and the default exist in this build).
    using Factory = std::function<std::unique_ptr<BaseSdk>()>;
    static void RegisterImplementation(const std::string& fullName, Factory f);
    static std::unique_ptr<BaseSdk> CreateByFullName(const std::string& fullName);

    // The facade, created and set up on first access.
    static QuorvelSdk& Instance();
    static bool HasInstance();
    // Forgets the facade (it is kept alive, not destroyed); a later Instance builds a second one.
    static void SetInstanceNull();
    // Tests: destroy every facade made so far and clear the debug switch and the events.
    static void ResetForTests();

    // The debug switch: only ever goes from off to on. Read from the command line or the setting
    // "QuorvelSdkDebug"; never from a marker file.
    static bool LOG_MODE;
    static constexpr const char* kDebugSettingKey = "QuorvelSdkDebug";
    static bool UserPropertyIsEnable;
    // Writes "[QUORVEL_STRELL] " + text to the engine log, only in debug mode.
    static void Log(const std::string& text);
    // The command line's switch: debug mode for the facade of this run of the application.
    static void RequestDebugMode();

    static engine::Event<>& OnVideoRewardSuccessEvent();
    static engine::Event<bool>& OnIOSPauseGameEvent();
    static engine::Event<>& OnCloudArchiveSyncBeginEvent();
    static engine::Event<>& OnCloudArchiveSyncEndEvent();
    static void InvokeIOSPauseEvent(bool isPause) { OnIOSPauseGameEvent().Raise(isPause); }
    static void InvokeOnCloudArchiveSyncBegin() { OnCloudArchiveSyncBeginEvent().Raise(); }
    static void InvokeOnCloudArchiveSyncEnd() { OnCloudArchiveSyncEndEvent().Raise(); }

    AppChannel Channel() const { return AppConfig::CHANNEL(); }
    bool IsDevelopment() const { return false; }
    BaseSdk* sdk() const { return _sdk.get(); }
    LocalHostCloudArchiveServer* localCloudArchive() const { return _localHostCloudArchiveServer; }
    XHttpClient& httpClient();
    ChannelName GetChannelName();
    std::string GetVersionCode();
    bool IsSeaApp();

    // Timers on the services' clock: scaled game time, and (for the remote-configuration time-out) unscaled time.
    void StartDelayedCallback(float delay, Action callback);
    void WaitTo(float time, Action callback);
    void WaitUnscaled(float time, Action callback);
    // Runs the timers that are due; the services system calls it every frame.
    void TickTimers();

    // Adverts.
    void ShowVideo(const std::string& sceneName, Action success, Action fail);
    bool GetVideoFlag();
    bool HasVideo();
    bool IsClickTriggerVideo();
    bool GetIntersFlag();
    bool HasInters();
    void ShowInters(const std::string& sceneName, Action onClose);
    void ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose);
    void ShowBanner(BannerType bannerType);
    void HideBanner();
    bool GetNativeFlag();
    void ShowNativeAd(const std::string& scene, Action onClose = nullptr);
    void HideNative();
    bool GetBigNativeFlag();
    bool HasBigNative();
    void ShowBigNative(const std::string& scene = "unknown");
    void HideBigNative();
    void ShowFloatIconAd(float posX, float posY);
    void HideFloatIcon();
    bool GetTemplateAdFlag();
    void ShowTemplateAd(const std::string& scene);
    void HideTemplateAd();
    bool GetNativeIconFlag();
    void ShowNativeIcon(const std::string& scene, float spx, float spy);
    void HideNativeIcon();
    bool GetBlockFlag();
    void ShowBlock(const std::string& scene);
    void HideBlock();
    bool GetPatchAdFlag();
    void ShowPatchAd(const std::string& scene, PatchAdType type, float x, float y, float w, float h);
    void HidePatchAd();
    void ShowRewardInters(const std::string& sceneName, Action success, Action fail);
    bool GetRewardIntersFlag();
    // Outcomes for implementations that report through the facade.
    void OnRewardVideoCallBack(bool success);
    void InvokeVideoSuccess();
    void InvokeVideoFail();
    void OnExtraCallBack(CallBackCode code, const std::string& data);

    // Set-up and sign-in.
    void InitSdk(Action success, Action fail);
    void Login(Action success, Action fail);
    void LoginGoogle(ActionOf<std::string, std::string> success, Action fail);
    void SetInOutCallback(ActionOf<std::string> callback);

    // Tracking.
    void Track(const std::string& eventName, const std::string& field, KVValue value,
               EventLevel level = EventLevel::Level_0);
    void Track(const std::string& eventName, const KVItems& items, EventLevel level = EventLevel::Level_0);
    // A bag of texts, passed on as borrowed views (the in-run events take this way).
    void TrackTexts(std::string_view eventName, std::span<const KVText> entries,
                    EventLevel level = EventLevel::Level_0);
    void DoEventMultiple(const std::string& eventName, const std::vector<KVValue>& keyValues);
    // Pairs of key and value; an empty key is skipped, a last single item ignored; a key given twice rejects the
    // list (false).
    static bool ObjectsToKvItems(const std::vector<KVValue>& keyValues, KVItems& out);
    void TrackUserProperty(const KVItems& items);
    void TrackUserProperty(const std::string& property, KVValue value);
    void SetUserProperty(const std::vector<KVValue>& data);

    // Remote configuration: complete runs once, with the answer or, after timeOut seconds of unscaled time, with
    // empty text. A second request while one is outstanding joins it instead of asking again.
    void RequestRemoteConfig(ActionOf<std::string> complete, float timeOut);

    // Device and platform.
    void PhoneVibrate(std::string_view type);
    NetworkType GetNetworkType();
    std::string GetSDKUserID();
    std::string GetDeviceUniqueID();
    DeviceInfo GetDeviceInfo();
    bool StopRecord();
    void OpenWifiSettings();
    void OpenPhoneSettings();
    int32_t ShowToast(const std::string& text, bool blocksRaycasts, float duration);

    // HTTP and server information.
    void HttpGet(const std::string& url, ActionOf<const HttpGetSuccessResult&> success, ActionOf<std::string> fail,
                 const HttpHeader& header = {}, int timeOut = 0);
    void HttpPost(const std::string& url, const std::string& data, ActionOf<const HttpPostSuccessResult&> success,
                  ActionOf<std::string> fail, const HttpHeader& header = {}, int timeOut = 0);
    void GetNTP(ActionOf<int64_t> success, ActionOf<std::string> fail);
    void GetIp(ActionOf<std::string> success, ActionOf<std::string> fail);

    // Cloud archives: the channel's, or the local emulation for channels without one.
    void CloudArchive_Initialize(Action success, ActionOf<std::string> fail);
    void CloudArchive_GetKeys(ActionOf<const CloudArchiveGetKeysResult&> success, ActionOf<std::string> fail);
    void CloudArchive_GetData(const std::string& key, ActionOf<const CloudArchiveGetDateResult&> success,
                              ActionOf<std::string> fail);
    void CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content);
    void CloudArchive_UploadSync();

    // Games sign-in, snapshots and leaderboards (forwarded unchanged).
    void LoginGooglePlayGame(ActionOf<const LoginGooglePlayGameResult&> callback);
    void IsAuthenticatedGooglePlayGame(ActionOf<const LoginGooglePlayGameResult&> callback);
    void LoadSnapshot(ActionOf<const LoadSnapshotResult&> callback);
    void SaveSnapshot(const std::string& data, ActionOf<const SaveSnapshotResult&> callback);
    void SubmitScore(const std::string& leaderboardId, int64_t score);
    void ShowLeaderboard(const std::string& leaderboardId);
    void LoadCurrentPlayerLeaderboardScore(const std::string& leaderboardId, LeaderboardTimeSpan span,
                                           LeaderboardCollection collection,
                                           ActionOf<const CurrentPlayerLeaderboardScoreLoadResult&> callback);
    void LoadTopScores(const std::string& leaderboardId, LeaderboardTimeSpan span, LeaderboardCollection collection,
                       int maxResults, bool forceReload, ActionOf<const TopScoresLoadResult&> callback);
    void ShowAchievements();
    void UnlockAchievement(const std::string& achievementId);
    void IncrementAchievement(const std::string& achievementId, int incrementValue);
    bool IsAvailableNewVersion();
    void RequestAssetDelivery(const std::string& packName, ActionOf<std::string, std::string> action);
    std::string GetAssetPath(const std::string& packName);

    static bool UseLocalHostCloudArchiveServer();
    static bool IsSeaAppOfChannel(); // CommonTool.IsSeaApp

private:
    QuorvelSdk() = default;
    void Init();
    void TryOpenDebugMode();
    void BuildSdkInstance();

    std::unique_ptr<BaseSdk> _sdk;
    LocalHostCloudArchiveServer* _localHostCloudArchiveServer = nullptr;
    std::shared_ptr<XHttpClient> _httpClient;
    Action _videoSuccess, _videoFail, _intersClose, _interOnShow;

    struct Timer {
        double due;
        bool unscaled;
        Action callback;
    };
    std::vector<Timer> timers_;
    std::vector<Action> dueSpare_;
    // The outstanding remote-configuration request: its waiting callers, once it has an answer, none.
    std::vector<ActionOf<std::string>> remoteConfigWaiting_;
    bool remoteConfigOutstanding_ = false;
    int remoteConfigRequest_ = 0;
};

struct CommonTool {
    static bool IsSeaApp() { return QuorvelSdk::IsSeaAppOfChannel(); }
};

} // namespace Quorvel
