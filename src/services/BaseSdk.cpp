#include "services/BaseSdk.h"

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "services/HttpApi.h"
#include "services/QuorvelSdk.h"
#include "services/ServicesClock.h"
#include "services/ToastGUI.h"
#include "services/XHttpClient.h"

namespace Quorvel {

namespace {
void L(const std::string& s) {
    QuorvelSdk::Log(s);
}
template <class F, class... A> void call(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}
std::string num(float v) {
    return KVValue(v).ToString();
}
} // namespace

BaseSdk::~BaseSdk() = default;

XHttpClient& BaseSdk::httpClient() {
    if (!httpClient_) httpClient_ = XHttpClient::CreateInstance();
    return *httpClient_;
}

void BaseSdk::LoginGoogle(ActionOf<std::string, std::string>, Action) {
    L("[BaseSdk] LoginGoogle 空实现！");
}
void BaseSdk::Login(Action, Action) {
    L("[BaseSdk] Login 空实现！");
}

void BaseSdk::ShowVideo(const std::string& sceneName, Action, Action fail) {
    L("[BaseSdk] ShowVideo 空实现！sceneName：" + sceneName + " 触发失败回调");
    call(fail);
}
bool BaseSdk::HasVideo() {
    L("[BaseSdk] HasVideo 默认返回:false");
    return false;
}
bool BaseSdk::IsClickTriggerVideo() {
    L("[BaseSdk] IsClickTriggerVideo 默认返回:false");
    return false;
}
bool BaseSdk::HasInters() {
    L("[BaseSdk] HasInters 默认返回:false");
    return false;
}
void BaseSdk::ShowInters(const std::string& scene, Action onClose) {
    L("[BaseSdk] ShowInters  空实现！ sceneName：" + scene);
    L("[BaseSdk] ShowInters  触发onclose");
    call(onClose);
}
void BaseSdk::ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose) {
    L("[BaseSdk] ShowInterstitial 空实现！sceneName：" + sceneName);
    L("[BaseSdk] ShowInterstitial  onShow");
    call(onShow);
    L("[BaseSdk] ShowInterstitial  onClose");
    call(onClose);
}
void BaseSdk::ShowBanner(BannerType bannerType) {
    L("[BaseSdk] ShowBanner  空实现！ bannerType：" + std::string(engine::EnumToString(bannerType)));
}
void BaseSdk::HideBanner() {
    L("[BaseSdk] HideBanner  空实现！");
}
bool BaseSdk::HasBigNative() {
    L("[BaseSdk] HasBigNative  默认返回:false");
    return false;
}
void BaseSdk::HideBigNative() {
    L("[BaseSdk] HideBigNative  空实现！");
}
void BaseSdk::ShowBigNative(const std::string& scene) {
    L("[BaseSdk] ShowBigNative  空实现！scene:" + scene + " ");
}
bool BaseSdk::HasNative() {
    L("[BaseSdk] HasNative  默认返回:false");
    return false;
}
void BaseSdk::ShowNativeAd(const std::string& scene) {
    L("[BaseSdk] showNative 空实现！ scene：" + scene);
}
void BaseSdk::ShowNativeAd(const std::string& scene, Action onClose) {
    L("[BaseSdk] showNative 空实现！ scene：" + scene + " onClose=" + (onClose ? "set" : "null"));
    call(onClose);
}
void BaseSdk::HideNative() {
    L("[BaseSdk] HideNative 空实现！");
}
void BaseSdk::ShowFloatIconAd(float posX, float posY) {
    L("[BaseSdk] ShowFloatIconAd  空实现！posX:" + num(posX) + " posY:" + num(posY));
}
void BaseSdk::HideFloatIcon() {
    L("[BaseSdk] HideFloatIcon  空实现！");
}
bool BaseSdk::GetTemplateAdFlag() {
    L("[BaseSdk] GetTemplateAdFlag  不支持！返回false");
    return false;
}
void BaseSdk::ShowTemplateAd(const std::string& scene) {
    L("[BaseSdk] ShowTemplateAd  空实现！ scene:" + scene);
}
void BaseSdk::HideTemplateAd() {
    L("[BaseSdk] HideTemplateAd  空实现！");
}
bool BaseSdk::GetNativeIconFlag() {
    L("[BaseSdk] GetNativeIconFlag 默认返回false");
    return false;
}
void BaseSdk::ShowNativeIcon(const std::string& scene, float spx, float spy) {
    L("[BaseSdk] ShowNativeIcon 空实现！scene:" + scene + " spx:" + num(spx) + "  spy:" + num(spy));
}
void BaseSdk::HideNativeIcon() {
    L("[BaseSdk] HideNativeIcon 空实现！");
}
bool BaseSdk::GetBlockFlag() {
    L("[BaseSdk] GetBlockFlag 默认返回:false");
    return false;
}
void BaseSdk::ShowBlock(const std::string& scene) {
    L("[BaseSdk] ShowBlock 空实现！ scene：" + scene);
}
void BaseSdk::HideBlock() {
    L("[BaseSdk] HideBlock 空实现！");
}
bool BaseSdk::GetPatchAdFlag() {
    L("[BaseSdk] GetNavigateBoxBannerFlag 默认返回:false");
    return false;
}
void BaseSdk::ShowPatchAd(const std::string& scene, PatchAdType type, float x, float y, float w, float h) {
    L("[BaseSdk] ShowPatchAd 空实现！ scene：" + scene + " type：" + std::string(engine::EnumToString(type)) +
      " xNormalize：" + num(x) + " yNormalize：" + num(y) + " widthNormalize：" + num(w) + " heightNormalize：" +
      num(h));
}
void BaseSdk::HidePatchAd() {
    L("[BaseSdk] HidePatchAd 空实现！");
}
void BaseSdk::ShowRewardInters(const std::string& sceneName, Action, Action fail) {
    L("[BaseSdk] ShowRewardInters 空实现！sceneName：" + sceneName + " 触发失败回调");
    call(fail);
}
bool BaseSdk::HasRewardInters() {
    L("[BaseSdk] HasRewardInters 默认返回:false");
    return false;
}

