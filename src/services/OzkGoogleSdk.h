/*
 * Turns the game's SDK calls into requests whose answers come back later, and keeps the state
 * needed in between. Callbacks wait in private fields, while public result methods such as
 * OnAdResult, OnLoginResult and OnSnapshotResult are the way in for the answers. Adverts, sign-in,
 * Play Games and asset packs have fields of their own, so a pending request of one group doesn't
 * displace that of another. The private helpers gather the Java access in one place, with the
 * advert bridge and the activity as the two routes out.
 */
#pragma once
// The Google-Play channel: adverts over the library's advert bridge, everything else over the current activity;
// answers come back as messages to "(unsdk_callback)".

#include "services/BaseSdk.h"
#include "services/JavaBridge.h"
#include "services/OzkGoogleCallback.h"
#include "services/QuorvelADListener.h"

#include <memory>
#include <optional>

namespace Quorvel {

// Holds its Java-facing helpers in unique_ptr and declares a destructor, so an instance can be
// neither copied nor moved. Its address therefore stays the same for its whole life, which lets a
// helper keep a pointer back to it.
class OzkGoogleSdk : public BaseSdk {
public:
    static constexpr const char* NAME_ACTION = "action";
    static constexpr const char* NAME_TIME_STAMP_MS = "time_stamp_ms";
    static constexpr const char* NAME_ENGINE_TIME = "engine_time_since_start";

    // Members are destroyed in reverse order of declaration: the stored game callbacks go first,
    // then the advert bridge, the callback object and last the player instance. Keep this in mind
    // when moving fields, because a helper must not outlive what it uses.
    ~OzkGoogleSdk() override;

    void OnCreate() override;
    void InitSdk(Action success, Action fail) override;
    void LoginGoogle(ActionOf<std::string, std::string> success, Action fail) override;
    void Login(Action success, Action fail) override;

    // Adverts.
    void ShowVideo(const std::string& sceneName, Action success, Action fail) override;
    bool HasVideo() override;
    bool HasInters() override;
    // The signature has no fail callback, so a caller that needs to know whether an advert can be
    // shown has to ask HasInters first.
    void ShowInters(const std::string& sceneName, Action onClose) override;
    void ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose) override;
    void ShowBanner(BannerType bannerType) override;
    void HideBanner() override;
    bool HasBigNative() override;
    void HideBigNative() override;
    void ShowBigNative(const std::string& scene) override;
    bool HasNative() override;
    void ShowNativeAd(const std::string& scene) override;
    // Overload for callers that wait for the advert to close; the version without onClose gives
    // them no signal at all.
    void ShowNativeAd(const std::string& scene, Action onClose) override;
    void HideNative() override;
    bool GetTemplateAdFlag() override;
    void ShowTemplateAd(const std::string& scene) override;
    void HideTemplateAd() override;
    bool GetPatchAdFlag() override;
    void ShowPatchAd(const std::string& scene, PatchAdType type, float x, float y, float w, float h) override;
    void HidePatchAd() override;
    void ShowRewardInters(const std::string& sceneName, Action success, Action fail) override;
    bool HasRewardInters() override;
    // Every advert message of the library.
    void OnAdResult(const OzkAdResult& result);

    // Sign-in and the rest.
    std::string GetSDKUserID() override;
    std::string GetSdkUID() override;
    std::string GetSDKUserPicUrl() override;
    void OpenReview() override;
    void OpenNativeReview() override;
    void OpenStore(const std::string& pkm) override;
    void Track(const std::string& eventName, const KVItems& items, EventLevel level) override;
    // The name and the entries are views into the caller's memory. Anything needed after the call
    // returns has to be copied, as ItemsOf does when it builds a KVItems from such entries.
    void TrackTexts(std::string_view eventName, std::span<const KVText> entries, EventLevel level) override;
    void TrackUserProperty(const KVItems& items) override;
    NetworkType GetNetworkType() override;
    // Static and fed with plain text, so the mapping from answer to network type can be run
    // without an instance or an activity.
    static NetworkType ParseNetworkType(const std::string& answer);
    void RequestRemoteConfig(ActionOf<std::string> callback) override;
    void ShowPrivacy() override;
    bool IsEURegion() override;
    bool IsSupportPrivacyBtn() override;
    void OpenWifiSettings() override;
    void OpenPhoneSettings() override;
    void PhoneVibrate(std::string_view type) override;
    DeviceInfo GetDeviceInfo() override;
    void LoginGooglePlayGame(ActionOf<const LoginGooglePlayGameResult&> callback) override;
    void IsAuthenticatedGooglePlayGame(ActionOf<const LoginGooglePlayGameResult&> callback) override;
    void LoadSnapshot(ActionOf<const LoadSnapshotResult&> callback) override;
    void SaveSnapshot(const std::string& data, ActionOf<const SaveSnapshotResult&> callback) override;
    void SubmitScore(const std::string& leaderboardId, int64_t score) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;
    void LoadCurrentPlayerLeaderboardScore(const std::string& id, LeaderboardTimeSpan span,
                                           LeaderboardCollection collection,
                                           ActionOf<const CurrentPlayerLeaderboardScoreLoadResult&> callback) override;
    void LoadTopScores(const std::string& id, LeaderboardTimeSpan span, LeaderboardCollection collection,
                       int maxResults, bool forceReload, ActionOf<const TopScoresLoadResult&> callback) override;
    void ShowAchievements() override;
    void UnlockAchievement(const std::string& id) override;
    void IncrementAchievement(const std::string& id, int value) override;
    bool IsRequirePushPermission() override;
    void OpenPush() override;
    std::string GetPushRewardMessage(const std::string& key) override;
    std::string GetCrossRewardMessage(const std::string& key) override;
    std::vector<CrossInfo> GetCrossList(const std::string& type, int count) override;
    void CrossAction(CrossActionType action, const CrossInfo& crossInfo, const std::string& sceneId) override;
    bool IsAvailableNewVersion() override;
    void StartUpdateNewVersion() override;
    void SetInOutCallback(ActionOf<std::string> callback) override;
    void RequestAssetDelivery(const std::string& packName, ActionOf<std::string, std::string> action) override;
    std::string GetAssetPath(const std::string& packName) override;
    void RemovePack(const std::string& packName) override;
    void CancelPack(const std::string& packName) override;
    // "" for empty; else blanks removed, lower case, every leading "pad_" stripped and one put in front.
    static std::string NormalizePackName(const std::string& packName);
    // Takes the reply as two strings, the same shape as the callback given to
    // RequestAssetDelivery.
    void OnFetchPadResult(const std::string& code, const std::string& data);
    // Copies every file below from/assets to the same place below to, skipping files whose copy has the same
    // MD5 digest.
    static void CopyFolderIfNoExistsOrMD5NoMatch(const std::string& from, const std::string& to);
    // Takes two paths and no state of the object, which is why the static folder copy can use it.
    static bool PadFileIsMatch(const std::string& a, const std::string& b);

