#pragma once
// The interface of the publisher's services layer and, at the same time, the default answer of every operation a
// channel does not support.

#include "engine/Math.h"
#include "services/QuorvelRecords.h"

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel {

enum class ChannelName : int32_t;
class XHttpClient;
struct HttpGetSuccessResult;
struct HttpPostSuccessResult;

using Action = std::function<void()>;
template <class... T> using ActionOf = std::function<void(T...)>;
using HttpHeader = std::map<std::string, std::string>;

class BaseSdk {
public:
    virtual ~BaseSdk();

    virtual void OnCreate() = 0;
    virtual void InitSdk(Action success, Action fail) = 0;
    virtual void LoginGoogle(ActionOf<std::string, std::string> success, Action fail);
    virtual void Login(Action success, Action fail);

    // Adverts.
    virtual void ShowVideo(const std::string& sceneName, Action success, Action fail);
    virtual bool HasVideo();
    virtual bool IsClickTriggerVideo();
    virtual bool HasInters();
    virtual void ShowInters(const std::string& scene, Action onClose);
    virtual void ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose);
    virtual void ShowBanner(BannerType bannerType);
    virtual void HideBanner();
    virtual bool HasBigNative();
    virtual void HideBigNative();
    virtual void ShowBigNative(const std::string& scene);
    virtual bool HasNative();
    virtual void ShowNativeAd(const std::string& scene);
    virtual void ShowNativeAd(const std::string& scene, Action onClose);
    virtual void HideNative();
    virtual void ShowFloatIconAd(float posX, float posY);
    virtual void HideFloatIcon();
    virtual bool GetTemplateAdFlag();
    virtual void ShowTemplateAd(const std::string& scene);
    virtual void HideTemplateAd();
    virtual bool GetNativeIconFlag();
    virtual void ShowNativeIcon(const std::string& scene, float spx, float spy);
    virtual void HideNativeIcon();
    virtual bool GetBlockFlag();
    virtual void ShowBlock(const std::string& scene);
    virtual void HideBlock();
    virtual bool GetPatchAdFlag();
    virtual void ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                             float widthNormalize, float heightNormalize);
    virtual void HidePatchAd();
    virtual void ShowRewardInters(const std::string& sceneName, Action success, Action fail);
    virtual bool HasRewardInters();

    // Application and device.
    virtual bool IsSupportExitRetention();
    virtual void PopUpExitRetention();
    virtual bool HasExit();
    virtual void Exit();
    virtual ChannelName GetChannelName();
    virtual bool HasGameCounsel();
    virtual void OpenReview();
    virtual void OpenNativeReview();
    virtual void OpenStore(const std::string& pkm);
    virtual std::string GetNetWorkCountryIso();
    virtual DeviceType GetDeviceType();
    virtual NetworkType GetNetworkType();
    virtual std::string GetSDKUserID();
    virtual std::string GetSdkUID();
    virtual std::string GetSDKUserPicUrl();
    virtual std::string GetDeviceUniqueID();
    virtual engine::Vector2 GetMiniGameScreenSize();
    virtual DeviceInfo GetDeviceInfo();
    virtual bool IsSeaApp();
    virtual void PhoneVibrate(std::string_view type);
    virtual void OpenWifiSettings();
    virtual void OpenPhoneSettings();
    virtual void ShowPrivacy();
    virtual bool IsEURegion();
    virtual bool IsSupportPrivacyBtn();
    virtual bool CanRecord();
    virtual bool StartRecord();
    virtual bool StopRecord();
    virtual float GetRecordDuration();
    virtual bool HasCustomerService();
    virtual void OpenCustomerService(Action success, Action fail);
    virtual bool HasMoreGame();
    virtual void OpenMoreGame();

    // Tracking.
    virtual void Track(const std::string& eventName, const KVItems& items, EventLevel level);
    // A bag of texts (values stay text); the default sends it as a bag through Track.
    virtual void TrackTexts(std::string_view eventName, std::span<const KVText> entries, EventLevel level);
    virtual void TrackUserProperty(const KVItems& items);

    // Remote configuration, HTTP, notices, server information.
    virtual void RequestRemoteConfig(ActionOf<std::string> complete);
    virtual void HttpPost(const std::string& url, const std::string& data,
                          ActionOf<const HttpPostSuccessResult&> success, ActionOf<std::string> fail,
                          const HttpHeader& header, int timeOut);
    virtual void HttpGet(const std::string& url, ActionOf<const HttpGetSuccessResult&> success,
                         ActionOf<std::string> fail, const HttpHeader& header, int timeOut);
    virtual int32_t ShowToast(const std::string& text, bool blocksRaycasts, float duration);
    virtual void GetNTP(ActionOf<int64_t> success, ActionOf<std::string> fail);
    virtual void GetIp(ActionOf<std::string> success, ActionOf<std::string> fail);

    // Cloud archive of the channel.
    virtual void CloudArchive_Initialize(Action success, ActionOf<std::string> fail);
    virtual void CloudArchive_GetKeys(ActionOf<const CloudArchiveGetKeysResult&> success, ActionOf<std::string> fail);
    virtual void CloudArchive_GetData(const std::string& key, ActionOf<const CloudArchiveGetDateResult&> success,
                                      ActionOf<std::string> fail);
    virtual void CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content);
    virtual void CloudArchive_UploadSync();

    // Games sign-in, snapshots, leaderboards and achievements.
    virtual void LoginGooglePlayGame(ActionOf<const LoginGooglePlayGameResult&> callback);
    virtual void IsAuthenticatedGooglePlayGame(ActionOf<const LoginGooglePlayGameResult&> callback);
    virtual void LoadSnapshot(ActionOf<const LoadSnapshotResult&> callback);
    virtual void SaveSnapshot(const std::string& data, ActionOf<const SaveSnapshotResult&> callback);
    virtual void SubmitScore(const std::string& leaderboardId, int64_t score);
    virtual void ShowLeaderboard(const std::string& leaderboardId);
    virtual void LoadCurrentPlayerLeaderboardScore(const std::string& leaderboardId, LeaderboardTimeSpan span,
                                                   LeaderboardCollection collection,
                                                   ActionOf<const CurrentPlayerLeaderboardScoreLoadResult&> callback);
    virtual void LoadTopScores(const std::string& leaderboardId, LeaderboardTimeSpan span,
                               LeaderboardCollection collection, int maxResults, bool forceReload,
                               ActionOf<const TopScoresLoadResult&> callback);
    virtual void ShowAchievements();
    virtual void UnlockAchievement(const std::string& achievementId);
    virtual void IncrementAchievement(const std::string& achievementId, int incrementValue);

    // Asset packs delivered by the store.
    virtual void RequestAssetDelivery(const std::string& packName, ActionOf<std::string, std::string> action);
    virtual std::string GetAssetPath(const std::string& packName);
    virtual void RemovePack(const std::string& packName);
    virtual void CancelPack(const std::string& packName);

    // Push, cross promotion, new versions, the in/out notice.
    virtual bool IsRequirePushPermission();
    virtual void OpenPush();
    virtual std::string GetPushRewardMessage(const std::string& key);
    virtual std::vector<CrossInfo> GetCrossList(const std::string& type, int count);
    virtual void CrossAction(CrossActionType action, const CrossInfo& crossInfo, const std::string& sceneId);
    virtual std::string GetCrossRewardMessage(const std::string& key);
    virtual bool IsAvailableNewVersion();
    virtual void StartUpdateNewVersion();
    virtual void SetInOutCallback(ActionOf<std::string> callback);

    // The implementation's own HTTP client, made on first use.
    XHttpClient& httpClient();

private:
    std::shared_ptr<XHttpClient> httpClient_;
};

// The implementation bound when the configured channel has none: sign-in and set-up succeed at once.
class DemoSdk : public BaseSdk {
public:
    void OnCreate() override {}
    void InitSdk(Action success, Action fail) override;
    void LoginGoogle(ActionOf<std::string, std::string> success, Action fail) override;
    void Login(Action success, Action fail) override;
};

} // namespace Quorvel