bool BaseSdk::IsSupportExitRetention() {
    L("[BaseSdk] IsSupportExitRetention 不支持！ 返回false");
    return false;
}
void BaseSdk::PopUpExitRetention() {
    L("[BaseSdk] PopUpExitRetention 不支持，空实现！");
}
bool BaseSdk::HasExit() {
    L("[BaseSdk] HasExit 默认返回：true");
    return true;
}
void BaseSdk::Exit() {
    L("[BaseSdk] Exit 默认调用:Engine::RequestQuit");
    if (engine::Engine::exists()) engine::Engine::current().RequestQuit();
}
ChannelName BaseSdk::GetChannelName() {
    L("[BaseSdk] GetChannelName 未实现！  默认返回:Unknown");
    return ChannelName::Unknown;
}
bool BaseSdk::HasGameCounsel() {
    L("[BaseSdk] HasGameCounsel  默认返回 false");
    return false;
}
void BaseSdk::OpenReview() {
    L("[BaseSdk] OpenReview 不支持！空实现");
}
void BaseSdk::OpenNativeReview() {
    L("[BaseSdk] OpenNativeReview 不支持！空实现");
}
void BaseSdk::OpenStore(const std::string&) {
    L("[BaseSdk] OpenStore 不支持！空实现");
}
std::string BaseSdk::GetNetWorkCountryIso() {
    L("[BaseSdk] GetNetWorkCountryIso 不支持！返回:unknown");
    return "unknown";
}
DeviceType BaseSdk::GetDeviceType() {
    const DeviceType t = DeviceType::UnKnown; // a desktop build is neither phone kind
    L("[BaseSdk] GetDeviceType result：" + std::string(engine::EnumToString(t)));
    return t;
}
NetworkType BaseSdk::GetNetworkType() {
    L("[BaseSdk] GetNetworkType result：UnKnown");
    return NetworkType::UnKnown;
}
std::string BaseSdk::GetSDKUserID() {
    const std::string id = ServicesClock::DeviceUniqueIdentifier();
    L("[BaseSdk] GetSDKUserID=" + id);
    return id;
}
std::string BaseSdk::GetSdkUID() {
    const std::string id = ServicesClock::DeviceUniqueIdentifier();
    L("[BaseSdk] GetSdkUID=" + id);
    return id;
}
std::string BaseSdk::GetSDKUserPicUrl() {
    L("[BaseSdk] GetSDKUserPicUrl=");
    return "";
}
std::string BaseSdk::GetDeviceUniqueID() {
    const std::string id = ServicesClock::DeviceUniqueIdentifier();
    L("[BaseSdk] GetDeviceUniqueID=" + id);
    return id;
}
engine::Vector2 BaseSdk::GetMiniGameScreenSize() {
    const engine::Vector2 size(static_cast<float>(engine::Screen::width()),
                               static_cast<float>(engine::Screen::height()));
    L("[BaseSdk] GetMiniGameScreenSize=(" + num(size.x) + ", " + num(size.y) + ")");
    return size;
}
DeviceInfo BaseSdk::GetDeviceInfo() {
    DeviceInfo d;
    d.GAID = d.gaid = ServicesClock::DeviceUniqueIdentifier();
    L("[BaseSdk] GetDeviceInfo GAID默认取DeviceUniqueIdentifier:" + d.GAID);
    return d;
}
bool BaseSdk::IsSeaApp() {
    const bool sea = CommonTool::IsSeaApp();
    L(std::string("[BaseSdk] IsSeaApp flag = ") + (sea ? "True" : "False"));
    return sea;
}
void BaseSdk::PhoneVibrate(std::string_view) {
    L("[BaseSdk] Vibrate 空实现!");
}
void BaseSdk::OpenWifiSettings() {
    L("[BaseSdk] OpenWifiSettings 空实现!");
}
void BaseSdk::OpenPhoneSettings() {
    L("[BaseSdk] OpenPhoneSettings 空实现!");
}
void BaseSdk::ShowPrivacy() {
    L("[BaseSdk] ShowPrivacy 空实现!");
}
bool BaseSdk::IsEURegion() {
    L("[BaseSdk] IsEURegion 不支持! 默认返回false");
    return false;
}
bool BaseSdk::IsSupportPrivacyBtn() {
    L("[BaseSdk] IsSupportPrivacyBtn 不支持! 默认返回false");
    return false;
}
bool BaseSdk::CanRecord() {
    L("[BaseSdk] CanRecord 不支持！返回false");
    return false;
}
bool BaseSdk::StartRecord() {
    L("[BaseSdk] StartRecord 不支持！返回false");
    return false;
}
bool BaseSdk::StopRecord() {
    L("[BaseSdk] StopRecord 不支持！返回false");
    return false;
}
float BaseSdk::GetRecordDuration() {
    L("[BaseSdk] GetRecordDuration 不支持！返回0");
    return 0;
}
bool BaseSdk::HasCustomerService() {
    L("[BaseSdk] HasCustomerService 不支持！返回false");
    return false;
}
void BaseSdk::OpenCustomerService(Action, Action fail) {
    L("[BaseSdk] OpenCustomerService 不支持！触发失败回调");
    call(fail);
}
bool BaseSdk::HasMoreGame() {
    L("[BaseSdk] HasMoreGame 不支持，返回false");
    return false;
}
void BaseSdk::OpenMoreGame() {
    L("[BaseSdk] OpenMoreGame 默认不实现");
}

void BaseSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
    L("[BaseSdk] Track  未实现！ eventName：" + eventName + " items：" + nlohmann::json(items).dump() +
      " level：Level_" + std::to_string(static_cast<int>(level)));
}
void BaseSdk::TrackTexts(std::string_view eventName, std::span<const KVText> entries, EventLevel level) {
    Track(std::string(eventName), ItemsOf(entries), level);
}
void BaseSdk::TrackUserProperty(const KVItems& items) {
    L("[BaseSdk] TrackUserProperty  未实现！  items：" + nlohmann::json(items).dump());
}

void BaseSdk::RequestRemoteConfig(ActionOf<std::string> complete) {
    L("[BaseSdk] RequestRemoteConfig  不支持！ 返回空");
    call(complete, std::string());
}
void BaseSdk::HttpPost(const std::string& url, const std::string& data, ActionOf<const HttpPostSuccessResult&> success,
                       ActionOf<std::string> fail, const HttpHeader& header, int timeOut) {
    // Bodies and header values may carry tokens: only their sizes reach the debug log.
    L("[BaseSdk] HttpPost url:" + url + " data:<" + std::to_string(data.size()) + " bytes>  header:<" +
      std::to_string(header.size()) + " entries>");
    httpClient().Post(url, data, std::move(success), std::move(fail), header, timeOut);
}
void BaseSdk::HttpGet(const std::string& url, ActionOf<const HttpGetSuccessResult&> success, ActionOf<std::string> fail,
                      const HttpHeader& header, int timeOut) {
    L("[BaseSdk] HttpGet url:" + url + " header:<" + std::to_string(header.size()) + " entries>");
    httpClient().Get(url, std::move(success), std::move(fail), header, timeOut);
}
int32_t BaseSdk::ShowToast(const std::string& text, bool, float duration) {
    L("[BaseSdk] ShowToast text:" + text + " duration:" + num(duration));
    return ToastGUI::Instance().ShowToast(text, duration);
}
void BaseSdk::GetNTP(ActionOf<int64_t> success, ActionOf<std::string> fail) {
    L("[BaseSdk] GetNTP");
    HttpApi::GetNTP(std::move(success), std::move(fail));
}
void BaseSdk::GetIp(ActionOf<std::string> success, ActionOf<std::string> fail) {
    L("[BaseSdk] GetIp");
    HttpApi::GetIp(
        [success](const std::string& ip) {
            if (success) success(ip.empty() ? "127.0.0.1" : ip);
        },
        std::move(fail));
}