    // The optional lets a sign-in that produced no result be reported through the same method;
    // test it before reading the value.
    void OnLoginResult(const std::optional<OzkLoginResult>& result);
    void OnSnapshotResult(const OzkSnapshotResult& result);
    void OnInOutResult(const std::string& ext);

private:
    // Returns a reference, so callers have no null case to handle, unlike the ozkAdBridge pointer,
    // which starts empty.
    OzkAdBridge& adBridge();
    // An activity call; a Java error is logged and gives an absent answer, so the game goes on.
    JavaValue activity(std::string_view method, std::initializer_list<JavaArg> args = {}, bool returns = false);
    // Sends the "track" payload built in trackPayload (a nested event builds its own).
    template <class Build> void sendTrack(Build build);
    // The bool carries the outcome, matching the parameter of onVideoDelegate.
    void finishVideo(bool rewarded);

    std::unique_ptr<AndroidStrellPlayerInstance> StrellPlayerJava;
    std::unique_ptr<OzkGoogleCallback> callback;
    std::unique_ptr<OzkAdBridge> ozkAdBridge;
    std::string trackPayload; // kept: an event at a run's start builds its payload without the heap
    // Tells whether trackPayload is in use. Without it, an event sent from inside a running build
    // would overwrite the half-written text of the outer one.
    bool buildingTrack = false;
    // A single function with a bool stands for the separate success and fail callbacks of
    // ShowVideo and ShowRewardInters, so one request cannot be left with half of its pair.
    std::function<void(bool)> onVideoDelegate, onRewardIntersDelegate;
    bool videoRequested = false; // asked to show, not shown yet
    // The two rewarded kinds have separate flags, so a reward noted for one isn't credited to the
    // other. Both start as not earned.
    bool videoRewardFag = false, intersRewardFag = false;
    Action intersShowDelegate, intersCloseDelegate, nativeCloseDelegate;
    // Null until assigned. The handlers in QuorvelADListener are function statics, so pointers to
    // them stay valid until the program ends and must not be deleted here.
    IADResultHandlerInvoker *bannerInvoker = nullptr, *intersInvoker = nullptr, *videoInvoker = nullptr,
                            *bigNativeInvoker = nullptr;

    // Two sign-in routes exist, one handing two strings to its success callback and one handing
    // none. Separate flags and callbacks keep apart who is waiting, since OnLoginResult is the
    // shared entry for results.
    bool isCallGoogleLogin = false, isCallLogin = false;
    ActionOf<std::string, std::string> loginGoogleSuccess;
    Action loginGoogleFail, loginSuccess, loginFail;
    std::string userId, userPicUrl;
    // An empty userId can't by itself show whether an id was ever received; this flag makes the
    // difference.
    bool hasUserId = false;
    ActionOf<std::string> remoteConfigResult;
    // One slot for each kind of request, with no queue and no request number beside it. A slot can
    // remember just one waiting caller, so overlapping requests of the same kind cannot be told
    // apart here.
    ActionOf<const LoginGooglePlayGameResult&> loginGooglePlayGameCallback, authLoginGooglePlayGameCallback;
    ActionOf<const LoadSnapshotResult&> loadSnapshotCallback;
    ActionOf<const SaveSnapshotResult&> saveSnapshotCallback;
    ActionOf<const CurrentPlayerLeaderboardScoreLoadResult&> currentPlayerLeaderboardScoreLoadCallback;
    ActionOf<const TopScoresLoadResult&> topScoresLoadCallback;
    ActionOf<std::string> inOutCallback;
    // Like the slots above, this holds one callback and no pack name, so the strings passed to it
    // must say which pack they concern.
    ActionOf<std::string, std::string> requestAssetDeliveryResult;
};

// Folders of the asset packs the store delivers.
struct PlayAssetDeliveryPaths {
    // The data folder followed by "/pad_assets".
    static std::string RuntimePathRoot();
};

} // namespace Quorvel