void BaseSdk::CloudArchive_Initialize(Action success, ActionOf<std::string>) {
    L("[BaseSdk] CloudArchive_Initialize  默认初始化成功！");
    call(success);
}
void BaseSdk::CloudArchive_GetKeys(ActionOf<const CloudArchiveGetKeysResult&>, ActionOf<std::string> fail) {
    L("[BaseSdk] CloudArchive_GetKeys  不支持！触发失败回调");
    call(fail, std::string("no support"));
}
void BaseSdk::CloudArchive_GetData(const std::string& key, ActionOf<const CloudArchiveGetDateResult&>,
                                   ActionOf<std::string> fail) {
    L("[BaseSdk] CloudArchive_GetData 不支持！ key:" + key + " 触发失败回调");
    call(fail, std::string("no support"));
}
void BaseSdk::CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content) {
    L("[BaseSdk] CloudArchive_SetData 不支持！ key:" + key + " version:" + std::to_string(version) + " content:<" +
      std::to_string(content.size()) + " bytes>");
}
void BaseSdk::CloudArchive_UploadSync() {
    L("[BaseSdk] CloudArchive_UploadSync 不支持！");
}

void BaseSdk::LoginGooglePlayGame(ActionOf<const LoginGooglePlayGameResult&> callback) {
    L("[BaseSdk] LoginGooglePlayGame 空实现 触发失败回调");
    LoginGooglePlayGameResult r;
    r.code = GooglePlayGameCode::LoginNot;
    r.failMsg = "login no pass";
    call(callback, r);
}
void BaseSdk::IsAuthenticatedGooglePlayGame(ActionOf<const LoginGooglePlayGameResult&> callback) {
    L("[BaseSdk] IsAuthenticatedGooglePlayGame 空实现 触发失败回调");
    LoginGooglePlayGameResult r;
    r.code = GooglePlayGameCode::LoginAuthFailed;
    r.failMsg = "no login";
    call(callback, r);
}
void BaseSdk::LoadSnapshot(ActionOf<const LoadSnapshotResult&> callback) {
    L("[BaseSdk] LoadSnapshot 空实现 触发失败回调");
    LoadSnapshotResult r;
    r.code = GooglePlayGameCode::LoginNot;
    r.failMsg = "login no pass";
    call(callback, r);
}
void BaseSdk::SaveSnapshot(const std::string&, ActionOf<const SaveSnapshotResult&> callback) {
    L("[BaseSdk] SaveSnapshot 空实现 触发失败回调");
    SaveSnapshotResult r;
    r.code = GooglePlayGameCode::LoginNot;
    r.failMsg = "login no pass";
    call(callback, r);
}
void BaseSdk::SubmitScore(const std::string&, int64_t) {
    L("[BaseSdk] SubmitScore 空实现");
}
void BaseSdk::ShowLeaderboard(const std::string&) {
    L("[BaseSdk] ShowLeaderboard 空实现");
}
void BaseSdk::LoadCurrentPlayerLeaderboardScore(const std::string&, LeaderboardTimeSpan, LeaderboardCollection,
                                                ActionOf<const CurrentPlayerLeaderboardScoreLoadResult&>) {
    L("[BaseSdk] LoadCurrentPlayerLeaderboardScore 空实现");
}
void BaseSdk::LoadTopScores(const std::string&, LeaderboardTimeSpan, LeaderboardCollection, int, bool,
                            ActionOf<const TopScoresLoadResult&>) {
    L("[BaseSdk] LoadTopScores 空实现");
}
void BaseSdk::ShowAchievements() {
    L("[BaseSdk] ShowAchievements 空实现");
}
void BaseSdk::UnlockAchievement(const std::string&) {
    L("[BaseSdk] UnlockAchievement 空实现");
}
void BaseSdk::IncrementAchievement(const std::string&, int) {
    L("[BaseSdk] IncrementAchievement 空实现");
}

void BaseSdk::RequestAssetDelivery(const std::string&, ActionOf<std::string, std::string> action) {
    L("[BaseSdk] RequestAssetDelivery 空实现!");
    call(action, std::string(), std::string());
}
std::string BaseSdk::GetAssetPath(const std::string&) {
    L("[BaseSdk] GetAssetPath 空实现!");
    return "";
}
void BaseSdk::RemovePack(const std::string&) {
    L("[BaseSdk] RemovePack 空实现!");
}
void BaseSdk::CancelPack(const std::string&) {
    L("[BaseSdk] CancelPack 空实现!");
}

bool BaseSdk::IsRequirePushPermission() {
    L("[BaseSdk] IsRequirePushPermission 空实现");
    return false;
}
void BaseSdk::OpenPush() {
    L("[BaseSdk] OpenPush 空实现");
}
std::string BaseSdk::GetPushRewardMessage(const std::string&) {
    L("[BaseSdk] GetPushRewardMessage 空实现");
    return "";
}
std::vector<CrossInfo> BaseSdk::GetCrossList(const std::string&, int) {
    L("[BaseSdk] GetCrossList 空实现");
    return {};
}
void BaseSdk::CrossAction(CrossActionType, const CrossInfo&, const std::string&) {
    L("[BaseSdk] CrossAction 空实现");
}
std::string BaseSdk::GetCrossRewardMessage(const std::string&) {
    L("[BaseSdk] GetCrossRewardMessage 空实现");
    return "";
}
bool BaseSdk::IsAvailableNewVersion() {
    L("[BaseSdk] IsAvailableNewVersion 空实现");
    return false;
}
void BaseSdk::StartUpdateNewVersion() {
    L("[BaseSdk] StartUpdateNewVersion 空实现");
}
void BaseSdk::SetInOutCallback(ActionOf<std::string>) {
    L("[BaseSdk] SetInOutCallback 空实现");
}

void DemoSdk::InitSdk(Action success, Action) {
    QuorvelSdk::Log("[DEMO_SDK] InitSdk 直接成功");
    call(success);
}
void DemoSdk::LoginGoogle(ActionOf<std::string, std::string> success, Action) {
    QuorvelSdk::Log("[DEMO_SDK] Login 直接成功");
    call(success, std::string("12345353w4"), std::string("sufjbsjf"));
}
void DemoSdk::Login(Action success, Action) {
    QuorvelSdk::Log("[DEMO_SDK] Login 直接成功");
    call(success);
}

} // namespace Quorvel
